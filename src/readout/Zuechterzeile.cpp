/*
 * Builds a fancier's list line, cutting or filling the name to 25 characters so that its length
 * never shifts the read marker.
 */
#include "Zuechterzeile.h"

#include "Feldzugriff.h"
#include "Texthelfer.h"
#include "ZuechterNummerText.h"

QString Züchterzeile(const Feldzugriff& züchter, qsizetype einzug)
{
    const bool fremd = züchter.Wert(QStringLiteral("VNr")).toInt() == 100;
    return QString(fremd ? 1 : einzug, u' ') + ZuechterNummerText(züchter, false) + u' ' +
           NullZuLeer(züchter.Wert(QStringLiteral("Name"))).leftJustified(25, u' ', true) +
           QStringLiteral("--");
}
