#include "Direktverbindung.h"

#include "Fehler.h"
#include "FuehrendeZahl.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "Leitungsoeffnung.h"
#include "Plovabefehle.h"
#include "Plovaprotokoll.h"
#include "Plovaverbindung.h"
#include "Portzuordnung.h"
#include "SerielleSchnittstelle.h"
#include "Zeitdienst.h"

#include <QCoreApplication>
#include <cmath>
#include <tuple>

namespace Direktverbindung {

namespace {

// A fixed wait of the connection: without events, of any length.
void Fest(int millisekunden)
{
    constexpr int Stück = 30000; // Warten counts to 32767
    for (; millisekunden > Stück; millisekunden -= Stück)
        Warten(Stück, false);
    Warten(millisekunden, false);
}

class Ende
{
public:
    explicit Ende(Beobachter& beobachter) : m_beobachter(beobachter) {}
    ~Ende() { m_beobachter.ZustandZeigen(Zustand::Geschlossen); }
    Ende(const Ende&) = delete;
    Ende& operator=(const Ende&) = delete;

private:
    Beobachter& m_beobachter;
};

// The wait for the call, with its countdown.
bool RufAbwarten(Plovaverbindung& verbindung, QByteArray& gesammelt, const Einstellungen& e,
                 Beobachter& beobachter)
{
    const Zeitdienst::Frist frist(e.rufwarteMs);
    int gezeigt = -1;
    const auto zählen = [&] {
        const double sekunden = double(frist.Vergangen()) / Zeitdienst::Dauer(1000);
        const int rest = static_cast<int>(std::floor(e.rufwarteMs / 1000.0 - sekunden));
        if (rest != gezeigt) {
            gezeigt = rest;
            beobachter.RestsekundenZeigen(rest);
        }
    };
    // The countdown shows from the start, with the text that asks for the unit.
    zählen();
    while (!gesammelt.contains(Plova::Byte(Plova::Ruf))) {
        QCoreApplication::processEvents();
        gesammelt += verbindung.Lesen();
        zählen();
        if (frist.Abgelaufen() || beobachter.Abbruch())
            return false;
    }
    return true;
}

} // namespace

Einstellungen DialogeinstellungenLesen(bool klubabschlag)
{
    const QString abschnitt = Portzuordnung::Abschnitt;
    Einstellungen e;
    for (auto [schlüssel, wert, standard] :
         {std::tuple{Kommunikation::Direkttmr, &e.direkttmr, 800},
          std::tuple{Kommunikation::Direkttmr2, &e.direkttmr2, 1400}}) {
        *wert = ProgrammIni.LongValue(abschnitt, schlüssel);
        if (*wert == 0) {
            ProgrammIni.LongValue(abschnitt, schlüssel, standard);
            *wert = standard;
        }
    }
    e.port = ProgrammIni.LongValue(
        abschnitt, Kommunikation::Name(klubabschlag ? Kommunikation::Schlüssel::ClubaCOM
                                                    : Kommunikation::Schlüssel::PlovaCOM));
    const QString timeoutName = Kommunikation::Name(Kommunikation::Schlüssel::PlovaTimeout);
    e.antwortTimeout =
        AntwortTimeoutAus(ProgrammIni.LongValue(abschnitt, timeoutName), StandardTimeout);
    e.antwortwarteMs = e.antwortTimeout * 1000;
    // The text taken as a number; an empty one means no wait. Above 255 it never gets here.
    e.nachBestaetigungMs =
        static_cast<int>(FührendeZahl(ProgrammIni.StringValue(abschnitt, timeoutName)) * 1000);
    return e;
}

Ergebnis Herstellen(Plovaverbindung& verbindung, const Einstellungen& e, Beobachter& beobachter)
{
    const Ende ende(beobachter);
    verbindung.AntwortTimeout = e.antwortTimeout;
    LeitungEinrichten(verbindung.SteuerungBinden(), {.port = e.port, .settings = Direktsettings});

    // Everything that came since the opening: bytes before the wake-up count as well.
    QByteArray gesammelt;
    beobachter.ZustandZeigen(Zustand::WartenAufRuf);
    if (!RufAbwarten(verbindung, gesammelt, e, beobachter))
        return beobachter.Abbruch() ? Ergebnis::Abgebrochen : Ergebnis::KeinRuf;

    return Wecken(verbindung, gesammelt, e, beobachter);
}

Ergebnis Wecken(Plovaverbindung& verbindung, QByteArray gesammelt, const Einstellungen& e,
                Beobachter& beobachter)
{
    SerielleSchnittstelle& comm = verbindung.SteuerungBinden();
    beobachter.ZustandZeigen(Zustand::Wecken);
    Fest(e.direkttmr);
    verbindung.Senden(Plova::Weckrahmen);
    Fest(e.direkttmr2);

    beobachter.ZustandZeigen(Zustand::WartenAufAntwort);
    const char antwort = Plova::Byte(Plova::Antwort);
    // The seed may come in a read of its own after the 0x80: it is awaited within the same
    // wait, and only an answer still without it when the wait ends is the error.
    const auto mitSaat = [&] {
        const qsizetype stelle = gesammelt.indexOf(antwort);
        return stelle >= 0 && stelle + 1 < gesammelt.size();
    };
    const Zeitdienst::Frist frist(e.antwortwarteMs);
    while (!mitSaat()) {
        QCoreApplication::processEvents();
        gesammelt += verbindung.Lesen();
        if (mitSaat())
            break;
        if (frist.Abgelaufen()) {
            if (gesammelt.contains(antwort))
                throw Fehler(Fehlernummer::UngültigerAufruf);
            return Ergebnis::KeineAntwort;
        }
        if (beobachter.Abbruch())
            return Ergebnis::Abgebrochen;
    }
    const quint8 saat = quint8(gesammelt.at(gesammelt.indexOf(antwort) + 1));
    verbindung.XorByte = saat ^ Plovaprotokoll::Lesen().verbindungsmaske;

    beobachter.ZustandZeigen(Zustand::Bestaetigen);
    Warten(1000, true);
    gesammelt += comm.Input();
    if (!gesammelt.contains(Plova::Byte(Plova::Bestaetigungsanfrage)))
        return Ergebnis::OhneBestaetigung;
    verbindung.Senden(verbindung.PlovaXor(Plova::Bestaetigungsrahmen));
    Fest(e.nachBestaetigungMs);
    return Ergebnis::Verbunden;
}

} // namespace Direktverbindung
