/*
 * Splits the compiled-in version text at its dots; a missing or non-numeric part counts as 0.
 */
#include "Programmversion.h"

#include "Programm.h"

#include <QStringList>

Versionsnummer Programmversion()
{
    const QStringList teile = Programm::Version.split(QLatin1Char('.'));
    Versionsnummer v;
    v.Major = teile.value(0).toInt();
    v.Minor = teile.value(1).toInt();
    v.Revision = teile.value(2).toInt();
    return v;
}
