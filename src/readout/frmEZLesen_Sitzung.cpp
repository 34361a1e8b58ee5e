// The real-time window's session: the start (the race, the continuation, the link), the passes
// that read one device after another and take each into the race at once, the club-striking
// steps, and the live update after every device.

#include "Bediengeraetlesen.h"
#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Datensatzgruppe.h"
#include "Echtzeitlauf.h"
#include "Flugzuordnung.h"
#include "Globale.h"
#include "Klubabschlaglesen.h"
#include "Plovaverbindung.h"
#include "Portumschaltung.h"
#include "Portzuordnung.h"
#include "Schlagvermessung.h"
#include "Sitzungsschritte.h"
#include "Taurisverbindung.h"
#include "Verbindungsaufbau.h"
#include "frmEZLesen.h"
#include "frmLesen.h"
#include "frmOrtFlug.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

const QString Wartetext = QStringLiteral("Warte auf Verbindung...");

} // namespace

void frmEZLesen::Öffnen(bool jungtauben)
{
    m_jungtauben = jungtauben;
    try {
        if (!Form_Load())
            return;
    } catch (const std::exception&) {
        Mauszeiger(0);
        return; // the reading command passes over a failed load
    }
    exec();
}

void frmEZLesen::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    m_empfang.Anmelden();
    if (Aktiviert)
        return;
    // The session runs once the window is up and its exec() serves events.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmEZLesen::hideEvent(QHideEvent* ereignis)
{
    m_empfang.Abmelden();
    QDialog::hideEvent(ereignis);
}

void frmEZLesen::Form_Activate()
{
    if (Aktiviert)
        return;
    Aktiviert = true;
    bool direkt = false;
    Versuchen([&direkt] {
        direkt =
            ProgrammIni.LongValue(Portzuordnung::Abschnitt, QStringLiteral("Direktmodus")) == 1;
    });
    try {
        Geraete_auslesen(direkt);
    } catch (const std::exception&) {
    }
    // However the session ended, no window is left without it.
    if (isVisible())
        Entladen();
}

void frmEZLesen::Pause(int millisekunden)
{
    Lesepause(millisekunden, [this] { return Abbruch; });
}

void frmEZLesen::Geraete_auslesen(bool direkt)
{
    Abbruch = false;
    UmschaltungLaeuft = false;
    Datenbankverbindung& db = OffeneDatenbank();
    Versuchen([&db] { db.Ausführen(QStringLiteral("DELETE FROM Auswertung")); });
    // The ranking follows the emptied evaluation: an earlier opening's lists are not this one's.
    flugdatenanzeigen({});
    if (AktFlugnummer == 0) {
        Versuchen([this] {
            frmOrtFlug picker(this);
            picker.cmdAbbrechen->setText(QStringLiteral("Abbrechen"));
            Flugzuordnung::FlugWählen(picker, QString());
        });
        if (AktFlugnummer == 0) {
            Entladen();
            return;
        }
    }
    if (FortsetzenAntwort == vbYes) {
        // The continuation takes over every pending fancier, of units and terminals alike: the
        // load asked about both.
        Versuchen(
            [this, &db] { Echtzeitlauf::BediengerätÜbernehmen(db, Uebernahme(), std::nullopt); });
        Versuchen(
            [this, &db] { Echtzeitlauf::TerminalÜbernehmen(db, Uebernahme(), std::nullopt); });
        Liveupdate();
    } else if (Erfüllt([&db] {
                   return !db.Abfrage(QStringLiteral("SELECT 1 FROM Taubenflugdaten WHERE "
                                                     "Flugnummer=? LIMIT 1"),
                                      {AktFlugnummer})
                               .Ende();
               })) {
        Liveupdate();
    }
    if (!KlubabschlagEin && direkt &&
        !Erfüllt([this] { return Verbindungsaufbau::PlovaPort_oeffnen(PlovaHolen(), *this); })) {
        Entladen();
        return;
    }
    if (KlubabschlagEin && Modus() == QStringLiteral("Club"))
        Versuchen([this, &db] { Klubabschlaglesen::Starten(db, *this, false); });
    while (true) {
        bool eigeneLeitung = !KlubabschlagEin;
        Versuchen([&] {
            eigeneLeitung =
                eigeneLeitung || (Modus() == QStringLiteral("Esa") && !ModusGewechselt &&
                                  !modKlubabschlag::AltesBG_vorhanden());
        });
        if (eigeneLeitung) {
            bool weiter = true;
            Versuchen([&] { weiter = Geraeteschritt(direkt); });
            if (!weiter)
                return;
            // A step that failed halfway leaves neither the window nor its close button off.
            setEnabled(true);
            cmdSchließen->setEnabled(true);
            if (!direkt && Abbruch)
                break;
        }
        if (KlubabschlagEin && !Klubabschlagschritte(direkt))
            return;
        if (Abbruch)
            break;
    }
    Entladen();
}

