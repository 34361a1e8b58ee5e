/*
 * Turns one ini section into the link's constants: each value passes one range check, and a
 * failure gives either a built-in default or, for the ring values, no value.
 */
#include "Plovaprotokoll.h"

#include "Globale.h"

namespace Plovaprotokoll {

namespace {

std::optional<quint8> Wert(const Iniabschnitt& abschnitt, const QString& schlüssel)
{
    bool gelesen = false;
    const int wert = abschnitt.StringValue(schlüssel).toInt(&gelesen, 10);
    // Tested before the narrowing, since 300 would otherwise turn into 44.
    if (!gelesen || wert < 0 || wert > 255)
        return std::nullopt;
    return static_cast<quint8>(wert);
}

} // namespace

Konstanten Lesen()
{
    const Iniabschnitt abschnitt = ProgrammIni.Abschnitte({Abschnitt}).first();
    return {Wert(abschnitt, Zeichenversatz).value_or(StandardZeichenversatz),
            Wert(abschnitt, Verbindungsmaske).value_or(StandardVerbindungsmaske),
            Wert(abschnitt, Ringmaske),
            Wert(abschnitt, Ringsperre),
            Wert(abschnitt, RingfamilieVon),
            Wert(abschnitt, RingfamilieBis),
            Wert(abschnitt, RingfamilieWert)};
}

} // namespace Plovaprotokoll
