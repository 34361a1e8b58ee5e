#pragma once

#include "Fehler.h"

#include <QString>
#include <cmath>
#include <limits>

// Rounds to the nearest whole number, a tie going to the even neighbour (12.5 -> 12,
// 13.5 -> 14, -2.5 -> -2). Explicit rather than std::nearbyint so that it does not depend on
// the floating-point environment's rounding mode; std::lround rounds ties away from zero.
inline double RundenGerade(double x)
{
    const double unten = std::floor(x);
    const double rest = x - unten;
    if (rest < 0.5)
        return unten;
    if (rest > 0.5)
        return unten + 1.0;
    return std::fmod(unten, 2.0) == 0.0 ? unten : unten + 1.0;
}

// The number as a whole number of type T, rounded as above; throws Fehler 6 (overflow) for a
// result outside T's range.
template <typename T> T AlsGanzzahl(double x)
{
    const double wert = RundenGerade(x);
    if (!(wert >= std::numeric_limits<T>::min() && wert <= std::numeric_limits<T>::max()))
        throw Fehler(Fehlernummer::Überlauf);
    return static_cast<T>(wert);
}

// As a signed 32-bit whole number (the old platform's Long).
inline qint32 AlsLong(double x)
{
    return AlsGanzzahl<qint32>(x);
}

// As a signed 16-bit whole number (the old platform's Integer).
inline qint16 AlsInteger(double x)
{
    return AlsGanzzahl<qint16>(x);
}
