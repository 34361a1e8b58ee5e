/*
 * Checks the arithmetic that places the controls of a window, without opening one. Berechnen gives
 * each control's rectangle in twips for a window size, and Einpassen widens and shifts these
 * rectangles for longer captions. InPixel turns them into pixels, and Kopfzeilen then adjusts the
 * heading rows of that pixel result. Expectations are either literal rectangles or the
 * minimum-size result plus a shift, so several tests rest on Berechnen(13855, 6500).
 */
#include "Echtzeitlayout.h"
#include "Drucker.h"
#include "QtDrucker.h"

#include <gtest/gtest.h>

TEST(Echtzeitlayout, places_the_controls_at_the_minimum_size)
{
    // Rectangles are x, y, width and height in twips. At this size frmFlugdaten and frmInfo share
    // their right edge: 60 + 13615 and 8200 + 5475 both give 13675.
    const auto g = Echtzeitlayout::Berechnen(13855, 6500);
    const struct
    {
        const char* name;
        QRect erwartet;
    } fälle[] = {
        {"frmInfo", {8200, 4160, 5475, 1365}},    {"cmdSchließen", {12280, 5565, 1335, 465}},
        {"chkDunkel", {10270, 5625, 1845, 255}},  {"cmdClubEsa", {8230, 5585, 1965, 465}},
        {"Frame_0", {60, 4160, 8095, 795}},       {"Frame_1", {60, 5000, 8095, 1035}},
        {"StatusBar", {60, 180, 7975, 255}},      {"Anzeige", {60, 480, 7975, 240}},
        {"Liste", {60, 180, 7975, 600}},          {"frmFlugdaten", {60, 90, 13615, 4025}},
        {"lstFlugdaten", {60, 420, 13495, 2435}}, {"lstLetzten", {60, 2855, 13495, 1095}},
        {"frmVereine", {60, 0, 13615, 1515}},     {"lstVereine", {60, 420, 13495, 1095}},
        {"lblAnkunft", {9300, 120, 1095, 255}},   {"cmdInfoOk", {}},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        // value() returns a default QRect for a name it does not hold, which is what the empty
        // entry of cmdInfoOk expects. A misspelt name in another row fails on its rectangle.
        EXPECT_EQ(g.value(QString::fromUtf8(f.name)), f.erwartet);
    }
    // Below the minimum the window grows to it first.
    EXPECT_EQ(Echtzeitlayout::Berechnen(9000, 3000), g);
}

TEST(Echtzeitlayout, widening_and_heightening_by_d_moves_and_stretches_by_d)
{
    constexpr int d = 1500;
    const auto klein = Echtzeitlayout::Berechnen(13855, 6500);
    const auto groß = Echtzeitlayout::Berechnen(13855 + d, 6500 + d);
    const auto verschoben = [](QRect r, int dx, int dy, int dw, int dh) {
        return QRect(r.x() + dx, r.y() + dy, r.width() + dw, r.height() + dh);
    };
    const struct
    {
        const char* name;
        // With d = 1500 lstFlugdaten takes the extra height (2435 becomes 3935) and lstLetzten
        // only moves down (2855 becomes 4355). The two lists still meet, as 420 + 3935 = 4355.
        int dx, dy, dw, dh;
    } fälle[] = {
        {"frmInfo", d, d, 0, 0},      {"cmdSchließen", d, d, 0, 0}, {"chkDunkel", d, d, 0, 0},
        {"cmdClubEsa", d, d, 0, 0},   {"Frame_0", 0, d, d, 0},      {"Frame_1", 0, d, d, 0},
        {"StatusBar", 0, 0, d, 0},    {"Liste", 0, 0, d, 0},        {"frmFlugdaten", 0, 0, d, d},
        {"lstFlugdaten", 0, 0, d, d}, {"lstLetzten", 0, d, d, 0},   {"frmVereine", 0, 0, d, 0},
        {"lstVereine", 0, 0, d, 0},   {"lblRang", 0, 0, 0, 0},      {"TaubenGesetzt", 0, 0, 0, 0},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        const QString name = QString::fromUtf8(f.name);
        EXPECT_EQ(groß.value(name), verschoben(klein.value(name), f.dx, f.dy, f.dw, f.dh));
    }
}

TEST(Echtzeitlayout, the_link_pictures_stand_in_the_heading_row_beyond_the_last_heading)
{
    // The list's right edge moves with the window: 13554 at the first width, 19699 at the second.
    // The pictures have to keep to it at both.
    for (int breite : {13855, 20000}) {
        SCOPED_TRACE(breite);
        const auto g = Echtzeitlayout::Berechnen(breite, 6500);
        const QRect liste = g.value(QStringLiteral("lstFlugdaten"));
        const QRect letzteÜberschrift = g.value(QStringLiteral("lblAnkunft"));
        // Starts invalid, so the first picture is not compared with a left neighbour.
        QRect vorige;
        for (const QString& bild : Echtzeitlayout::Bilder) {
            SCOPED_TRACE(bild.toStdString());
            const QRect platz = g.value(bild);
            // QRect::right() is left + width - 1. At the minimum width the heading ends at 9300 +
            // 1095 - 1 = 10394, so a picture may begin at 10395.
            EXPECT_GT(platz.left(), letzteÜberschrift.right());
            EXPECT_LT(platz.bottom(), liste.top());
            EXPECT_LE(platz.right(), liste.right());
            // Left to right; the link on and off share their place.
            if (bild == QStringLiteral("Aus")) {
                EXPECT_EQ(platz, g.value(QStringLiteral("Ein")));
            } else if (vorige.isValid()) {
                EXPECT_GT(platz.left(), vorige.right());
            }
            vorige = platz;
        }
        EXPECT_EQ(g.value(QStringLiteral("Terminal")).right(), liste.right());
    }
}

