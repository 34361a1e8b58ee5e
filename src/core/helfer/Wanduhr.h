#pragma once

#include <QDateTime>

// Dates and times as the stored wall-clock values, counted in seconds without any time zone.
// The database layer hands them out tagged Qt::UTC, so that no conversion shifts them and
// none needs the time-zone database; a local QDateTime (a test's, say) would let a race flown
// over the October or March clock change gain or lose an hour.
namespace Wanduhr {

// The old engine's day zero: a date and time on it stands for a time of day alone.
inline const QDate TagNull(1899, 12, 30);

// Seconds of the value's date and time as shown, counted from a fixed day long ago.
inline qint64 Sekunden(const QDateTime& wert)
{
    return wert.date().toJulianDay() * 86400 + wert.time().msecsSinceStartOfDay() / 1000;
}

// The calendar day of the value (a day number), for counting date boundaries.
inline qint64 Tag(const QDateTime& wert)
{
    return wert.date().toJulianDay();
}

// Seconds since midnight of the value's time of day.
inline qint64 Tageszeit(const QDateTime& wert)
{
    return wert.time().msecsSinceStartOfDay() / 1000;
}

// The same date and time as shown, tagged UTC so that nothing converts it: the form for
// comparing, subtracting and storing a stored value.
inline QDateTime Wert(const QDateTime& wert)
{
    return QDateTime(wert.date(), wert.time(), Qt::UTC);
}

// The wall-clock value of Sekunden, tagged UTC so that nothing converts it on its way into the
// database (which stores date and time as shown).
inline QDateTime Zeitpunkt(qint64 sekunden)
{
    const qint64 tag = sekunden >= 0 ? sekunden / 86400 : (sekunden - 86399) / 86400;
    const qint64 rest = sekunden - tag * 86400;
    return QDateTime(QDate::fromJulianDay(tag), QTime::fromMSecsSinceStartOfDay(int(rest * 1000)),
                     Qt::UTC);
}

} // namespace Wanduhr
