// The main window's device commands: what they read of the main list, handed to the device
// library; the start of the club-striking program.

#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Fehler.h"
#include "Geheimzahl.h"
#include "Globale.h"
#include "Hauptliste.h"
#include "Leitungsoeffnung.h"
#include "Lesebefehl.h"
#include "MsgBox.h"
#include "Plovaverbindung.h"
#include "Reiseplanorte.h"
#include "Rekonstruktion.h"
#include "TaurisSchreiben.h"
#include "Zuechterdaten.h"
#include "Zuordnungstabelle.h"
#include "frmEZLesen.h"
#include "frmLesen.h"
#include "frmflugdetails.h"
#include "modKlubabschlag.h"

#include <QAction>
#include <QListWidget>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {

// After a command's tries at its devices: "no system" only where no line failed to open, for
// such a failure has told the clerk why no device answered.
void KeinSystemMelden(int gemeldetVorher)
{
    if (GemeldeteÖffnungsfehler() == gemeldetVorher)
        MsgBox(QStringLiteral("Es wurde kein angeschlossenes System erkannt!"), vbExclamation);
}

} // namespace

void FRMMAIN::mnuRekonstruieren_Click()
{
    const int gemeldet = GemeldeteÖffnungsfehler();
    if (TaurisRekonstruieren(OffeneDatenbank()) || Rekonstruieren(OffeneDatenbank(), PlovaHolen()))
        return;
    KeinSystemMelden(gemeldet);
}

void FRMMAIN::mnuZüchterdaten_Click()
{
    const std::optional<qint32> schlüssel = AktuellerSchlüssel();
    if (!schlüssel)
        return;
    ZüchterdatenInsBediengerät(OffeneDatenbank(), *schlüssel, PlovaHolen());
}

void FRMMAIN::mnuSchreiben_Click()
{
    const std::optional<qint32> schlüssel = AktuellerSchlüssel();
    if (!schlüssel)
        return;
    if (!Kestrum() && !IstEigeneZüchterzeile(AktuelleZeile())) {
        MsgBox(QStringLiteral("Daten eines Fremdzüchters dürfen nicht geschrieben werden!"),
               vbExclamation);
        return;
    }
    const bool nurJungtauben = mnuJungtauben->isChecked();
    if (nurJungtauben)
        MsgBox(QStringLiteral("Sie haben die Option 'Nur Jungtauben bearbeiten' aktiviert.\n"
                              "Bitte beachten Sie, daß damit nur Jungtauben ins Bediengerät\n"
                              "bzw. Terminal geschrieben werden!"),
               vbExclamation);

    const int gemeldet = GemeldeteÖffnungsfehler();
    QList<qint32> markiert;
    for (int i = 0; i < Liste->count(); ++i) {
        const QListWidgetItem* zeile = Liste->item(i);
        if (zeile->isSelected() && IstZüchterzeile(zeile->text()))
            markiert.append(zeile->data(Qt::UserRole).toInt());
    }
    const Terminalschreiben terminal = TaurisSchreiben(OffeneDatenbank(), markiert, nurJungtauben);
    for (int i = 0; i < Liste->count(); ++i) {
        QListWidgetItem* zeile = Liste->item(i);
        if (IstZüchterzeile(zeile->text()) &&
            terminal.abgewählt.contains(zeile->data(Qt::UserRole).toInt()))
            zeile->setSelected(false);
    }
    if (terminal.terminal)
        return;
    if (!Zuordnungstabelle_schreiben(OffeneDatenbank(), *schlüssel, nurJungtauben, Kestrum(),
                                     PlovaHolen()))
        KeinSystemMelden(gemeldet);
}

void FRMMAIN::mnuZTSchreiben_Click()
{
    ZTSchreibenMarke = QStringLiteral("1");
    // The marker is empty afterwards whatever happened, an error included.
    const auto leeren = qScopeGuard([] { ZTSchreibenMarke.clear(); });
    mnuZüchterdaten_Click();
    if (ZTSchreibenMarke == QLatin1String("OK"))
        mnuSchreiben_Click();
}

void FRMMAIN::mnuEinsatzClub_Click()
{
    if (m_clubprogrammStartLäuft)
        return;
    const QScopedValueRollback läuft(m_clubprogrammStartLäuft, true);
    modKlubabschlag::Clubabschlag_starten(OffeneDatenbank(), modKlubabschlag::Normal,
                                          modKlubabschlag::FunkuhrEingestellt());
}

void FRMMAIN::mnuGeheimzahl_Click()
{
    GeheimzahlSchreiben(OffeneDatenbank(), PlovaHolen());
}

void FRMMAIN::mnuOrteSchreiben_Click()
{
    QList<Reiseplanorte::Flugzeile> markiert;
    for (int i = 0; i < Liste->count(); ++i) {
        const QListWidgetItem* zeile = Liste->item(i);
        if (zeile->isSelected())
            markiert.append({zeile->text(), zeile->data(Qt::UserRole).toInt()});
    }
    Reiseplanorte::OrteSchreiben(PlovaHolen(), markiert);
}

void FRMMAIN::mnuOrteLöschen_Click()
{
    Reiseplanorte::OrteLöschen(PlovaHolen());
}

void FRMMAIN::mnuLesen_Click()
{
    const bool reiseplan = ListeTag == QStringLiteral("F");
    if (reiseplan && Liste->count() == 0) {
        MsgBox(QStringLiteral("Sie können die Geräte nicht auslesen,\n"
                              "weil es kein Flug im Reiseplan vorhanden ist!"),
               vbExclamation);
        return;
    }
    // What the modal windows below need of the list is read now: the menu cannot change
    // while they run.
    std::optional<int> vorwahl;
    if (reiseplan && Liste->selectedItems().size() == 1)
        vorwahl = Liste->row(Liste->selectedItems().constFirst());
    const frmLesen::Vorgaben vorgaben{mnuJungtauben->isChecked()};
    // However the flight details and the reading window close, the keys come back to the list.
    const auto zurück = qScopeGuard([this] { ListeFokussieren(); });
    // A failing step is passed over and the command goes on, as the reading command does; a
    // refused change among them is shown once.
    Übergangsschritte schritte;
    bool weiter = true;
    schritte.Ausführen([&] { weiter = FlugangabenAbfragen(vorwahl); });
    if (!weiter)
        return;
    schritte.Ausführen([&] {
        if (Lesebefehl::EchtzeitGewählt()) {
            Echtzeitmodus = true;
            if (!m_ezLesen)
                m_ezLesen = std::make_unique<frmEZLesen>(this);
            m_ezLesen->Öffnen(vorgaben.jungtauben);
        } else {
            Echtzeitmodus = false;
            if (!m_lesen)
                m_lesen = std::make_unique<frmLesen>(this);
            m_lesen->Öffnen(vorgaben);
        }
    });
    if (!reiseplan)
        Liste_laden();
}
