// The device phase of the collecting window's session: the cycles that look for a device on
// the window's own link (a control unit in direct mode or by polling, a terminal), and the
// club-striking program's hand-overs, dumps and mode switches.

#include "Bediengeraetlesen.h"
#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Globale.h"
#include "Klubabschlaglesen.h"
#include "Plovaverbindung.h"
#include "Portumschaltung.h"
#include "SerielleSchnittstelle.h"
#include "Sitzungsschritte.h"
#include "Taurisverbindung.h"
#include "Verbindungsaufbau.h"
#include "frmLesen.h"

#include <QCheckBox>
#include <QCoreApplication>

void frmLesen::Pause(int millisekunden)
{
    Lesepause(millisekunden, [this] { return Angehalten(); });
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
        Versuchen([this] { Klubabschlaglesen::Starten(OffeneDatenbank(), *this, true); });
    if (!KlubabschlagAktiv && direktmodus &&
        !Verbindungsaufbau::PlovaPort_oeffnen(PlovaHolen(), *this)) {
        Entladen();
        return false;
    }
    while (true) {
        bool eigeneLeitung = !KlubabschlagAktiv;
        Versuchen([&] {
            eigeneLeitung =
                eigeneLeitung || (Modus() == QStringLiteral("Esa") && !ModusGewechselt &&
                                  !modKlubabschlag::AltesBG_vorhanden());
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
            !Verbindungsaufbau::PlovaPort_oeffnen(verbindung, *this)) {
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
    } else if (!KeinTerminal()) {
        Entladen();
        return false;
    }
    if (!Angehalten())
        Pause(2000);
    return true;
}

void frmLesen::TerminalAbfragen()
{
    Terminalprobe(OffeneDatenbank(), *this, 6, chkTauris->isChecked(), false);
}