TEST(Echtzeitlayout, the_scale_follows_the_fonts_letters_and_never_falls_below_the_screens)
{
    QFont schmal;
    schmal.setPixelSize(4);
    QFont breit;
    breit.setPixelSize(40);
    QFont doppelt = breit;
    doppelt.setPixelSize(80);
    // A font too narrow for the design keeps 15 twips a pixel at 96 dpi, 12 at 120 dpi.
    EXPECT_DOUBLE_EQ(Echtzeitlayout::MaßstabFür(schmal, 96).pixelJeTwip, 1.0 / 15);
    // An inch has 1440 twips, hence 1440 / 96 = 15 and 1440 / 120 = 12 twips a pixel.
    EXPECT_DOUBLE_EQ(Echtzeitlayout::MaßstabFür(schmal, 120).pixelJeTwip, 1.0 / 12);
    const double einfach = Echtzeitlayout::MaßstabFür(breit, 96).pixelJeTwip;
    EXPECT_GT(einfach, 1.0 / 15);
    // Twice the letter size has to give about twice the scale; the tolerance allows for results
    // that are not exactly proportional.
    EXPECT_NEAR(Echtzeitlayout::MaßstabFür(doppelt, 96).pixelJeTwip / einfach, 2, 0.05);

    const Echtzeitlayout::Maßstab maßstab{1.0 / 12};
    // 13855 / 12 = 1154.58 rounds to 1155, and 1155 * 12 = 13860. The way there and back is
    // therefore not exact, here 5 twips more.
    EXPECT_EQ(maßstab.Pixel(13855), 1155);
    EXPECT_EQ(maßstab.Twips(1155), 13860);
    // Places that adjoin in twips adjoin in pixels.
    const QRect links = maßstab.Pixel(QRect(60, 90, 1435, 255));
    // The shared edge lies at 60 + 1435 = 1495 twips, or 124.58 pixels, which rounds to 125. The
    // left rectangle's last column is then 124 and the right one starts at 125.
    const QRect rechts = maßstab.Pixel(QRect(1495, 90, 500, 255));
    EXPECT_EQ(links.right() + 1, rechts.left());
}

namespace {

// Expected change of one control in twips. Top and height have no field because ExpectEingepasst
// demands that they stay as they were.
struct Verschiebung
{
    const char* name;
    int dx, dw;
};

// The places of the minimum size fitted to `bedarf`, compared with the design's.
void ExpectEingepasst(const QHash<QString, int>& bedarf, int abstand,
                      std::initializer_list<Verschiebung> fälle)
{
    const auto vorher = Echtzeitlayout::Berechnen(13855, 6500);
    // A copy, because Einpassen changes the rectangles in place and the comparison still needs the
    // old ones.
    auto plätze = vorher;
    Echtzeitlayout::Einpassen(plätze, bedarf, abstand);
    for (const Verschiebung& f : fälle) {
        SCOPED_TRACE(f.name);
        const QRect r = vorher.value(QString::fromUtf8(f.name));
        EXPECT_EQ(plätze.value(QString::fromUtf8(f.name)),
                  QRect(r.x() + f.dx, r.y(), r.width() + f.dw, r.height()));
    }
}

} // namespace

// Each need is given as the design width plus the growth. At the right edge the growths add up
// towards the left: cmdSchließen moves by its own 40, chkDunkel by 40 + 200 = 240, and cmdClubEsa
// by the same 240 without growing.
TEST(Echtzeitlayout, a_caption_that_needs_more_room_moves_what_stands_after_it)
{
    ExpectEingepasst({{QStringLiteral("Label_0"), 1425 + 100},
                      {QStringLiteral("TaubenGesetzt"), 100},
                      {QStringLiteral("lblTaube"), 1995 + 30},
                      {QStringLiteral("chkDunkel"), 1845 + 200},
                      {QStringLiteral("cmdSchließen"), 1335 + 40}},
                     0,
                     {
                         // The label grows, its counter and all after it follow; a width wide
                         // enough stays.
                         {"Label_0", 0, 100},
                         {"GesamtZüchter", 100, 0},
                         {"Label_1", 100, 0},
                         {"TaubenGesetzt", 100, 0},
                         {"TaubenKonstatiert", 100, 0},
                         {"lblRang", 0, 0},
                         {"lblTaube", 0, 30},
                         {"lblAnkunft", 30, 0},
                         {"Label1", 0, 0},
                         {"Label5", 0, 0},
                         // The row at the right edge grows leftwards.
                         {"cmdSchließen", -40, 40},
                         {"chkDunkel", -240, 200},
                         {"cmdClubEsa", -240, 0},
                         {"frmInfo", 0, 0},
                         {"Liste", 0, 0},
                     });
}

