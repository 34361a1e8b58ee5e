#pragma once

#include <QString>
#include <optional>

// The conversions of a coordinate entry box. The box holds seven digits DDMMSSt (degrees,
// minutes, seconds, tenths of a second); a stored coordinate is DDMMSSss, so it is the box
// value times ten. No widget here: the box (Koordinatenfeld.h) and tests call these.

// The seven digits a box shows for a stored coordinate: its amount divided by ten, rounded
// half up, with leading zeros (51234005 gives "5123401"). The sign is the caller's.
QString Koordinatenziffern(qint32 gespeichert);

// The stored coordinate for the box's digits: read as a number, times ten (an empty text is 0).
qint32 Koordinatenwert(const QString& ziffern);

// Entering the box: its digits read as a number, written back with leading zeros to seven
// ("" gives "0000000", "512" gives "0000512").
QString ZiffernBeimBetreten(const QString& ziffern);

// Leaving the box: the digits typed so far padded with "0" on the right to seven, since the
// places left open are the trailing ones ("512" gives "5120000", never "0000512").
QString ZiffernBeimVerlassen(const QString& ziffern);

// The two coordinate boxes of a dialog.
enum class Koordinatenbox { Länge, Breite };

// The check before saving: the longitude digits, then the latitude digits, through
// KoordinatePruefen, which shows the first refusal's message; the refused box, none when both
// pass.
std::optional<Koordinatenbox> KoordinatenfelderPrüfen(const QString& länge, const QString& breite);
