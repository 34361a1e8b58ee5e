#pragma once

#include <QString>
#include <optional>

// The values of the control unit's link that belong to its maker and that the program shares
// with every unit: the character offset of the unlock handshake, the mask that turns the seed of
// direct mode into the link byte, and the ring values of the ring assignment. Real units need
// their maker's values; they are settings of the program ini, section "Plovaprotokoll", read
// here and nowhere else.
namespace Plovaprotokoll {

inline const QString Abschnitt = QStringLiteral("Plovaprotokoll");
inline const QString Zeichenversatz = QStringLiteral("Zeichenversatz");
inline const QString Verbindungsmaske = QStringLiteral("Verbindungsmaske");

// The ring values, each off while its key is missing: a one-byte mask on the first two bytes of
// an electronic ring number, the value of a reserved range (the first masked byte equal to it,
// the second at least it), and the family of rings whose information must be readable (the
// first masked byte from one value to another, or equal to a further value).
inline const QString Ringmaske = QStringLiteral("Ringmaske");
inline const QString Ringsperre = QStringLiteral("Ringsperre");
inline const QString RingfamilieVon = QStringLiteral("RingfamilieVon");
inline const QString RingfamilieBis = QStringLiteral("RingfamilieBis");
inline const QString RingfamilieWert = QStringLiteral("RingfamilieWert");

inline constexpr quint8 StandardZeichenversatz = 48;
inline constexpr quint8 StandardVerbindungsmaske = 0xA5;

struct Konstanten
{
    quint8 zeichenversatz = StandardZeichenversatz;
    quint8 verbindungsmaske = StandardVerbindungsmaske;
    std::optional<quint8> ringmaske;
    std::optional<quint8> ringsperre;
    std::optional<quint8> ringfamilieVon;
    std::optional<quint8> ringfamilieBis;
    std::optional<quint8> ringfamilieWert;
};

// The values from the program ini at the moment of the call. Each is a decimal number 0 to
// 255; a missing key or any other text gives its default (48 and 165), or none for the ring
// values.
Konstanten Lesen();

} // namespace Plovaprotokoll
