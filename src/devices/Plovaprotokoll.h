#pragma once

#include <QString>

// The two values of the control unit's link that belong to its maker and that the program
// shares with every unit: the character offset of the unlock handshake and the mask that
// turns the seed of direct mode into the link byte. Real units need their maker's values;
// they are settings of the program ini, section "Plovaprotokoll", read here and nowhere else.
namespace Plovaprotokoll {

inline const QString Abschnitt = QStringLiteral("Plovaprotokoll");
inline const QString Zeichenversatz = QStringLiteral("Zeichenversatz");
inline const QString Verbindungsmaske = QStringLiteral("Verbindungsmaske");

inline constexpr quint8 StandardZeichenversatz = 48;
inline constexpr quint8 StandardVerbindungsmaske = 0xA5;

struct Konstanten
{
    quint8 zeichenversatz = StandardZeichenversatz;
    quint8 verbindungsmaske = StandardVerbindungsmaske;
};

// Both values from the program ini at the moment of the call. Each is a decimal number 0 to
// 255; a missing key or any other text gives its default (48 and 165).
Konstanten Lesen();

} // namespace Plovaprotokoll
