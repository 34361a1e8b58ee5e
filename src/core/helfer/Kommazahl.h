#pragma once

#include <QString>
#include <QVariant>

// A typed number read the way a German system converts text to a number: blanks around are
// ignored, then an optional sign, digits with at most one decimal comma (at least one digit:
// "1,5", ",5" and "1," pass), and an optional exponent ("E" or "e" with optional sign and
// digits). A "." is no decimal point here. Throws Fehler 13 for any other text (the empty text
// too) and Fehler 6 for a value beyond the range of the result.
double KommazahlLesenDoppelt(const QString& text);

// The same, as a single-precision value.
float KommazahlLesen(const QString& text);

// A number with a fixed count of decimals and the decimal comma, the system locale aside.
QString Dezimal(double wert, int stellen);

// A number as its shortest text, with the decimal comma.
QString Zahltext(const QVariant& wert);
