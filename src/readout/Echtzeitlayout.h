#pragma once

#include <QHash>
#include <QRect>
#include <QString>

// The layout pass of the real-time reading window's live view, as a pure function: the outer
// size in twips (15 a pixel at 96 dpi) to every laid-out control's geometry in twips inside its
// container, by object name. Below the minimum size the window grows first (steps 1 and 2 are
// the window's); the ranking list keeps the height it is given.
namespace Echtzeitlayout {

inline constexpr int MindestBreite = 13855;
inline constexpr int MindestHöhe = 6500;
inline constexpr int TwipsJePixel = 15;

QHash<QString, QRect> Berechnen(int breite, int höhe);

} // namespace Echtzeitlayout
