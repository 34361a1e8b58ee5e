#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class Datenbankverbindung;
class Feldzugriff;

// The live ranking of the real-time reading window, built from `Auswertung` as the evaluation
// left it: plain text lines in fixed columns, German number forms whatever the locale.
namespace Echtzeitrangliste {

// `ProzentPreise` of the first `RV` row; 33.33 when `RV` has no row.
double Preisquote(Datenbankverbindung& db);

// The prize count: gesetzt × prozent / 100 in double precision, rounded up to a whole number
// (12 at 33.33 % gives 4, 20 at 25 % exactly 5); never below 0.
qint64 Preiszahl(qint64 gesetzt, double prozent);

// The rank field of a line: "  - " for a row without a prize (`Rang` 10000 or none), else the
// line's position (from 1) as "0000".
QString Rangfeld(qint64 position, const QVariant& rang);

// One ranking line of an `Auswertung` row behind the given rank field: layout D when `Land`
// without blanks around is "D" (a missing country too), layout F for any other country.
QString Zeile(const Feldzugriff& zeile, const QString& rangfeld);

struct Listen
{
    QStringList flugdaten; // the prize list: the n fastest rows and those tied with the n-th
    QStringList letzten;   // the next fastest rows, at most konstatiert − n, never a prize row
};

// Both lists from `Auswertung` for the race's pigeons set and constated; fastest first, equal
// speeds in their `Rang` order.
Listen Bilden(Datenbankverbindung& db, qint64 gesetzt, qint64 konstatiert);

} // namespace Echtzeitrangliste
