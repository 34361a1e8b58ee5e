#pragma once

#include "Feldzugriff.h"

#include <QString>
#include <QVariant>

// The electronic ring of a pigeon that has none: what `ERing` holds without a ring, what the
// saves write for it and what the clean-ups and the ring delete look for.
inline const QString KeinERing = QStringLiteral("FFFFFFFFFF");
// A ring of ten zeros, a different value: the main list does not count it as a ring, but it is
// no "none" either, so the clean-ups leave such a pigeon alone.
inline const QString NullERing = QStringLiteral("0000000000");

// The printable ring number of a pigeon row (fields `Verband`, `Land`, `Jahrgang`, `LfdNr`,
// `Geschlecht`):
//   `Verband` 0:       `Land` left-aligned in 2, `Jahrgang` 2 digits, " ", `LfdNr` in 8, sex
//   `Land` "D":        "0", `Verband` 4 digits, " ", `Jahrgang` 2 digits, " ", `LfdNr` in 4, sex
//   any other country: "A", then as for "D"
// ("06013 21  123w", "NL05  1234567", "A0123 21   45"). A longer `LfdNr` stays whole. A missing
// field or a Null value gives "".
QString RingnummerText(const Feldzugriff& taube);

// A ring code of up to 13 characters laid out for reading: a code beginning with "049" as its
// last ten characters in "xxx/xx xx.xxx", any other non-empty code as its first three
// characters, a blank and the next ten; places without a character are blanks, characters
// beyond the places are dropped. With a width other than 0 the result is right-aligned in it
// (a longer result stays whole); an empty result is `breite` blanks. Null counts as "".
QString NummerMaske(const QVariant& wert, int breite);
