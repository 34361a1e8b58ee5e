// The record commands of the main list: new, edit and delete, and what the buttons and keys
// start.

#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Datendialoge.h"
#include "FRMMAIN.h"
#include "Fehlerfalle.h"
#include "Globale.h"
#include "Hauptliste.h"
#include "MsgBox.h"
#include "Schlagvermessung.h"
#include "Verbandsortuebernahme.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

namespace {

// An empty hook converts to false, so a dialog that no part has plugged in counts as missing.
bool Da(const std::function<void()>& dialog)
{
    return static_cast<bool>(dialog);
}

// Shows the dialog when its part has plugged it in.
void Zeigen(const std::function<void()>& dialog)
{
    if (dialog)
        dialog();
}

} // namespace

// Answers by the view in `ListeTag` and by which dialog hooks are filled. `SchaltflächeFreigeben`
// and `Ausführen` both ask here, so a command whose button is disabled for want of its dialog
// cannot be started another way either.
bool FRMMAIN::Verfügbar(Befehl befehl) const
{
    const QString& a = ListeTag;
    const Datendialoge& d = Datendialog;
    switch (befehl) {
    case Befehl::Neu:
        if (a == QLatin1String("VZ"))
            return Da(d.frmVerein);
        if (a == QLatin1String("T") || a == QLatin1String("FT"))
            return Da(d.frmTaube);
        if (a == QLatin1String("O"))
            return Da(d.frmOrt);
        if (a == QLatin1String("F"))
            return Da(d.frmFlug);
        return a == QLatin1String("FZ"); // adds a fancier to the race
    case Befehl::NeuZüchter:
        return Da(d.frmZüchter);
    case Befehl::Bearbeiten:
        // One of the two dialogs is enough, because `Bearbeiten` chooses between them by the kind
        // of the current line and `Zeigen` skips an empty hook.
        if (a == QLatin1String("VZ"))
            return Da(d.frmVerein) || Da(d.frmZüchter);
        if (a == QLatin1String("T"))
            return Da(d.frmTaube);
        if (a == QLatin1String("O"))
            return Da(d.frmOrt);
        if (a == QLatin1String("F"))
            return Da(d.frmFlug);
        if (a == QLatin1String("FZ"))
            return Da(d.frmFZ);
        return a == QLatin1String("FT") && Da(d.frmFT);
    case Befehl::FlugleiterNeu:
    case Befehl::FlugleiterBearbeiten:
        return static_cast<bool>(d.frmfleiter);
    case Befehl::Löschen:
    case Befehl::FlugleiterLöschen:
    case Befehl::Tauben:
    case Befehl::Vereine:
    case Befehl::Reiseplan:
    case Befehl::Flugzüchter:
    case Befehl::RingLöschen:
    case Befehl::Schlagvermessung:
    case Befehl::Taubensuche:
    case Befehl::ZüchterHinzufügen:
    case Befehl::TaubeHinzufügen: // without their flight-data dialogs they only add
    case Befehl::VerbandsorteÜbernehmen:
    case Befehl::RingZuordnen:
        return true;
    // A command not listed above is refused, so a new one needs a case here as well as in
    // `Ausführen`.
    default:
        return false;
    }
}

// `an` can only narrow the result: true still leaves the button disabled when the command is
// unavailable. The same index can stand for another command in another view, so the state holds
// only for the current `ListeTag`.
void FRMMAIN::SchaltflächeFreigeben(int index, bool an)
{
    Cmd[index]->setEnabled(an && Verfügbar(Schaltflächenbefehl(ListeTag, index)));
}

void FRMMAIN::Ausführen(Befehl befehl)
{
    // Also guards the direct `frmfleiter` calls below: they bypass `Zeigen`, and calling an empty
    // std::function throws.
    if (!Verfügbar(befehl))
        return;
    // The commands have no error handler of their own: a failure must not end the program.
    MitFehlerfalle(QStringLiteral("Cmd_Click"), [&] {
        switch (befehl) {
        case Befehl::Neu:
            Neu();
            break;
        case Befehl::NeuZüchter:
            // False selects the fancier dialog, but only in the VZ view; in the others `Neu`
            // ignores the argument.
            Neu(false);
            break;
        case Befehl::Bearbeiten:
            Bearbeiten();
            break;
        case Befehl::Löschen:
            mnuLöschen();
            break;
        case Befehl::FlugleiterNeu:
            Datendialog.frmfleiter(QStringLiteral("new"));
            break;
        case Befehl::FlugleiterBearbeiten:
            // Without a current line nothing opens. Otherwise the line's item data, the manager's
            // ID, is passed as text, where "new" would create one.
            if (const QListWidgetItem* zeile = Liste->currentItem())
                Datendialog.frmfleiter(zeile->data(Qt::UserRole).toString());
            break;
        case Befehl::FlugleiterLöschen:
            Flugleiterlöschen();
            break;
        case Befehl::Tauben:
            mnuTauben_Click();
            break;
        case Befehl::Vereine:
            mnuVZ_Click();
            break;
        case Befehl::Reiseplan:
            mnuReiseplan_Click();
            break;
        case Befehl::Flugzüchter:
            mnuFZ_Click();
            break;
        case Befehl::RingLöschen:
            RingLöschen();
            break;
        case Befehl::RingZuordnen:
            Ring_zuordnen();
            break;
        case Befehl::Schlagvermessung:
            ::Schlagvermessung(OffeneDatenbank());
            Liste_laden();
            break;
        case Befehl::VerbandsorteÜbernehmen:
            // It measures a stored site and reloads the list itself.
            ::VerbandsorteÜbernehmen(Datendialog.SchlagvermessungOrt);
            break;
        case Befehl::Taubensuche:
            Taubensuche();
            break;
        case Befehl::ZüchterHinzufügen:
            ZüchterHinzufügen();
            break;
        case Befehl::TaubeHinzufügen:
            TaubeHinzufügen();
            break;
        default:
            break;
        }
    });
}

