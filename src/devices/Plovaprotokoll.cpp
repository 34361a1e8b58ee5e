#include "Plovaprotokoll.h"

#include "Globale.h"

namespace Plovaprotokoll {

namespace {

quint8 Wert(const Iniabschnitt& abschnitt, const QString& schlüssel, quint8 standard)
{
    bool gelesen = false;
    const int wert = abschnitt.StringValue(schlüssel).toInt(&gelesen, 10);
    return gelesen && wert >= 0 && wert <= 255 ? static_cast<quint8>(wert) : standard;
}

} // namespace

Konstanten Lesen()
{
    const Iniabschnitt abschnitt = ProgrammIni.Abschnitte({Abschnitt}).first();
    return {Wert(abschnitt, Zeichenversatz, StandardZeichenversatz),
            Wert(abschnitt, Verbindungsmaske, StandardVerbindungsmaske)};
}

} // namespace Plovaprotokoll
