#pragma once

#include <QString>

// Upper-case hexadecimal digits of the value (a negative one in 32-bit two's complement),
// exactly `breite` of them: zeros on the left, or only the last `breite` digits (10, 4 ->
// "000A"). Throws Fehler 6 (overflow) for a value outside the signed 32-bit range.
QString HexMitNullen(qint64 wert, int breite);

// The lowest `stellen` bits of the number as "0" and "1", most significant first. The number is
// rounded half to even, a negative one taken in 32-bit two's complement. With
// `ohneFührendeNullen` the zeros before the first "1" are left out. A text longer than one
// character and than `gruppe` gets a "-" after every `gruppe` characters counted from the right
// (10, 8 digits, group 4 -> "0000-1010"); a group size below 1 means no grouping.
// A number of 2^31 or more gives "Überlauf"; more than 31 digits or a number below -2^31
// throw Fehler 6 (overflow).
QString DezToBin(double zahl, bool ohneFührendeNullen, int stellen, int gruppe);

// A text of "0" and "1" (the last character is bit 0) as upper-case hexadecimal digits without
// leading zeros; "" gives "0". Any other character, or a value of 2^31 or more, gives "".
QString BinToHex(const QString& bits);