// The view decides which record is created. The tag carries the result: "Neu" going in, the saved
// key or "" coming out, so a tag that is not empty afterwards means there is something to reload.
void FRMMAIN::Neu(bool verein)
{
    TagSetzen(QStringLiteral("Neu"));
    const QString& a = ListeTag;
    const Datendialoge& d = Datendialog;
    if (a == QLatin1String("VZ")) {
        Zeigen(verein ? d.frmVerein : d.frmZüchter);
    } else if (a == QLatin1String("T") || a == QLatin1String("FT")) {
        Zeigen(d.frmTaube);
    } else if (a == QLatin1String("O")) {
        Zeigen(d.frmOrt);
        // Cancelling leaves the tag empty and measures nothing. After a save the tag is the site's
        // ID, for which the loft distances are measured before the list is reloaded.
        if (!Tag().isEmpty() && d.SchlagvermessungOrt)
            d.SchlagvermessungOrt(Tag().toInt());
    } else if (a == QLatin1String("F")) {
        // A race needs a release site, so with no row in `Orte` the dialog is not opened and the
        // list is not reloaded.
        if (OffeneDatenbank().Einzelwert(QStringLiteral("SELECT ID FROM Orte")).isNull()) {
            MsgBox(QStringLiteral("Der Stamm der Auflaßorte ist leer!\nFlugparameter können nicht "
                                  "bearbeiten werden,\nda es mit einem Flug ein Auflaßort in "
                                  "Verbindung stehen muß!"),
                   vbOKOnly | vbExclamation);
            return;
        }
        Zeigen(d.frmFlug);
    } else if (a == QLatin1String("FZ")) {
        ZüchterHinzufügen();
    }
    // In FT the pigeon dialog was shown, not the flight-data one, and the race's list stays as it
    // is even after a save.
    if (a != QLatin1String("FT") && !Tag().isEmpty())
        Liste_laden();
}

void FRMMAIN::Bearbeiten()
{
    const QListWidgetItem* zeile = Liste->currentItem();
    if (!zeile)
        return;
    // Must come before the dialog: a leftover "Neu" would make it create a record instead of
    // editing the current one.
    TagSetzen(QString());
    const QString text = zeile->text();
    const QString& a = ListeTag;
    const Datendialoge& d = Datendialog;
    if (a == QLatin1String("VZ")) {
        // Fancier lines are tested first; of the rest, lines without a record open nothing, and
        // what remains is edited as a club.
        if (IstZüchterzeile(text))
            Zeigen(d.frmZüchter);
        else if (!OhneDatensatz(text))
            Zeigen(d.frmVerein);
    } else if (a == QLatin1String("T")) {
        Zeigen(d.frmTaube);
    } else if (a == QLatin1String("O")) {
        Zeigen(d.frmOrt);
        // Serves pending events, such as repainting where the dialog stood, before the measuring
        // starts.
        QCoreApplication::processEvents();
        if (!Tag().isEmpty() && d.SchlagvermessungOrt)
            d.SchlagvermessungOrt(Tag().toInt());
    } else if (a == QLatin1String("F")) {
        Zeigen(d.frmFlug);
    } else if (a == QLatin1String("FZ") || a == QLatin1String("FT")) {
        Sanduhr sanduhr; // the dialog shows the normal pointer once it opens
        Zeigen(a == QLatin1String("FZ") ? d.frmFZ : d.frmFT);
        QCoreApplication::processEvents();
    }
    if (!Tag().isEmpty())
        Liste_laden();
}

Listenauszug FRMMAIN::Auszug() const
{
    Listenauszug liste;
    liste.ansicht = ListeTag;
    liste.aktuell = Liste->currentRow();
    liste.flugnummer = AktFlugnummer;
    for (int i = 0; i < Liste->count(); ++i) {
        const QListWidgetItem* zeile = Liste->item(i);
        // Every line is appended, selected or not, so that positions in `zeilen` equal list rows
        // and `markiert` and `aktuell` can index it.
        liste.zeilen.append({zeile->text(), zeile->data(Qt::UserRole).toInt()});
        if (zeile->isSelected())
            liste.markiert.append(i);
    }
    return liste;
}

// An unset `folge.tag` leaves the tag alone, which differs from setting it to "". The tag is set
// first, so that the reload already finds the new selection key.
void FRMMAIN::Löschfolgen(const Löschfolge& folge)
{
    if (folge.tag)
        TagSetzen(*folge.tag);
    if (folge.neuLaden)
        Liste_laden();
}

// Has its own error frame, so a failure is reported under this name. If the delete throws,
// `Löschfolgen` is not reached, and neither tag nor list is touched.
void FRMMAIN::mnuLöschen()
{
    MitFehlerfalle(QStringLiteral("mnuLöschen"), [this] {
        Löschfolgen(
            ZeilenLöschen(OffeneDatenbank(), Auszug(),
                          [this](int prozent, const QString& text) { Lauf(prozent, text); }));
    });
}

void FRMMAIN::Flugleiterlöschen()
{
    // No frame of its own here: when started through `Ausführen`, a failure is handled by the
    // frame there.
    Löschfolgen(FlugleiterLöschen(OffeneDatenbank(), Auszug()));
}
