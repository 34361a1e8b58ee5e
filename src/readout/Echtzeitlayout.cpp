#include "Echtzeitlayout.h"

#include <algorithm>

namespace Echtzeitlayout {

QHash<QString, QRect> Berechnen(int breite, int höhe)
{
    const int w = std::max(breite, MindestBreite);
    const int h = std::max(höhe, MindestHöhe);
    QHash<QString, QRect> g;
    const auto setzen = [&g](const char* name, int links, int oben, int b, int hoch) {
        g.insert(QString::fromUtf8(name), QRect(links, oben, b, hoch));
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
    setzen("lblGeräteInfo", 60, 180, 5355, 1065);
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
    return g;
}

} // namespace Echtzeitlayout
