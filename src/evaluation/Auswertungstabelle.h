#pragma once

#include <QDateTime>

class Datenbankverbindung;
struct Wertungsflug;

// The clock difference in whole seconds (halves to even) that a clock set's correction (see
// Uhrfaktor) gives an arrival: a flat correction as it is, a rate times the seconds from
// setting the clock to the arrival. A rate without the setting time throws 94.
double Uhrdifferenz(double faktor, const QDateTime& gestellt, const QDateTime& ankunft);

// The flying seconds: from release to arrival, less the neutral night for every calendar-day
// boundary between the two dates, plus the clock difference. A missing arrival throws 94.
double Flugsekunden(const QDateTime& auflaß, const QDateTime& ankunft, qint64 nachtSekunden,
                    double uhrdifferenz);

// Metres per minute with three decimals (the thousandths rounded halves to even). Flying
// seconds of 0 throw 11, fewer than 0 throw 5: never an infinite or negative speed.
double Geschwindigkeit(double entfernung, double flugsekunden);

// The time allowance in whole seconds (halves to even) of a pigeon below the minimum speed:
// the time its loft's distance differs from the site's mean distance (kilometres) at the
// minimum speed (metres per minute); negative for a loft beyond the mean. A minimum speed of 0
// throws 11.
double Zeitzuschlag(double mindestgeschwindigkeit, int rvEntfernung, double entfernung);

// The second phase of the evaluation: empties the table Auswertung and fills it with the
// race's clocked pigeons (a clock number other than 0, a clock set of that number of the
// fancier who set the pigeon, that fancier's loft distance to the site, the pigeon and its
// owner: the owner's numbers and name, the setting fancier's clock and distance), then gives
// every row its clock difference, flying seconds and speed, and a pigeon below the minimum
// speed speed 0, the time allowance and its moved arrival in Zeitverrechnung. The status
// text of the fill and the progress of the speeds through the main window.
// Without a clocked pigeon it commits the empty table, then shows "Im Flug sind keine
// konstatierte Tauben vorhanden!" and returns false. One transaction: a failure leaves the table as
// it was and throws (a missing arrival or setting time 94, flying seconds of 0 11, fewer 5, each
// naming fancier and pigeon; more than 32,767 pigeons 6).
bool AuswertungstabelleBerechnen(Datenbankverbindung& db, const Wertungsflug& flug);
