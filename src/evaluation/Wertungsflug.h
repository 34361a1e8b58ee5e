#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class Datenbankverbindung;

// The association's evaluation parameters (table RV). An empty field counts as 0, except the
// two whose comparisons an empty value makes false (see there).
struct Auswertungsparameter
{
    qint64 nachtSekunden = 0; // N: the neutral night in seconds (Nachtlänge); 0 without one
    // Drift limit of a clock in seconds per day; empty: every clock set gets its rate.
    std::optional<double> uhrendifferung;
    // Minimum speed in metres per minute; empty: no time allowance.
    std::optional<double> zeitverrechnung;
    double prozentPreise = 0; // prize quota in per cent of the pigeons set
    double listenteilung = 0; // parts of the prize winners for points; 0 or less: no points
    double punkteproTeil = 0; // points of the first part
    double abstufung = 0;     // points less for each further part
    double zusatzpunkte = 0;  // extra points per 100 km of the mean distance
};

// What the evaluation's phases need of the race, its release site and the association, read
// once at the start of a run.
struct Wertungsflug
{
    int nummer = 0;
    qint32 ortID = 0;
    QString ortName;
    QDateTime auflaß;     // release, the stored wall-clock value
    int rvEntfernung = 0; // the site's mean distance in whole kilometres (halves to even)
    Auswertungsparameter rv;
    QString rvName; // the association's name (RV.Name)
};

// Reads the race, its site and the association record. A race or site that does not exist,
// or a missing association record, throws 3021; an empty release or mean distance 94; a mean
// distance beyond a 16-bit number 6.
Wertungsflug WertungsflugLesen(Datenbankverbindung& db, int flugnummer);
