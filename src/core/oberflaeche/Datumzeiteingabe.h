#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// The rules of the date and time entry boxes as plain text functions, free of widgets. A date
// box shows "dd.mm" at rest and holds up to four digits while it is edited, a short entry
// filled with zeros on the left (105 is 01.05); a time box shows "hh:nn" (or "hh:nn:ss") at
// rest and holds up to four (six) digits, a short entry filled with zeros on the right (14 is
// 14:00). Dates have no year of their own: they are dates of the year the caller passes, so
// that 29.02 is a date only in a leap year.
namespace Datumzeiteingabe {

// Whether a time box works with minutes ("hh:nn") or with seconds ("hh:nn:ss").
enum class Zeitform { Minuten, Sekunden };

// Day and month written "d.m" (one or two digits each, blanks around ignored) as a date of
// `jahr`; nothing when the text has another form or names no day of that year.
std::optional<QDate> DatumLesen(const QString& text, int jahr);

// Hours and minutes, with or without seconds, written "h:m" or "h:m:s" (one or two digits
// each, blanks around ignored); nothing when the text has another form or names no time of
// day (hours 0 to 23, minutes and seconds 0 to 59).
std::optional<QTime> ZeitLesen(const QString& text);

// The date box's focus-in rewrite: a valid date as "dd.mm", then every "." removed.
QString DatumBetreten(const QString& text, int jahr);
// The date box's focus-out rewrite: an empty text or one longer than four characters stays as
// it is; otherwise the text, filled with zeros on the left to four characters and read as
// day and month (ddmm), becomes "dd.mm" when that is a date of `jahr`, else "".
QString DatumVerlassen(const QString& text, int jahr);

// The time box's focus-in rewrite: a valid time in the display form, then every ":" removed.
QString ZeitBetreten(const QString& text, Zeitform form);
// The time box's focus-out rewrite: a valid time becomes its display form and an empty text
// stays empty; otherwise the text, filled with "0" on the right to four (six) characters and
// read as hhnn (hhnnss), becomes the display form when that is a time of day, else "".
QString ZeitVerlassen(const QString& text, Zeitform form);

// The display forms: "dd.mm", and "hh:nn" or "hh:nn:ss".
QString DatumText(const QDate& datum);
QString ZeitText(const QTime& zeit, Zeitform form);

// The number of digits a box takes while it is edited: 4 for a date and for "hh:nn", 6 for
// "hh:nn:ss".
int Ziffernstellen(Zeitform form);

// The messages of a check that finds no date or no time of day in a box.
inline const QString Datumsformatfehler = QStringLiteral("Falsches Datum-format$ !!!");
inline const QString Zeitformatfehler = QStringLiteral("Falsches Zeit-format$ !!!");

} // namespace Datumzeiteingabe
