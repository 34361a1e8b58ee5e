// The commands that remove data in bulk after their questions: the season reset, the delete
// of all pigeons and the three clean-ups.

#include "Bedienzeichen.h"
#include "Bereinigung.h"
#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Fehleranzeige.h"
#include "Fehlerfalle.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Zeitdienst.h"

#include <QAction>
#include <QListWidget>

namespace {

// A delete question: stop icon, No preselected; true on Yes.
bool Löschfrage(const QString& text, const QString& titel = {})
{
    return MsgBox(text, vbYesNo | vbCritical | vbDefaultButton2, titel) == vbYes;
}

// The final warning after it: OK/Cancel, Cancel preselected; true on OK.
bool LetzteWarnung(const QString& text)
{
    return MsgBox(text, vbOKCancel | vbCritical | vbDefaultButton2) == vbOK;
}

} // namespace

void FRMMAIN::mnuAlleFluegeZurücksetzen_Click()
{
    const qsizetype markiert = Liste->selectedItems().size();
    if (ListeTag != QLatin1String("F") || markiert != Liste->count())
        return;
    if (!Löschfrage(QStringLiteral("ALLE FLÜGE ZURÜCKSETZEN?\nEs werden alle Züchter- und "
                                   "Taubenflugdaten bereinigt/gelöscht!")))
        return;
    if (!Löschfrage(
            QStringLiteral("Wollen Sie jetzt alle Flugdaten von %1 Flügen löschen?").arg(markiert)))
        return;
    MitFehlerfalle(QStringLiteral("mnuAlleFluegeZurücksetzen_Click"), [this] {
        {
            Sanduhr sanduhr;
            Bereinigung::AlleFlügeZurücksetzen(OffeneDatenbank(), Zeitdienst::Heute().year());
        }
        Liste_laden();
    });
}

void FRMMAIN::mnuAlleTaubenLöschen_Click()
{
    const bool jung = mnuJungtauben->isChecked();
    if (!Löschfrage(jung ? QStringLiteral("VORSICHT!!!\nWollen Sie wirklich den gesamten "
                                          "Jungtaubenbestand und die dazugehörigen Daten löschen?")
                         : QStringLiteral("VORSICHT!!!\nWollen Sie wirklich alle Taubendaten "
                                          "(auch Flugdaten) aller Züchter löschen?")))
        return;
    if (!LetzteWarnung(jung ? QStringLiteral("Wenn Sie jetzt auf die Schaltfläche <OK> klicken, "
                                             "werden alle Taubendaten von Jungtauben gelöscht.")
                            : QStringLiteral("Wenn Sie jetzt auf die Schaltfläche <OK> klicken, "
                                             "werden alle Taubendaten gelöscht.")))
        return;
    // A failing step is passed over and the list is reloaded all the same, as the command always
    // did; but a refused delete (a lost lock, a full disk, another program's write lock, an
    // input/output error) is shown, since nothing was deleted. The delete itself is one
    // transaction, so a failure leaves every pigeon in place.
    Übergangsschritte schritte;
    schritte.Ausführen([jung] {
        Sanduhr sanduhr;
        Bereinigung::AlleTaubenLöschen(OffeneDatenbank(), jung);
    });
    schritte.Ausführen([this] { Liste_laden(); });
}

void FRMMAIN::mnuFlug99_Click()
{
    try {
        Datenbankverbindung& db = OffeneDatenbank();
        if (!Bereinigung::Flug99Vorhanden(db)) {
            MsgBox(QStringLiteral("Der Taubenstamm konnte nicht aktualisiert werden,\nda in den "
                                  "Flugdaten kein 'Flug 99' vorhanden ist!\nDieser wird "
                                  "allerdings benötigt um den Taubenstamm zu aktualisieren!"),
                   vbOKOnly | vbInformation, QStringLiteral("Keine neuen Tauben"));
            return;
        }
        if (MsgBox(QStringLiteral("ACHTUNG !!!\nWenn sie diesen Vorgang fortsetzen, dann wird der "
                                  "Taubenstamm\nvon jedem in 'Flug 99' enthaltenen Züchter, mit "
                                  "den Tauben abgeglichen,\nund die die nicht enthaltenen Tauben "
                                  "gelöscht.\n\nWollen Sie den Vorgang vortsetzen, und die nicht "
                                  "enthaltenen Tauben löschen?"),
                   vbYesNo | vbQuestion | vbDefaultButton2,
                   QStringLiteral("Taubenstamm aktualisieren?")) != vbYes)
            return;
        Bereinigung::Flug99Abgleichen(db);
        MsgBox(QStringLiteral("Der Taubenstamm wurde angepasst!"), vbOKOnly | vbInformation);
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("mnuFlug99_Click"));
    }
}

void FRMMAIN::mnuUnberingteLöschen_Click()
{
    if (Liste->count() == 0)
        return;
    if (!Löschfrage(QStringLiteral(
            "Sind Sie sicher, daß Sie alle Daten von unberingten Tauben löschen wollen?")))
        return;
    MitFehlerfalle(QStringLiteral("mnuUnberingteLöschen_Click"), [this] {
        Bereinigung::UnberingteLöschen(OffeneDatenbank(), AktZüchterID, mnuJungtauben->isChecked());
        Liste_laden();
    });
}

void FRMMAIN::mnuZurücksetzen_Click()
{
    const bool reiseplan = ListeTag == QLatin1String("F");
    if (reiseplan && !FlugWählen())
        return;
    if (!Löschfrage(QStringLiteral("Sie beabsichtigen alle Züchter- und Taubenflugdaten vom Flug "
                                   "%1 zu löschen!\nWollen Sie es tatsächlich tun?")
                        .arg(AktFlugnummer),
                    QStringLiteral("Flüg zurücksetzen")))
        return;
    MitFehlerfalle(QStringLiteral("mnuZurücksetzen_Click"), [this, reiseplan] {
        {
            Sanduhr sanduhr;
            Bereinigung::FlugZurücksetzen(OffeneDatenbank(), AktFlugnummer);
        }
        if (reiseplan)
            TagSetzen(QString::number(AktFlugnummer));
        Liste_laden();
    });
}
