// The real-time window's session: the start (the race, the continuation), the reading session's
// passes with each device taken into the race at once, and the live update after every device.

#include "Bediengeraetlesen.h"
#include "Datenbank.h"
#include "Datensatzgruppe.h"
#include "Echtzeitlauf.h"
#include "Flugzuordnung.h"
#include "Globale.h"
#include "Klubabschlaglesen.h"
#include "Kommunikationseinstellungen.h"
#include "Lesefensterteile.h"
#include "Schlagvermessung.h"
#include "frmEZLesen.h"
#include "frmOrtFlug.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

// The real-time window under its session: a stop is "S&chließen"; each device is taken into the
// race at once and the live view follows; the transfer files go into the race themselves.
class frmEZLesen::Sitzungsrahmen : public Lesefensterrahmen
{
public:
    explicit Sitzungsrahmen(frmEZLesen& fenster)
        : Lesefensterrahmen({&fenster, fenster.cmdClubEsa, fenster.chkTauris,
                             &fenster.ModusGewechselt, &fenster.UmschaltungLaeuft}),
          m_fenster(fenster)
    {
    }

    bool Angehalten() const override { return m_fenster.Abbruch; }
    void NachBediengerät(std::optional<qint32> züchter) override
    {
        if (züchter)
            m_fenster.Uebernehmen([this, züchter] {
                return Echtzeitlauf::BediengerätÜbernehmen(OffeneDatenbank(),
                                                           m_fenster.Uebernahme(), züchter);
            });
    }
    void NachTerminal(std::optional<qint32> züchter) override
    {
        if (züchter)
            m_fenster.Uebernehmen([this, züchter] {
                return Echtzeitlauf::TerminalÜbernehmen(OffeneDatenbank(), m_fenster.Uebernahme(),
                                                        züchter);
            });
    }
    void KlubabschlagdateienEinlesen() override
    {
        // The import writes into the race itself: no take-over follows.
        if (ProtokolliertPrüfenAbweisungZeigen([this] {
                return Klubabschlaglesen::TransferdateienEinlesen(OffeneDatenbank(), m_fenster);
            }))
            m_fenster.Liveupdate();
    }
    void Entladen() override { m_fenster.Entladen(); }

private:
    frmEZLesen& m_fenster;
};

void frmEZLesen::Öffnen(bool jungtauben)
{
    m_jungtauben = jungtauben;
    // The reading command passes over a failed load.
    if (!ProtokolliertPrüfenAbweisungZeigen([this] { return Form_Load(); }))
        return;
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
    Sitzungsrahmen rahmen(*this);
    Lesesitzung::Bewacht(rahmen, [&] {
        Geraete_auslesen(rahmen,
                         Kommunikation::ZahlLesen(Kommunikation::Schlüssel::Direktmodus) == 1);
    });
}

void frmEZLesen::Geraete_auslesen(Sitzungsrahmen& rahmen, bool direkt)
{
    Abbruch = false;
    UmschaltungLaeuft = false;
    if (!RennenVorbereiten()) {
        Entladen();
        return;
    }
    Lesesitzung sitzung(rahmen, m_uhrreferenz,
                        {.direkt = direkt,
                         .klubabschlag = KlubabschlagEin,
                         .leseoptionen = {m_jungtauben, std::nullopt, true},
                         .übergabeVorStartVerwerfen = false,
                         .eigeneLeitungErstNachÜbergabe = false,
                         .starttextBeimUmschalten = true});
    // However the passes end, the session ends by unloading the window.
    if (sitzung.Verbinden() && sitzung.Durchlaeufe())
        Entladen();
}

bool frmEZLesen::RennenVorbereiten()
{
    Datenbankverbindung& db = OffeneDatenbank();
    ProtokolliertÜbergehenAbweisungZeigen(
        [&db] { db.Ausführen(QStringLiteral("DELETE FROM Auswertung")); });
    // The ranking follows the emptied evaluation: an earlier opening's lists are not this one's.
    flugdatenanzeigen({});
    if (AktFlugnummer == 0) {
        ProtokolliertÜbergehenAbweisungZeigen([this] {
            frmOrtFlug picker(this);
            picker.cmdAbbrechen->setText(QStringLiteral("Abbrechen"));
            Flugzuordnung::FlugWählen(picker, QString());
        });
        if (AktFlugnummer == 0)
            return false;
    }
    if (FortsetzenAntwort == vbYes) {
        // The continuation takes over every pending fancier, of units and terminals alike: the
        // load asked about both.
        ProtokolliertÜbergehenAbweisungZeigen(
            [this, &db] { Echtzeitlauf::BediengerätÜbernehmen(db, Uebernahme(), std::nullopt); });
        ProtokolliertÜbergehenAbweisungZeigen(
            [this, &db] { Echtzeitlauf::TerminalÜbernehmen(db, Uebernahme(), std::nullopt); });
        Liveupdate();
    } else if (ProtokolliertPrüfenAbweisungZeigen([&db] {
                   return !db.Abfrage(QStringLiteral("SELECT 1 FROM Taubenflugdaten WHERE "
                                                     "Flugnummer=? LIMIT 1"),
                                      {AktFlugnummer})
                               .Ende();
               })) {
        Liveupdate();
    }
    return true;
}

void frmEZLesen::Uebernehmen(const std::function<bool()>& übernehmen)
{
    // A take-over that fails still leaves the race to be shown as it is.
    bool gestaged = true;
    ProtokolliertÜbergehenAbweisungZeigen([&] { gestaged = übernehmen(); });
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
    const bool aktualisiert = ProtokolliertÜbergehenAbweisungZeigen([&] {
        const Echtzeitlauf::Livestand stand = Echtzeitlauf::Aktualisieren(
            db, AktFlugnummer, [&db](qint32 ortID) { return SchlagvermessungOrt(db, ortID); });
        ZählerZeigen(stand.zähler, stand.gelesen, AktZüchterID);
        flugdatenanzeigen(stand.listen);
    });
    // The counters stand before the evaluation that failed.
    if (!aktualisiert)
        ProtokolliertÜbergehenAbweisungZeigen([this] { Zaehler_anzeigen(); });
}

void frmEZLesen::flugdatenanzeigen(const Echtzeitrangliste::Listen& listen)
{
    lstFlugdaten->clear();
    lstFlugdaten->addItems(listen.flugdaten);
    lstLetzten->clear();
    lstLetzten->addItems(listen.letzten);
}
