// The device phase of the collecting window's session: the cycles that look for a device on
// the window's own link (a control unit in direct mode or by polling, a terminal), and the
// club-striking program's hand-overs, dumps and mode switches.

#include "Bediengeraetlesen.h"
#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Fehler.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "Plovaverbindung.h"
#include "Portzuordnung.h"
#include "SerielleSchnittstelle.h"
#include "Taurisverbindung.h"
#include "Terminalblock.h"
#include "Terminallesen.h"
#include "Texthelfer.h"
#include "Verbindungsaufbau.h"
#include "Zeitdienst.h"
#include "frmLesen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

namespace {

// A step under continue-on-error: a run-time error abandons it without a message.
template <typename Schritt> void Versuchen(Schritt&& schritt)
{
    try {
        schritt();
    } catch (const Fehler&) {
    }
}

} // namespace

void frmLesen::Pause(int millisekunden)
{
    // Monotonic: a session across midnight or a clock change waits its length.
    QElapsedTimer uhr;
    uhr.start();
    const qint64 grenze = Zeitdienst::Dauer(millisekunden);
    while (uhr.elapsed() <= grenze && !Angehalten())
        Warten(10, true);
}

void frmLesen::Geraete_auslesen(bool direktmodus)
{
    if (Geraetephase(direktmodus))
        Flugphase();
}

bool frmLesen::Geraetephase(bool direktmodus)
{
    LesenAbbrechen = false;
    LesenBeenden = false;
    UmschaltungLaeuft = false;
    if (KlubabschlagAktiv)
        Versuchen([&] { KlubabschlagStarten(); });
    if (!KlubabschlagAktiv && direktmodus && !Verbindungsaufbau::PlovaPort_oeffnen(PlovaHolen())) {
        Entladen();
        return false;
    }
    while (true) {
        bool eigeneLeitung = !KlubabschlagAktiv;
        Versuchen([&] {
            eigeneLeitung = eigeneLeitung || (Modus() == QStringLiteral("Esa") &&
                                              !ModusGewechselt && !AltesBGVorhanden());
        });
        if (eigeneLeitung) {
            bool weiter = true;
            Versuchen([&] { weiter = ZweigA(direktmodus); });
            if (!weiter)
                return false;
            if (!direktmodus && Angehalten())
                break;
        }
        if (KlubabschlagAktiv && !KlubabschlagZweige(direktmodus))
            return false;
        if (Angehalten())
            break;
    }
    Mauszeiger(0);
    if (LesenAbbrechen) {
        Entladen();
        return false;
    }
    return true;
}

bool frmLesen::ZweigA(bool direktmodus)
{
    Plovaverbindung& verbindung = PlovaHolen();
    StatusSetzen(QStringLiteral("Warte auf Verbindung..."));
    const auto nachBG = [&] {
        VerbindungZeigen(Verbindung::NachBG);
        StatusSetzen(QStringLiteral("Warte auf Verbindung..."));
        Neuzeichnen();
    };
    if (direktmodus) {
        if (!(verbindung.PortComm && verbindung.PortComm->PortOpen()) &&
            !Verbindungsaufbau::PlovaPort_oeffnen(verbindung)) {
            Entladen();
            return false;
        }
        QCoreApplication::processEvents();
        if (Verbindungsaufbau::BGKeyLesen(verbindung, *this)) {
            Bediengeraetlesen::PlovaBG_auslesen(OffeneDatenbank(), verbindung, *this, m_uhrreferenz,
                                                {m_vorgaben.jungtauben, std::nullopt});
            nachBG();
        }
        return true;
    }
    if (!verbindung.PlovaPortOeffnen()) {
        Entladen();
        return false;
    }
    if (!verbindung.PlovaVerbinden(false).isEmpty()) {
        VerbindungZeigen(Verbindung::BGVerbunden);
        Bediengeraetlesen::PlovaBG_auslesen(OffeneDatenbank(), verbindung, *this, m_uhrreferenz,
                                            {m_vorgaben.jungtauben, std::nullopt});
        nachBG();
    }
    Pause(500);
    if (TaurisPortOeffnen()) {
        TerminalAbfragen();
    } else if (ProgrammIni.StringValue(Portzuordnung::Abschnitt,
                                       Kommunikation::Name(Kommunikation::Schlüssel::TaurisCOM)) !=
               Kommunikation::KeinGerät) {
        Entladen();
        return false;
    }
    if (!Angehalten())
        Pause(2000);
    return true;
}

void frmLesen::TerminalAbfragen()
{
    const QByteArray antwort =
        TaurisAbfrage(TaurisAuslesen, false, [this](const QByteArray& bisher) {
            // The fancier as the terminal reader reads him: two bytes of regional number, then
            // association, club and fancier number.
            if (bisher.size() <= 5 || !Terminal->isHidden())
                return;
            Mauszeiger(11);
            VerbindungZeigen(Verbindung::TerminalLiest);
            const Terminalbesitzer b = TerminalkopfLesen(bisher, Zeitdienst::Heute()).besitzer;
            StatusSetzen(QStringLiteral("Flugdaten vom Züchter ") + MitNullen(b.kv, 3) + u' ' +
                         MitNullen(b.rv, 2) + u' ' + MitNullen(b.verein, 2) + u' ' +
                         MitNullen(b.zNr, 3) + QStringLiteral(" werden gelesen..."));
            Neuzeichnen();
        });
    Mauszeiger(0);
    TaurisPortSchließen();
    if (!antwort.isEmpty())
        Terminallesen::TaurisTerminal_auslesen(OffeneDatenbank(), antwort, chkTauris->isChecked(),
                                               *this);
    VerbindungZeigen(Verbindung::NachTerminal);
    StatusSetzen(QStringLiteral("Warte auf Verbindung..."));
    Neuzeichnen();
}
