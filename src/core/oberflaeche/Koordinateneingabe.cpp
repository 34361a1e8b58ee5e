/*
 * Converts stored coordinates to digit strings and back in integer arithmetic, and checks a pair
 * of them.
 */
#include "Koordinateneingabe.h"

#include "Koordinaten.h"
#include "Texthelfer.h"

#include <cstdlib>

QString Koordinatenziffern(qint32 gespeichert)
{
    // Widened first: the amount of the smallest qint32 does not fit 32 bits.
    const qint64 betrag = std::abs(static_cast<qint64>(gespeichert));
    return MitNullen((betrag + 5) / 10, 7);
}

qint32 Koordinatenwert(const QString& ziffern)
{
    // Seven digits give at most 99999990, inside qint32.
    return static_cast<qint32>(ziffern.toLongLong() * 10);
}

QString ZiffernBeimBetreten(const QString& ziffern)
{
    return MitNullen(ziffern.toLongLong(), 7);
}

QString ZiffernBeimVerlassen(const QString& ziffern)
{
    return ziffern.leftJustified(7, QLatin1Char('0'));
}

std::optional<Koordinatenbox> KoordinatenfelderPrüfen(const QString& länge, const QString& breite)
{
    if (!KoordinatePruefen(länge))
        return Koordinatenbox::Länge;
    if (!KoordinatePruefen(breite))
        return Koordinatenbox::Breite;
    return std::nullopt;
}
