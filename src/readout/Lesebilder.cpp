/*
 * Draws the small pictures of the reading windows with QPainter at run time, so no image files are
 * loaded. LesebildZeichnen prepares a transparent pixmap and a thin black pen, then hands the
 * painter to the helper for the chosen picture. The helpers here use fixed coordinates within 48
 * by 40 pixels and rely on that pen unless they set their own. Lesebildfeld puts a finished
 * picture into a label.
 */
#include "Lesebilder.h"

#include "Geraetebild.h"
#include "Steuerelemente.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int Breite = 48;
constexpr int Höhe = 40;

void Computer(QPainter& maler)
{
    maler.setBrush(QColor(0xD0, 0xD0, 0xD0));
    maler.drawRect(6, 4, 36, 24);
    maler.setBrush(QColor(0x30, 0x60, 0xA0));
    maler.drawRect(10, 8, 28, 16);
    maler.setBrush(QColor(0xA0, 0xA0, 0xA0));
    maler.drawRect(18, 28, 12, 4);
    maler.drawRect(10, 32, 28, 4);
}

void Leitung(QPainter& maler, bool ein)
{
    maler.setPen(QPen(ein ? QColor(0x20, 0xA0, 0x20) : QColor(0xC0, 0x20, 0x20), 4));
    if (ein) {
        maler.drawLine(2, 20, 46, 20);
        return;
    }
    // Off leaves a gap from x 18 to x 30, crossed by a slanted stroke from x 20 to x 28.
    maler.drawLine(2, 20, 18, 20);
    maler.drawLine(30, 20, 46, 20);
    maler.drawLine(20, 12, 28, 28);
}

void Terminal(QPainter& maler)
{
    maler.setBrush(QColor(0x60, 0x60, 0x60));
    maler.drawRoundedRect(4, 10, 40, 26, 4, 4);
    maler.setBrush(QColor(0xF0, 0xC0, 0x40));
    maler.drawRect(8, 14, 18, 8);
    maler.drawLine(34, 10, 40, 2);
}

void Klubabschlag(QPainter& maler)
{
    maler.setBrush(QColor(0xB0, 0x50, 0x30));
    const QPoint dach[] = {{4, 18}, {24, 4}, {44, 18}};
    maler.drawPolygon(dach, 3);
    maler.setBrush(QColor(0xE0, 0xD0, 0xB0));
    maler.drawRect(8, 18, 32, 18);
    maler.setBrush(QColor(0x60, 0x40, 0x20));
    maler.drawRect(20, 24, 8, 12);
}

void EigeneVerbindung(QPainter& maler)
{
    // The PC comes first because its outline needs the black pen from LesebildZeichnen; the green
    // pen set next would colour it too.
    Computer(maler);
    maler.setPen(QPen(QColor(0x20, 0xA0, 0x20), 3));
    maler.drawLine(42, 16, 47, 16);
}

} // namespace

QPixmap LesebildZeichnen(Lesebild bild)
{
    QPixmap pixmap(Breite, Höhe);
    // A new QPixmap has undefined content until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter maler(&pixmap);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(QPen(Qt::black, 1));
    switch (bild) {
    case Lesebild::Computer:
        Computer(maler);
        break;
    case Lesebild::Ein:
        Leitung(maler, true);
        break;
    case Lesebild::Aus:
        Leitung(maler, false);
        break;
    case Lesebild::Bediengerät:
        BediengerätZeichnen(maler, QRectF(14, 2, 20, 36));
        break;
    case Lesebild::Terminal:
        Terminal(maler);
        break;
    case Lesebild::Klubabschlag:
        Klubabschlag(maler);
        break;
    case Lesebild::EigeneVerbindung:
        EigeneVerbindung(maler);
        break;
    }
    return pixmap;
}

QLabel* Lesebildfeld(QWidget* eltern, const char* name, Lesebild bild)
{
    auto* feld = Steuerelement(new QLabel(eltern), name);
    feld->setPixmap(LesebildZeichnen(bild));
    return feld;
}
