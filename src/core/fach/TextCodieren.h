#pragma once

#include <QString>

// The key with which every writer of the coded read-out log codes its fields. It only
// obscures the log's texts; it protects nothing.
inline const QString Protokollschlüssel = QStringLiteral("Kelb");

// Codes (`codieren` true) or decodes a text under a key; characters are taken by their ANSI
// (CP1252) codes. A text or key that is empty or all blanks gives "". `runden` 0 counts as 1; a
// negative count returns the text unchanged; each round works on the previous round's result.
// Hexadecimal form (`hexadezimal` true): round n codes each character c with the key character
// k (the key repeating) as k XOR c XOR n in two upper-case hex digits, so the text doubles in
// length; decoding reads the digit pairs and undoes the rounds in reverse order. Since every
// round doubles the text, only a few rounds are practical (the log uses one).
// Plain form: a substitution of all 256 codes derived from the key; the length stays.
// Throws Fehler 6 (overflow) for a key too long for the plain form's 16-bit seed, Fehler 13
// for a digit pair that is no hex number and Fehler 5 for a decoded code above 255.
QString TextCodieren(const QString& text, const QString& schlüssel, bool codieren, qint32 runden,
                     bool hexadezimal);
