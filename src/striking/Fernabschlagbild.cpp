#include "Fernabschlagbild.h"

#include <QPainter>
#include <QPainterPath>

Fernabschlagbild::Fernabschlagbild(QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("Image1"));
}

void Fernabschlagbild::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    // Drawn on a canvas of 300 x 169, scaled to the control.
    maler.scale(width() / 300.0, height() / 169.0);
    maler.fillRect(QRectF(0, 0, 300, 169), QColor(0xE8, 0xF1, 0xFA));
    maler.fillRect(QRectF(0, 130, 300, 39), QColor(0x9C, 0xC7, 0x7A));

    // The loft with its roof and landing board.
    maler.setPen(QPen(QColor(0x5A, 0x3A, 0x22), 2));
    maler.setBrush(QColor(0xC8, 0x8E, 0x5A));
    maler.drawRect(QRectF(20, 80, 80, 55));
    QPainterPath dach;
    dach.moveTo(12, 82);
    dach.lineTo(60, 50);
    dach.lineTo(108, 82);
    dach.closeSubpath();
    maler.setBrush(QColor(0xA0, 0x3C, 0x2C));
    maler.drawPath(dach);
    maler.setBrush(QColor(0x30, 0x30, 0x30));
    maler.drawRect(QRectF(45, 100, 30, 14));

    // The strike clock beside the loft.
    maler.setBrush(Qt::white);
    maler.drawEllipse(QPointF(130, 110), 16, 16);
    maler.drawLine(QPointF(130, 110), QPointF(130, 99));
    maler.drawLine(QPointF(130, 110), QPointF(138, 113));

    // The pigeon coming home.
    maler.setPen(QPen(QColor(0x40, 0x48, 0x58), 2));
    maler.setBrush(QColor(0x9A, 0xA4, 0xB4));
    maler.drawEllipse(QRectF(60, 22, 26, 12));
    QPainterPath flügel;
    flügel.moveTo(70, 27);
    flügel.lineTo(62, 10);
    flügel.lineTo(82, 26);
    maler.drawPath(flügel);

    // The line to the server of the race office.
    maler.setPen(QPen(QColor(0x2A, 0x5D, 0x9F), 2, Qt::DashLine));
    maler.drawLine(QPointF(146, 105), QPointF(225, 70));
    maler.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
    maler.setBrush(QColor(0x6E, 0x7F, 0x96));
    maler.drawRect(QRectF(225, 40, 50, 85));
    for (int fach = 0; fach < 4; ++fach)
        maler.drawLine(QPointF(232, 55 + 18 * fach), QPointF(268, 55 + 18 * fach));
}
