#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>
#include <optional>

// The one clock and the one source of waits: tests fix "now" and shorten waits, the program
// keeps real time.
namespace Zeitdienst {

// "Now" as the local wall clock shows it, tagged Qt::UTC like every date the database layer
// hands out, so that the two compare as shown (see Wanduhr.h).
QDateTime Jetzt();
QDate Heute();

// Fixes "now" (tests), given as the wall clock shows it; std::nullopt returns to the system
// clock.
void JetztSetzen(std::optional<QDateTime> jetzt);

// Milliseconds on a steady clock that no change of the wall clock moves: for pacing, never for
// a date. Tests fix it (std::nullopt returns to the real clock).
qint64 Takt();
void TaktSetzen(std::optional<qint64> millisekunden);

// Scales every wait and time-out (tests use e.g. 0.01); 1 is real time.
void WartefaktorSetzen(double faktor);

// A duration in milliseconds as it is to be waited: scaled by the wait factor, at least 1 ms
// when the wait was not zero.
int Dauer(int millisekunden);

// What a wait asked of the service is: a pause (Warten) or a time-out (Frist).
enum class Wartart { Pause, Frist };

// Tests: told of every pause and time-out as it begins, its length as asked (before the wait
// factor), so that a test checks the waits asked, never the time they took. An empty function
// stops it.
void WartenBeobachten(std::function<void(Wartart art, int millisekunden)> beobachter);

// Milliseconds on the steady clock that every pause and time-out runs on. Without a peer
// (Gegenstelle) it is real time. While a peer is registered it counts only the time between
// two readings in which no peer owed the program anything and the program sent none of them
// anything, and at most Taktlücke of it: a peer slow to be scheduled, or a program thread that
// did not look meanwhile, never makes a wait end early. Each reading looks at the peers; read
// it from the program's thread only.
qint64 Wartetakt();
inline constexpr qint64 Taktlücke = 50;

// Tests: a peer of the program that answers from a thread or a process of its own (a device
// simulator, a stand-in program), registered with the wait clock while the object lives. `stand`
// is asked at every reading of the clock, on the program's thread: whether the peer owes the
// program something now (bytes sent to it that it has not taken up, a reply or a request it has
// not finished, a delayed reply or a call whose time has come), and a count of what the program
// has sent it, so that a whole exchange between two readings shows. So a peer that answers at
// once is in time for every wait of the program however busy the machine is; only its own
// delays count against the program's limits.
class Gegenstelle
{
public:
    struct Stand
    {
        bool schuldet = false;
        qint64 bewegung = 0;
    };
    explicit Gegenstelle(std::function<Stand()> stand);
    ~Gegenstelle();
    Gegenstelle(const Gegenstelle&) = delete;
    Gegenstelle& operator=(const Gegenstelle&) = delete;

    Stand Ansehen() const { return m_stand(); }

private:
    std::function<Stand()> m_stand;
};

// Milliseconds on the wait clock since it was started (at its making, then by Starten).
class Stoppuhr
{
public:
    Stoppuhr() { Starten(); }
    void Starten() { m_beginn = Wartetakt(); }
    qint64 Vergangen() const { return Wartetakt() - m_beginn; }

private:
    qint64 m_beginn = 0;
};

// A time-out that begins when it is made: its length in milliseconds, scaled by the wait factor.
class Frist
{
public:
    explicit Frist(int millisekunden);
    // More than its length has passed.
    bool Abgelaufen() const { return m_uhr.Vergangen() > m_dauer; }
    // Milliseconds since it began.
    qint64 Vergangen() const { return m_uhr.Vergangen(); }

private:
    Stoppuhr m_uhr;
    int m_dauer;
};

// A short pause of a loop that only waits (a reading session between two devices): the event
// loop serves what comes and sleeps between events, instead of looking every millisecond as
// Warten does, for `millisekunden` (scaled by the wait factor). Reported as a pause.
void Ruhen(int millisekunden);

} // namespace Zeitdienst

// Returns once at least the given milliseconds (scaled by the wait factor) have passed; with
// `mitEreignissen` the event loop runs meanwhile, without it the user interface is frozen for
// the wait. The count is a 16-bit number: above 32767 throws Fehler 6 (overflow), 0 or less
// returns at once.
void Warten(int millisekunden, bool mitEreignissen);
