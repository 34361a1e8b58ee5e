#pragma once

#include <QDateTime>
#include <optional>

class Datenbankverbindung;
struct Wertungsflug;

// The correction of one clock set from the time it was set, the clock check and the check
// strike (of which only the time of day counts), against the drift limit in seconds per day
// (empty: no limit applies):
//   0                           no correction (no deviation, no running time, or a clock
//                               running slow beyond the limit);
//   the deviation A in seconds  a flat correction (a clock running fast beyond the limit);
//   A / L                       a rate in seconds per second of running time.
// A is the check strike's time of day minus the check's, taken the short way round midnight
// (within -43,200 to 43,200 seconds), so that a check at 23:59:58 and a strike at 00:00:02 is
// 4 seconds, not almost a day. L is the running time from setting the clock to the check
// strike in whole minutes, on the check's date or, when the strike lies across midnight from
// the check, the date beside it. A missing time throws 94.
double Uhrfaktor(const QDateTime& gestellt, const QDateTime& kontrolle,
                 const QDateTime& kontrollschlag, std::optional<double> uhrendifferung);

// The first phase of the evaluation: every clock set of the race gets its Uhrfaktor in
// Uhren.Faktor (first all are set to 0). One transaction: a failure (a clock set with a
// missing time: 94, naming fancier and clock) leaves every Faktor as it was, and throws.
// Progress through the main window's Lauf.
void UhrenBereinigen(Datenbankverbindung& db, const Wertungsflug& flug);
