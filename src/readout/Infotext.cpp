/*
 * Breaks a plain text into lines and paints them in the largest type that fits the label. Setzen
 * walks the point sizes downward and has Umbrechen lay the text out at each until it reports a
 * fit. Painting and both getters run this search anew, so no stored layout can go stale.
 * KnopfzeileSetzen has to come first: with its two values still 0, a line gets no width at all.
 */
#include "Infotext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

namespace {

// The text's lines in `schrift` inside `fläche`, the room beside the button row (from
// `knopfzeileOben` down only `knopfzeileBreite` wide) left free, and whether they fit.
struct Umbruch
{
    QList<Infotext::Zeile> zeilen;
    bool passt = true;
};
Umbruch Umbrechen(const QString& text, const QFont& schrift, const QSizeF& fläche,
                  qreal knopfzeileOben, qreal knopfzeileBreite)
{
    QTextOption umbruch;
    umbruch.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // At a height of 16 with the row at 50, the line at y = 32 keeps the full width (it ends at
    // 48), the next at y = 48 gets the narrow one (64).
    const qreal zeilenhöhe = QFontMetricsF(schrift).height();
    Umbruch ergebnis;
    qreal y = 0;
    for (const QString& absatz : text.split(QLatin1Char('\n'))) {
        QTextLayout satz(absatz, schrift);
        satz.setTextOption(umbruch);
        satz.beginLayout();
        for (QTextLine zeile = satz.createLine(); zeile.isValid(); zeile = satz.createLine()) {
            // A line that would reach down into the button row ends before its buttons.
            const qreal breite =
                y + zeilenhöhe > knopfzeileOben ? knopfzeileBreite : fläche.width();
            // Qt gets no negative width, but the fit is judged by the unclamped one: negative room
            // counts as not fitting.
            zeile.setLineWidth(std::max<qreal>(breite, 0));
            ergebnis.passt = ergebnis.passt && zeile.naturalTextWidth() <= breite;
            // The blanks a line breaks after stay at its end, unseen.
            QString inhalt = absatz.mid(zeile.textStart(), zeile.textLength());
            while (!inhalt.isEmpty() && inhalt.back().isSpace())
                inhalt.chop(1);
            ergebnis.zeilen.append(
                {inhalt, QRectF(0, y, zeile.naturalTextWidth(), zeile.height())});
            y += zeile.height();
        }
        satz.endLayout();
    }
    ergebnis.passt = ergebnis.passt && y <= fläche.height();
    return ergebnis;
}

} // namespace

Infotext::Infotext(QWidget* eltern) : QLabel(eltern)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void Infotext::KnopfzeileSetzen(int oben, int breite)
{
    m_knopfzeileOben = oben;
    m_knopfzeileBreite = breite;
    update();
}

Infotext::Satz Infotext::Setzen() const
{
    QFont schrift = font();
    for (double punkte = font().pointSizeF();; punkte -= 0.5) {
        schrift.setPointSizeF(punkte);
        Umbruch umbruch = Umbrechen(text(), schrift, size(), m_knopfzeileOben, m_knopfzeileBreite);
        // From 8.25 points the last try is 6.25, since 5.75 lies below the limit; a font already
        // smaller is tried once and kept.
        if (umbruch.passt || punkte - 0.5 < KleinstePunkte)
            return {schrift, std::move(umbruch.zeilen)};
    }
}

QFont Infotext::Schrift() const
{
    return Setzen().schrift;
}

QList<Infotext::Zeile> Infotext::Zeilen() const
{
    return Setzen().zeilen;
}

void Infotext::paintEvent(QPaintEvent*)
{
    if (text().isEmpty())
        return;
    const Satz satz = Setzen();
    QPainter maler(this);
    maler.setFont(satz.schrift);
    for (const Zeile& zeile : satz.zeilen) {
        // The full width will do, as the flags ask for no further wrapping of a line already
        // broken.
        const QRect platz(0, qRound(zeile.platz.top()), width(), qCeil(zeile.platz.height()));
        style()->drawItemText(&maler, platz, Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(),
                              zeile.text, foregroundRole());
    }
}
