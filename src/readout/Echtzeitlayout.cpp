/*
 * Turns a window size into the places of its controls. Berechnen gives them in twips, InPixel
 * converts them with the scales from MaßstabFür and SpaltenmaßstabFür, and Kopfzeilen and
 * Einpassen then correct the pixel places in the same hash. Those two may run in either order: one
 * changes heights, tops and picture widths, the other only the horizontal places of rows without
 * pictures. Everything is keyed by object name, so a name must be spelt alike in the lists, in
 * Berechnen and in the window.
 */
#include "Echtzeitlayout.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace Echtzeitlayout {

namespace {

// The mean letter width of the design's window font and the width of a character of its list
// font, in twips.
constexpr double Entwurfsbuchstabe = 90;
constexpr double Entwurfszeichen = 189;

// The link pictures: 48 by 40 like their drawings, scaled to the heading row above the
// ranking list (120 to 405 in the frame).
constexpr int BildOben = 120;
constexpr int BildHöhe = 285;
// Multiplied before dividing, since 48 / 40 alone would be 1 in integers: 285 * 48 / 40 = 342.
constexpr int BildBreite = BildHöhe * 48 / 40;
constexpr int BildAbstand = 60;

const QList<QStringList>& ReihenVonLinks()
{
    static const QList<QStringList> reihen{
        {QStringLiteral("Label_0"), QStringLiteral("GesamtZüchter"), QStringLiteral("Label_1"),
         QStringLiteral("TaubenGesetzt"), QStringLiteral("Label_2"),
         QStringLiteral("TaubenKonstatiert")},
        Ranglistenköpfe,
        Vereinsköpfe,
    };
    return reihen;
}

const QStringList& ReiheVonRechts()
{
    static const QStringList reihe{QStringLiteral("cmdClubEsa"), QStringLiteral("chkDunkel"),
                                   QStringLiteral("cmdSchließen")};
    return reihe;
}

} // namespace

QHash<QString, QRect> Berechnen(int breite, int höhe)
{
    // A smaller size is laid out as the minimum, which keeps the differences below positive: at a
    // height of 6500 the ranking list still gets 6500 - 2475 - 1590 = 2435 twips.
    const int w = std::max(breite, MindestBreite);
    const int h = std::max(höhe, MindestHöhe);
    QHash<QString, QRect> g;
    const auto setzen = [&g](const QString& name, int links, int oben, int b, int hoch) {
        g.insert(name, QRect(links, oben, b, hoch));
    };
    // The controls that the pass leaves at their design place.
    setzen("lblRang", 120, 120, 675, 255);
    setzen("lblZuechter", 1290, 120, 2175, 255);
    setzen("lblTaube", 5550, 120, 1995, 255);
    setzen("lblAnkunft", 9300, 120, 1095, 255);
    setzen("Label1", 180, 120, 555, 255);
    setzen("Label2", 1230, 120, 915, 255);
    setzen("Label3", 4800, 120, 1575, 255);
    setzen("Label4", 7260, 120, 1755, 315);
    setzen("Label5", 9780, 120, 1815, 255);
    setzen("Label_0", 60, 750, 1425, 240);
    setzen("GesamtZüchter", 1500, 750, 375, 195);
    setzen("Label_1", 1740, 750, 1440, 240);
    setzen("TaubenGesetzt", 3180, 750, 525, 195);
    setzen("Label_2", 3810, 750, 1710, 240);
    setzen("TaubenKonstatiert", 5550, 750, 495, 195);
    // Steps 3 to 25.
    const int infoOben = h - 2340;
    setzen("frmInfo", w - 5655, infoOben, 5475, 1365);
    const int schließenOben = infoOben + 1365 + 40;
    const int schließenLinks = w - 1575;
    setzen("cmdSchließen", schließenLinks, schließenOben, 1335, 465);
    setzen("Frame_1", 60, h - 1500, w - 5760, 1035);
    setzen("Frame_0", 60, h - 2340, w - 5760, 795);
    const int flugdatenBreite = w - 240;
    const int flugdatenHöhe = h - 2475;
    setzen("frmFlugdaten", 60, 90, flugdatenBreite, flugdatenHöhe);
    // The 1590 twips are the 420 above the list, the 1095 of `lstLetzten` directly below it and 75
    // left free at the frame's bottom.
    const int rangHöhe = flugdatenHöhe - 1590;
    setzen("lstFlugdaten", 60, 420, flugdatenBreite - 120, rangHöhe);
    setzen("lstLetzten", 60, 420 + rangHöhe, flugdatenBreite - 120, 1095);
    setzen("frmVereine", 60, 0, w - 240, 1515);
    setzen("lstVereine", 60, 420, w - 360, 1095);
    setzen("Anzeige", 60, 480, w - 5880, 240);
    setzen("StatusBar", 60, 180, w - 5880, 255);
    setzen("Liste", 60, 180, w - 5880, 600);
    const int dunkelOben = schließenOben + 60;
    const int dunkelLinks = schließenLinks - 2010;
    setzen("chkDunkel", dunkelLinks, dunkelOben, 1845, 255);
    setzen("cmdClubEsa", dunkelLinks - 2040, dunkelOben - 40, 1965, 465);
    // The link pictures end where the ranking list ends; the on and off pictures share a place.
    int bildLinks = flugdatenBreite - 60 - 4 * BildBreite - 3 * BildAbstand;
    for (const QString& bild : Bilder) {
        setzen(bild, bildLinks, BildOben, BildBreite, BildHöhe);
        // "Ein" doesn't advance the position, so the next name lands on the same place; this needs
        // "Aus" to follow it directly in `Bilder`. Five names thus fill the four places reckoned
        // above.
        if (bild != QStringLiteral("Ein"))
            bildLinks += BildBreite + BildAbstand;
    }
    return g;
}