// The next label starts no earlier than the number's end plus the distance: 1500 + 375 + 60 =
// 1935, which is 195 beyond 1740. With a number 100 wide the sum is 1660, still left of 1740, so
// nothing moves.
TEST(Echtzeitlayout, a_counters_number_keeps_the_next_label_at_a_distance)
{
    // The fanciers' counter (1500, 375 wide) overlaps the next label (1740) in the design: a
    // number that fills it moves that label and all after it.
    ExpectEingepasst({{QStringLiteral("GesamtZüchter"), 375}, {QStringLiteral("Label_1"), 900}}, 60,
                     {
                         {"Label_0", 0, 0},
                         {"GesamtZüchter", 0, 0},
                         {"Label_1", 1500 + 375 + 60 - 1740, 0},
                         {"TaubenGesetzt", 195, 0},
                         {"TaubenKonstatiert", 195, 0},
                     });
    // A short number leaves everything where the design has it.
    ExpectEingepasst({{QStringLiteral("GesamtZüchter"), 100}}, 60,
                     {{"GesamtZüchter", 0, 0}, {"Label_1", 0, 0}, {"TaubenKonstatiert", 0, 0}});
}

TEST(Echtzeitlayout, the_column_headings_follow_the_characters_of_the_list_below_them)
{
    // The design's list font gives the design's 15 twips a pixel at 96 dpi; a font twice as
    // large twice as many pixels.
    const auto spalten = [](double punkte) {
        return Echtzeitlayout::SpaltenmaßstabFür(Schriftart(Festbreitschrift, punkte, true))
            .pixelJeTwip;
    };
    EXPECT_NEAR(spalten(15.75) * 15, 1, 0.01);
    EXPECT_NEAR(spalten(31.5) / spalten(15.75), 2, 0.02);

    // Three different scales show which one each control uses. The width of lblTaube is 1995 / 15
    // = 133, by the second scale, while the left edge of lstFlugdaten is 60 / 12 = 5, by the
    // first. Label3 takes its horizontal places from the third.
    const auto pixel = Echtzeitlayout::InPixel(Echtzeitlayout::Berechnen(13855, 6500), {1.0 / 12},
                                               {1.0 / 15}, {1.0 / 20});
    const struct
    {
        const char* name;
        QRect erwartet;
    } fälle[] = {
        // Left edge and width by the list's characters, top and height by the window's scale.
        {"lblTaube", {370, 10, 133, 21}},
        {"Label3", {240, 10, 79, 21}},
        {"lstFlugdaten", {5, 35, 1125, 203}},
        {"chkDunkel", {856, 469, 154, 21}},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(pixel.value(QString::fromUtf8(f.name)), f.erwartet);
    }
}

// The lists start at 420 / 15 = 28 pixels. A title down to 16 leaves 28 - 16 = 12, so a heading 17
// high shrinks to 12. A picture of 23 by 19 keeps its proportions: 23 * 12 / 19 = 14.5, of which
// 14 are left. A title down to 9 leaves 19, and the 2 spare pixels are halved, which puts
// lblAnkunft at 10.
TEST(Echtzeitlayout, the_heading_rows_keep_below_a_frames_title_and_above_the_list)
{
    const Echtzeitlayout::Maßstab fünfzehn{1.0 / 15};
    const auto entwurf = Echtzeitlayout::InPixel(Echtzeitlayout::Berechnen(13855, 6500), fünfzehn,
                                                 fünfzehn, fünfzehn);
    const struct
    {
        const char* name;
        int flugdatenOben, vereineOben;
        QRect erwartet;
    } fälle[] = {
        // Room enough above: the design's places.
        {"lblRang", 5, 5, {8, 8, 45, 17}},
        {"Computer", 5, 5, {800, 8, 23, 19}},
        // A lower title: down to it, as low as the band to the list (28) is.
        {"lblRang", 16, 5, {8, 16, 45, 12}},
        {"Computer", 16, 5, {800, 16, 14, 12}},
        {"Label1", 5, 16, {12, 16, 37, 12}},
        // A band higher than the heading: centred in it.
        {"Label1", 5, 10, {12, 10, 37, 17}},
        {"lblAnkunft", 9, 5, {620, 10, 73, 17}},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        // Kopfzeilen changes the places in place, so each case starts from a fresh copy of the
        // design.
        auto plätze = entwurf;
        Echtzeitlayout::Kopfzeilen(plätze, f.flugdatenOben, f.vereineOben);
        EXPECT_EQ(plätze.value(QString::fromUtf8(f.name)), f.erwartet);
        EXPECT_EQ(plätze.value(QStringLiteral("lstFlugdaten")),
                  entwurf.value(QStringLiteral("lstFlugdaten")));
    }
}
