#pragma once

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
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

// A time-out that begins when it is made: its length in milliseconds, scaled by the wait factor.
class Frist
{
public:
    explicit Frist(int millisekunden);
    // More than its length has passed.
    bool Abgelaufen() const;
    // Real milliseconds since it began.
    qint64 Vergangen() const { return m_uhr.elapsed(); }

private:
    QElapsedTimer m_uhr;
    int m_dauer;
};

} // namespace Zeitdienst

// Returns once at least the given milliseconds (scaled by the wait factor) have passed; with
// `mitEreignissen` the event loop runs meanwhile, without it the user interface is frozen for
// the wait. The count is a 16-bit number: above 32767 throws Fehler 6 (overflow), 0 or less
// returns at once.
void Warten(int millisekunden, bool mitEreignissen);
