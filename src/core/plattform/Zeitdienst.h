#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

// The one clock and the one source of waits: tests fix "now" and shorten waits, the program
// keeps real time.
namespace Zeitdienst {

QDateTime Jetzt();
QDate Heute();

// Fixes "now" (tests); std::nullopt returns to the system clock.
void JetztSetzen(std::optional<QDateTime> jetzt);

// Scales every wait and time-out (tests use e.g. 0.01); 1 is real time.
void WartefaktorSetzen(double faktor);

// A duration in milliseconds as it is to be waited: scaled by the wait factor, at least 1 ms
// when the wait was not zero.
int Dauer(int millisekunden);

} // namespace Zeitdienst

// Returns once at least the given milliseconds (scaled by the wait factor) have passed; with
// `mitEreignissen` the event loop runs meanwhile, without it the user interface is frozen for
// the wait. The count is a 16-bit number: above 32767 throws Fehler 6 (overflow), 0 or less
// returns at once.
void Warten(int millisekunden, bool mitEreignissen);
