#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

// The text of a value as the old platform wrote it on a German system: "" for Null, decimal
// comma for floating-point numbers (no grouping; 15 significant digits for a double, 7 for a
// float, the exponent form beyond them, as "1E+15"), "True"/"False" for a Boolean, dates as
// "14.05.2024 09:30:00" (the date alone at midnight, the time alone on 30.12.1899, the old
// engine's day zero), the plain text otherwise.
QString NullZuLeer(const QVariant& wert);

// A typed text for the database, with blanks around it removed when `getrimmt`: never a null
// QString (which the database layer stores as Null), so that an empty box stores ''.
QString Eingabetext(const QString& text, bool getrimmt = false);

// True when the text is not empty and holds only the digits 0 to 9.
bool NurZiffern(QStringView text);

// A whole number with at least `stellen` digits, zeros on the left ("00" format: 5 -> "05",
// -5 -> "-05", 123 -> "123").
QString MitNullen(qint64 wert, int stellen);

// The value's text padded with blanks to `breite`: left-aligned with `links` (also when it is
// left out), right-aligned without. Null or an empty text count as one blank; a longer text
// stays whole.
QString TextAusrichten(const QVariant& wert, int breite, bool links = true);

// Fills the mask from its right end with the value's text (Null = "", blanks trimmed). A blank
// in the mask gives a blank; any other mask character takes the next text character from the
// right, and once the text is used up a "0" gives the fill character ("0" when the text is
// all decimal digits, else a blank) and any other character a blank. The result is as long as
// the mask; text beyond the mask's places is dropped.
QString NummerFormatieren(const QVariant& wert, const QString& maske);

// Replaces the search text (case-sensitive) until it no longer occurs, each search starting
// again at the beginning of the changed text, so that a replacement that joins with its
// neighbours into a new occurrence is replaced too ("aab", "ab" -> "b" gives "b"). An empty
// search text leaves the text unchanged; a replacement that contains the search text is applied
// in one left-to-right pass, since the restart rule would never end.
QString Ersetzen(const QString& text, const QString& suche, const QString& ersatz);

// The texts as a German list: "A", "A und B", "A, B und C"; "" for none.
QString Aufzählung(const QStringList& texte);
