#pragma once

#include "Fehler.h"

// An error of the evaluation: the number's standard text and, on a line of its own, what is
// missing or wrong, so that the message says which value stopped the run.
inline Fehler FehlerMitZusatz(long nummer, const QString& zusatz)
{
    return Fehler(nummer, Fehlertext(nummer) + QLatin1Char('\n') + zusatz);
}
