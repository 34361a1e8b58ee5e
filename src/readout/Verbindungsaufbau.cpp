/*
 * Opens the serial line to a unit and wakes a unit that is calling. The port functions differ only
 * in the key that names the port and in how a failure is told; all of them end in Öffnen.
 * BGKeyLesen works on an already open port: it looks for the call among the waiting bytes, runs
 * the wake-up with its own timing, and records success in `BGVerbunden` of the connection.
 */
#include "Verbindungsaufbau.h"

#include "Direktverbindung.h"
#include "Fehler.h"
#include "Fehlernummern.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "Leitungsoeffnung.h"
#include "Leseanzeige.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Portzuordnung.h"
#include "SerielleSchnittstelle.h"

namespace Verbindungsaufbau {

namespace {

constexpr int Antwortwartezeit = 5000;

// Only the port number depends on the key passed in; the time-out comes from `PlovaTimeout` for
// both kinds of port. The settings are read inside the callback, thus as part of the opening that
// LeitungÖffnen runs and not ahead of it.
bool Öffnen(Plovaverbindung& verbindung, Kommunikation::Schlüssel port,
            const Öffnungsmeldung& melden)
{
    return LeitungÖffnen(
        PlovaSchnittstelle,
        [&] {
            LeitungEinrichten(
                verbindung.SteuerungBinden(),
                [port] {
                    const QString abschnitt = Portzuordnung::Abschnitt;
                    return Leitungseinstellungen{
                        .port = ProgrammIni.LongValue(abschnitt, Kommunikation::Name(port)),
                        .settings = Direktsettings,
                        .antwortTimeout = ProgrammIni.LongValue(
                            abschnitt, Kommunikation::Name(Kommunikation::Schlüssel::PlovaTimeout)),
                        .timeoutStandard = Direktverbindung::StandardTimeout};
                },
                &verbindung.AntwortTimeout);
        },
        melden);
}

// The returned function keeps a reference, so the display must outlive the opening.
Öffnungsmeldung InAnzeige(Leseanzeige& anzeige)
{
    return [&anzeige](const QString& text) { anzeige.Meldung(text, vbExclamation); };
}

// The window shows the connection itself; the unit is neither awaited nor can it be cancelled.
class Stumm : public Direktverbindung::Beobachter
{
    void ZustandZeigen(Direktverbindung::Zustand) override {}
    void RestsekundenZeigen(int) override {}
    bool Abbruch() const override { return false; }
};

} // namespace

bool PlovaPort_oeffnen(Plovaverbindung& verbindung, Leseanzeige& anzeige)
{
    return PlovaPort_oeffnen(verbindung, InAnzeige(anzeige));
}

bool PlovaPort_oeffnen(Plovaverbindung& verbindung, const Öffnungsmeldung& melden)
{
    return Öffnen(verbindung, Kommunikation::Schlüssel::PlovaCOM, melden);
}

bool ClubaPort_oeffnen(Plovaverbindung& verbindung, Leseanzeige& anzeige)
{
    return Öffnen(verbindung, Kommunikation::Schlüssel::ClubaCOM, InAnzeige(anzeige));
}

bool BGKeyLesen(Plovaverbindung& verbindung, Leseanzeige& anzeige, bool echtzeit)
{
    // Reading takes the waiting bytes from the line, whether or not the call is among them.
    if (!verbindung.Lesen().contains(Plova::Byte(Plova::Ruf)))
        return false;
    anzeige.VerbindungZeigen(Leseanzeige::Verbindung::BGVerbunden);
    anzeige.StatusSetzen(QStringLiteral("Verbindung zum Bediengerät wird hergestellt..."));
    // The stored dialog settings are the base; the assignments below replace single values for
    // this one wake-up and are not written back here.
    Direktverbindung::Einstellungen e = Direktverbindung::DialogeinstellungenLesen(false);
    e.direkttmr = 0;
    e.direkttmr2 = 0;
    e.antwortwarteMs = Antwortwartezeit;
    // The real-time window drops the pause after the confirmation and goes straight on to reading.
    if (echtzeit)
        e.nachBestaetigungMs = 0;
    Stumm beobachter;
    Direktverbindung::Ergebnis ergebnis;
    try {
        // Only the error number UngültigerAufruf is turned into a missing answer; any other
        // failure goes on to the caller.
        ergebnis = Direktverbindung::Wecken(verbindung, {}, e, beobachter);
    } catch (const Fehler& fehler) {
        // The answer marker came last and its key never followed: no answer either.
        if (fehler.Nummer() != Fehlernummer::UngültigerAufruf)
            throw;
        ergebnis = Direktverbindung::Ergebnis::KeineAntwort;
    }
    switch (ergebnis) {
    case Direktverbindung::Ergebnis::Verbunden:
        verbindung.BGVerbunden = true;
        return true;
    // The link itself stands, but the unit did not ask for the confirmation. The user has to set
    // the unit by hand, so the connection counts as made only after the message returns.
    case Direktverbindung::Ergebnis::OhneBestaetigung:
        anzeige.Meldung(QStringLiteral("Stellen Sie jetzt die <PC-Kommunikation> auf dem "
                                       "Bediengerät ein, und fahren Sie fort."),
                        vbInformation);
        verbindung.BGVerbunden = true;
        return true;
    // Everything else counts as no connection. `BGVerbunden` is left untouched, and the close
    // button is given back so that the user can leave the window.
    default:
        anzeige.Meldung(QStringLiteral("Fehler beim Herstellen der Verbindung zum Bediengerät!\n"
                                       "Versuchen Sie evtl. das Gerät erneut anzuschließen."),
                        vbExclamation);
        anzeige.SchließenFreigeben();
        return false;
    }
}

} // namespace Verbindungsaufbau
