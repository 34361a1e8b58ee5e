#include "VerbandsorteImportieren.h"

namespace {
Verbandsortimport gesetzt;
}

void VerbandsorteImportieren(const QString& pfad)
{
    if (gesetzt)
        gesetzt(pfad);
}

Verbandsortimport VerbandsortimportSetzen(Verbandsortimport import)
{
    return std::exchange(gesetzt, std::move(import));
}