int Maßstab::Pixel(int twips) const
{
    return static_cast<int>(std::lround(twips * pixelJeTwip));
}

QRect Maßstab::Pixel(const QRect& twips) const
{
    // The far edges are rounded from the sum in twips and the size is the difference: at 1/15, two
    // controls at 0 and 20 twips, each 20 wide, become 1 and 2 pixels wide and still meet at pixel
    // 1.
    const int links = Pixel(twips.x());
    const int oben = Pixel(twips.y());
    return QRect(links, oben, Pixel(twips.x() + twips.width()) - links,
                 Pixel(twips.y() + twips.height()) - oben);
}

int Maßstab::Twips(int pixel) const
{
    return static_cast<int>(std::lround(pixel / pixelJeTwip));
}

Maßstab MaßstabFür(const QFont& schrift, double dpi)
{
    static const QString buchstaben =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const double buchstabenbreite =
        QFontMetricsF(schrift).horizontalAdvance(buchstaben) / buchstaben.size();
    // At 96 dpi the screen gives 1/15; a font with letters 7 pixels wide on average gives 7/90 and
    // wins, so that a button of 1335 twips gets 104 pixels instead of 89.
    return {std::max(dpi / 1440, buchstabenbreite / Entwurfsbuchstabe)};
}

Maßstab SpaltenmaßstabFür(const QFont& liste)
{
    // In a fixed-pitch font any character would do. Unlike the window's scale, this one has no
    // lower bound from the screen, because the headings must follow the list's characters even
    // when these are small.
    return {QFontMetricsF(liste).horizontalAdvance(QLatin1Char('0')) / Entwurfszeichen};
}

QHash<QString, QRect> InPixel(const QHash<QString, QRect>& twips, const Maßstab& fenster,
                              const Maßstab& rangliste, const Maßstab& vereinsliste)
{
    QHash<QString, QRect> pixel;
    for (auto platz = twips.cbegin(); platz != twips.cend(); ++platz) {
        QRect r = fenster.Pixel(platz.value());
        const bool rangkopf = Ranglistenköpfe.contains(platz.key());
        if (rangkopf || Vereinsköpfe.contains(platz.key())) {
            const QRect spalte = (rangkopf ? rangliste : vereinsliste).Pixel(platz.value());
            // setLeft leaves the right edge where it was and so changes the width; the width has
            // to be set after it. Top and height stay at the window's scale.
            r.setLeft(spalte.left());
            r.setWidth(spalte.width());
        }
        pixel.insert(platz.key(), r);
    }
    return pixel;
}

void Kopfzeilen(QHash<QString, QRect>& plätze, int flugdatenOben, int vereineOben)
{
    const struct
    {
        QStringList köpfe;
        QString liste;
        int oben;
    } zeilen[] = {
        {Ranglistenköpfe + Bilder, QStringLiteral("lstFlugdaten"), flugdatenOben},
        {Vereinsköpfe, QStringLiteral("lstVereine"), vereineOben},
    };
    for (const auto& zeile : zeilen) {
        // The height between the contents' top and the list. The heading and its list must be
        // places within the same frame for this difference to mean anything.
        const int band = plätze.value(zeile.liste).top() - zeile.oben;
        for (const QString& name : zeile.köpfe) {
            QRect& platz = plätze[name];
            if (platz.top() >= zeile.oben)
                continue;
            const int höhe = std::min(platz.height(), band);
            // Uses the old height, so it must come before setHeight: a picture of 23 by 19 in a
            // band of 16 becomes 23 * 16 / 19 = 19 wide. The height must not be 0 here.
            if (Bilder.contains(name)) // a picture keeps its proportions
                platz.setWidth(platz.width() * höhe / platz.height());
            platz.moveTop(zeile.oben + (band - höhe) / 2);
            platz.setHeight(höhe);
        }
    }
}

void Einpassen(QHash<QString, QRect>& plätze, const QHash<QString, int>& bedarf, int abstand)
{
    for (const QStringList& reihe : ReihenVonLinks()) {
        // What the row has gained so far; each later control is moved by it before its own place
        // is checked.
        int verschoben = 0;
        std::optional<int> belegt; // where the text before ends, with the distance
        for (const QString& name : reihe) {
            QRect& platz = plätze[name];
            platz.translate(verschoben, 0);
            // Compares with the end of the text before, not of its box, as boxes overlap by
            // design: `GesamtZüchter` reaches 1875 twips, while `Label_1` starts at 1740. With a
            // text of 48 pixels from 0 and a distance of 4, a control at 50 moves to 52 and the
            // rest of the row follows by 2.
            if (belegt && platz.left() < *belegt) {
                verschoben += *belegt - platz.left();
                platz.moveLeft(*belegt);
            }
            const int text = bedarf.value(name);
            const int breite = std::max(platz.width(), text);
            verschoben += breite - platz.width();
            platz.setWidth(breite);
            // A control without text sets no limit for the next one.
            belegt = text > 0 ? std::optional(platz.left() + text + abstand) : std::nullopt;
        }
    }
    int verschoben = 0;
    // Walked from the right, so that each control's growth moves only those to its left.
    for (auto name = ReiheVonRechts().crbegin(); name != ReiheVonRechts().crend(); ++name) {
        QRect& platz = plätze[*name];
        platz.translate(-verschoben, 0);
        const int breite = std::max(platz.width(), bedarf.value(*name));
        verschoben += breite - platz.width();
        // QRect's right() is the last pixel inside, hence the + 1. The right edge stays: 80 pixels
        // from 100 end at 179, and a need of 90 moves the left edge to 90.
        platz.setLeft(platz.right() + 1 - breite);
    }
}

} // namespace Echtzeitlayout
