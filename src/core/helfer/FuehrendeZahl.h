#pragma once

#include <QString>

// The leading number of a text, read the way the old platform's Val did: leading blanks are
// skipped, then an optional sign, digits with "." as decimal point (never ","), an optional
// exponent ("e" or "E" with optional sign); blanks between these parts are skipped too. "&H"
// starts a hexadecimal and "&O" an octal whole number. Reading stops at the first character that
// does not belong to the number; a text without a leading number gives 0. A value too large for
// a double gives an infinity.
double FührendeZahl(const QString& text);
