/*
 * Keeps one page text and paints it line by line in a fixed-pitch font, repainting whenever the
 * text is replaced.
 */
#include "Vorschaublatt.h"

#include "QtDrucker.h"

#include <QPainter>

Vorschaublatt::Vorschaublatt(QWidget* parent) : QWidget(parent)
{
    setFont(Schriftart(Festbreitschrift, 9, false));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
}

void Vorschaublatt::TextSetzen(const QString& text)
{
    m_text = text;
    update();
}

void Vorschaublatt::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.setPen(palette().color(QPalette::Text));
    const QFontMetricsF maße(font(), this);
    const double einzug = logicalDpiX() * 2 / 25.4; // about 2 mm
    // drawText takes the baseline, so the first line starts one ascent below the top edge. A line
    // is skipped only when its top, y minus the ascent, lies below the sheet.
    double y = maße.ascent();
    for (const QString& zeile : Druckzeilen(m_text)) {
        if (y - maße.ascent() > height())
            break;
        maler.drawText(QPointF(einzug, y), zeile);
        y += maße.lineSpacing();
    }
}
