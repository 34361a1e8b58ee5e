#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The comparison of a control unit's clock with the PC's for the read-out log: the first unit
// with valid clock texts read in the window gives the reference (its own offset), every later
// one is logged relative to it. The reference belongs to the reading window for the whole run
// of the program, across openings.
struct Uhrreferenz
{
    bool gesetzt = false;
    qint64 tage = 0;     // days from the reference unit's day to the PC's day
    qint64 sekunden = 0; // seconds from the reference unit's time of day to the PC's
};

// One record of the read-out log as the comparison gives it.
struct Uhrvergleichseintrag
{
    QString pcTag;  // "dd.mm"
    QString pcZeit; // "hh:nn:ss"
    qint32 tage = 0;
    qint32 sekunden = 0;
    bool referenz = false; // this unit became the reference
};

// The unit's clock "dd.mm.yyyy hh:nn:ss" against the PC's at the read; nothing when either is
// no valid date and time (the reference stays then). A day "dd.mm" is laid on the year 2000
// (29 February included), a time on one day; days and seconds count the boundaries crossed
// from the first value to the second, negative backwards.
std::optional<Uhrvergleichseintrag> Uhrvergleich(Uhrreferenz& referenz, const QString& geräteuhr,
                                                 const QDateTime& pc);

// The fancier text of the log: `KV` in 3 digits, `RV` 2, `VNr` 2, `ZNr` 3 (the last digits of
// each, zeros in front).
QString Züchtertext(qint64 kv, qint64 rv, qint64 vnr, qint64 znr);
