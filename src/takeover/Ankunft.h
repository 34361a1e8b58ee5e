#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The arrival of a read-out record: a device reports only the day of the month and the time of
// day; the release date gives the month and year. A day before the release day lies in the
// next month (after December in January of the next year).
struct Ankunft
{
    // Twelve characters when the record is well formed: day, month, two-digit year, hour,
    // minute, second, two digits each.
    QString text;
    // The date and time that the text gives, with the year of the month rule (not a reading of
    // the two digits); nothing for a faulty arrival: a day the month lacks, hour 24, minute or
    // second 60, a text that is not twelve digits.
    std::optional<QDateTime> zeitpunkt;
};

// A control unit's row: `Tag` and `Uhrzeit` joined as stored; the day for the month rule is the
// number that the leading digits of `Tag` form (0 without one).
Ankunft AnkunftAusZeile(const QString& tag, const QString& uhrzeit, const QDate& auflaß);

// A terminal record: the day (1 to 31) as two digits, then the hour, minute and second bytes
// in at least two digits each (a byte of 100 or more gives three, so a text of thirteen).
Ankunft AnkunftAusSatz(int tag, int stunde, int minute, int sekunde, const QDate& auflaß);

// The text as the lines and the report show it, through the mask "@@.@@.@@ @@:@@:@@": the
// characters fill the places from the right, a missing one leaves a blank, characters beyond
// the places stand before the mask.
QString AnkunftAnzeigen(const QString& text);
