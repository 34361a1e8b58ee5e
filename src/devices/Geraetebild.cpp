/*
 * Paints on a fixed grid that the painter's transformation stretches onto the target place.
 */
#include "Geraetebild.h"

#include <QPainter>

void BediengerätZeichnen(QPainter& maler, const QRectF& platz)
{
    maler.save();
    maler.translate(platz.topLeft());
    maler.scale(platz.width() / 20, platz.height() / 36);
    maler.setPen(QPen(Qt::black, 1));
    maler.setBrush(QColor(0x30, 0x50, 0x90));
    maler.drawRoundedRect(QRectF(0, 0, 20, 36), 4, 4);
    maler.setBrush(QColor(0xC8, 0xE6, 0xC8));
    maler.drawRect(QRectF(3, 4, 14, 9));
    maler.setBrush(Qt::lightGray);
    // The last key spans 13 to 17 across and 29 to 33 down, flush with the display's right edge.
    for (int zeile = 0; zeile < 3; ++zeile)
        for (int spalte = 0; spalte < 3; ++spalte)
            maler.drawEllipse(QRectF(3 + spalte * 5, 17 + zeile * 6, 4, 4));
    maler.restore();
}
