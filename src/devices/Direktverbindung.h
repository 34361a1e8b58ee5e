#pragma once

#include <QString>

class Plovaverbindung;

// The direct-mode connection with a control unit, without windows: the port is opened at
// "19200,O,8,1", the unit's call (0x8D) awaited, answered with the wake-up frame, the unit's
// answer (0x80 and the seed) awaited, the link byte set from the seed and the maker's mask, and
// the confirmation frame sent, scrambled, when the unit asks for it (0x8C). Everything
// received since the port was opened is searched; nothing of it is ever dropped. The port is
// left open however it ends, unless a run-time error ends it (the caller closes it then).
//
// The connection dialog frmWaitForBG shows its states; the reading windows and the two-line
// reader run it with their own waits.
namespace Direktverbindung {

enum class Zustand {
    WartenAufRuf,     // the port is open; waiting for the unit's call (events served)
    Wecken,           // the call came; fixed waits around the wake-up frame (no events)
    WartenAufAntwort, // waiting for 0x80 and the seed (events served)
    Bestaetigen,      // the link byte is set; the second for 0x8C, the confirmation
    Geschlossen,      // ended, whatever the outcome
};

enum class Ergebnis {
    KeinRuf,          // no call within the call wait
    Abgebrochen,      // cancelled while waiting for the call or the answer
    KeineAntwort,     // no answer within the answer wait
    OhneBestaetigung, // connected; the unit asked for no confirmation
    Verbunden,        // connected and confirmed
};

// The answer time-out for a `PlovaTimeout` of 0, of this connection and of the reading windows
// that run it (the command link waits longer: Plovaverbindung::StandardTimeout).
inline constexpr quint8 StandardTimeout = 10;

// What the connection is told to do. Every wait is given in real milliseconds, the lengths a
// unit needs; the time service scales them (tests).
struct Einstellungen
{
    int port = 0;                            // the port number, taken whatever it is
    quint8 antwortTimeout = StandardTimeout; // the link's AntwortTimeout, seconds
    int rufwarteMs = 20000;                  // the wait for the call
    int direkttmr = 800;                     // fixed wait before the wake-up frame
    int direkttmr2 = 1400;                   // fixed wait after it
    int antwortwarteMs = 10000;              // the wait for the answer
    int nachBestaetigungMs = 0;              // the wait after the confirmation frame
};

// The settings of the connection dialog from section "Kommunikation": `direkttmr` and
// `direkttmr2` (800 and 1400 for 0, written back), the port `ClubaCOM` in club mode or
// `PlovaCOM`, each read as a number; `PlovaTimeout` for the answer wait (0 gives 10 s; outside
// 0 to 255 throws Fehler 6) and, read as text, for the wait after the confirmation (none for
// an empty text).
Einstellungen DialogeinstellungenLesen(bool klubabschlag);

// What the showing side does meanwhile. Runs on the thread of the connection.
class Beobachter
{
public:
    virtual ~Beobachter() = default;
    virtual void ZustandZeigen(Zustand zustand) = 0;
    // While the call is awaited: the whole seconds left of its wait, on each change.
    virtual void RestsekundenZeigen(int sekunden) = 0;
    // Asked in the two waits for the unit.
    virtual bool Abbruch() const = 0;
};

// Runs the connection on the link (its PortComm, AntwortTimeout and XorByte; BGVerbunden is
// the caller's). Throws Fehler for a run-time error: a port that does not open, a line that
// fails, an answer without a seed (0x80 the last byte received when the answer wait ends: 5).
Ergebnis Herstellen(Plovaverbindung& verbindung, const Einstellungen& einstellungen,
                    Beobachter& beobachter);

// The connection from the unit's call on, on the link's open port: the wake-up frame between
// the fixed waits, the answer awaited in `gesammelt` (what came so far) and what follows, the
// link byte, the confirmation. A reading window that polls for the call itself runs it with its
// own waits. Throws as Herstellen does.
Ergebnis Wecken(Plovaverbindung& verbindung, QByteArray gesammelt,
                const Einstellungen& einstellungen, Beobachter& beobachter);

} // namespace Direktverbindung