bool frmEZLesen::Geraeteschritt(bool direkt)
{
    Plovaverbindung& verbindung = PlovaHolen();
    StatusSetzen(Wartetext);
    if (direkt) {
        QCoreApplication::processEvents();
        if (Verbindungsaufbau::BGKeyLesen(verbindung, *this, true))
            BGAuslesen();
        return true;
    }
    if (!verbindung.PlovaPortOeffnen()) {
        Entladen();
        return false;
    }
    Versuchen([&] {
        if (!verbindung.PlovaVerbinden(false).isEmpty()) {
            VerbindungZeigen(Verbindung::BGVerbunden);
            BGAuslesen();
        }
    });
    Pause(500);
    if (TaurisPortOeffnen()) {
        const std::optional<qint32> züchter = Gelesen(
            [this] { Terminalprobe(OffeneDatenbank(), *this, 5, chkTauris->isChecked(), true); });
        if (züchter)
            Uebernehmen([this, züchter] {
                return Echtzeitlauf::TerminalÜbernehmen(OffeneDatenbank(), Uebernahme(), züchter);
            });
    } else if (!KeinTerminal()) {
        Entladen();
        return false;
    }
    if (!Abbruch)
        Pause(2000);
    return true;
}

void frmEZLesen::BGAuslesen()
{
    const std::optional<qint32> züchter = Gelesen([this] {
        Bediengeraetlesen::PlovaBG_auslesen(OffeneDatenbank(), PlovaHolen(), *this, m_uhrreferenz,
                                            {m_jungtauben, std::nullopt, true});
    });
    setEnabled(true);
    VerbindungZeigen(Verbindung::NachBG);
    StatusSetzen(Wartetext);
    Neuzeichnen();
    if (züchter)
        Uebernehmen([this, züchter] {
            return Echtzeitlauf::BediengerätÜbernehmen(OffeneDatenbank(), Uebernahme(), züchter);
        });
}

std::optional<qint32> frmEZLesen::Gelesen(const std::function<void()>& lesen)
{
    const qint32 vorher = AktZüchterID;
    AktZüchterID = 0;
    Versuchen(lesen);
    if (AktZüchterID != 0)
        return AktZüchterID;
    AktZüchterID = vorher;
    return std::nullopt;
}

void frmEZLesen::Uebernehmen(const std::function<bool()>& übernehmen)
{
    // A take-over that fails still leaves the race to be shown as it is.
    bool gestaged = true;
    Versuchen([&] { gestaged = übernehmen(); });
    setEnabled(true);
    cmdSchließen->setEnabled(true);
    if (gestaged)
        Liveupdate();
    // The take-over leaves its own text: the window waits for the next device again.
    StatusSetzen(Wartetext);
}

void frmEZLesen::Liveupdate()
{
    Datenbankverbindung& db = OffeneDatenbank();
    try {
        const Echtzeitlauf::Livestand stand = Echtzeitlauf::Aktualisieren(
            db, AktFlugnummer, [&db](qint32 ortID) { return SchlagvermessungOrt(db, ortID); });
        ZählerZeigen(stand.zähler, stand.gelesen);
        flugdatenanzeigen(stand.listen);
    } catch (const Fehler&) {
        // The counters stand before the evaluation that failed.
        Versuchen([this] { Zaehler_anzeigen(); });
    }
}

void frmEZLesen::flugdatenanzeigen(const Echtzeitrangliste::Listen& listen)
{
    lstFlugdaten->clear();
    lstFlugdaten->addItems(listen.flugdaten);
    lstLetzten->clear();
    lstLetzten->addItems(listen.letzten);
}

bool frmEZLesen::Klubabschlagschritte(bool direkt)
{
    const auto klubmodus = [this] { return Modus() == QStringLiteral("Club") && !ModusGewechselt; };
    if (Erfüllt([&] { return klubmodus() && modKlubabschlag::AltesBG_vorhanden(); })) {
        Versuchen([this] {
            Klubabschlaglesen::Übergabe(
                PlovaHolen(), *this, this,
                {[this] { BGAuslesen(); },
                 [this](bool eigeneLeitung) { LesemodusbildSetzen(cmdClubEsa, eigeneLeitung); }});
        });
    }
    if (Erfüllt([&] { return klubmodus() && !modKlubabschlag::AltesBG_vorhanden(); })) {
        QCoreApplication::processEvents();
        VerbindungZeigen(Verbindung::WartenAufKlubabschlag);
        StatusSetzen(QStringLiteral("Warte auf Clubabschlag..."));
        Neuzeichnen();
        // The import writes into the race itself: no take-over follows.
        if (Erfüllt([this] {
                return Klubabschlaglesen::TransferdateienEinlesen(OffeneDatenbank(), *this);
            }))
            Liveupdate();
        Pause(2000);
    }
    if (cmdClubEsa->isEnabled() && ModusGewechselt) {
        QCoreApplication::processEvents();
        const bool zumKlubabschlag = Modus() == QStringLiteral("Club");
        if (zumKlubabschlag)
            StatusSetzen(QStringLiteral("Starte Clubabschlag..."));
        if (!Klubabschlaglesen::Umschalten(OffeneDatenbank(), PlovaHolen(), *this, zumKlubabschlag,
                                           direkt, ModusGewechselt, UmschaltungLaeuft)) {
            Entladen();
            return false;
        }
        Pause(1000);
        UmschaltungLaeuft = false;
    }
    return true;
}
