#pragma once

#include <QRectF>

class QPainter;

// The hand-held control unit as every window that shows one draws it (a picture of our own): a
// blue body with its display and three rows of keys, outlined in black, scaled into `platz`.
// Drawn 20 by 36 at scale 1, so a place of that shape keeps its proportions.
void BediengerätZeichnen(QPainter& maler, const QRectF& platz);
