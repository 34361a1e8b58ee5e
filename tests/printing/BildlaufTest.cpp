#include "Bildlauf.h"

#include <gtest/gtest.h>

namespace {

struct Fall
{
    const char* name;
    double ausdehnung; // sheet + 6 mm
    double sichtbar;
    Bildlaufachse vorher;
    Bildlaufachse nachher;
    Bildlaufleiste leiste;
};

TEST(Bildlauf, BildlaufAnpassen_sets_bar_and_edges_for_sheet_and_viewport)
{
    const Fall fälle[] = {
        // A sheet wider than the view, at the left edge: bar 0..46, steps 8 and 160.
        {"wider sheet", 206, 160, {0, 160}, {0, 160}, {46, 160, 8, 0, true}},
        // A sheet that fits: no bar, shown from 0.
        {"sheet fits", 216, 300, {0, 300}, {0, 216}, {0, 216, 10, 0, false}},
        // Scrolled to the right, then the window grows past the sheet's end: the view moves
        // back so that the sheet's right margin meets the viewport's right edge.
        {"grown while scrolled", 216, 190, {40, 230}, {26, 216}, {26, 190, 9, 26, true}},
        // Scrolled and still inside the sheet: nothing moves.
        {"scrolled inside", 303, 120, {100, 220}, {100, 220}, {183, 120, 6, 100, true}},
        // Halves round to the even number: 209.6 -> 210, 210 - 150.5 = 59.5 -> 60.
        {"halves to even", 209.6, 150.5, {80, 231}, {60, 210}, {60, 150, 7, 60, true}},
        // 209 - 150.5 = 58.5 -> 58.
        {"halves to even down", 209, 150.5, {80, 231}, {58, 209}, {58, 151, 7, 58, true}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Bildlaufachse achse = fall.vorher;
        const Bildlaufleiste leiste = BildlaufAnpassen(achse, fall.ausdehnung, fall.sichtbar);
        EXPECT_EQ(achse.anfang, fall.nachher.anfang);
        EXPECT_EQ(achse.ende, fall.nachher.ende);
        EXPECT_EQ(leiste.maximum, fall.leiste.maximum);
        EXPECT_EQ(leiste.großerSchritt, fall.leiste.großerSchritt);
        EXPECT_EQ(leiste.kleinerSchritt, fall.leiste.kleinerSchritt);
        EXPECT_EQ(leiste.position, fall.leiste.position);
        EXPECT_EQ(leiste.sichtbar, fall.leiste.sichtbar);
    }
}

TEST(Bildlauf, the_far_edge_is_the_start_plus_the_visible_size_rounded_half_to_even)
{
    struct Randfall
    {
        qint32 anfang;
        double sichtbar;
        qint32 ende;
    };
    const Randfall fälle[] = {{0, 160.0, 160}, {10, 150.5, 160}, {11, 150.5, 162}, {0, 99.4, 99}};
    for (const Randfall& fall : fälle) {
        Bildlaufachse achse{fall.anfang, 0};
        EndeSetzen(achse, fall.sichtbar);
        EXPECT_EQ(achse.ende, fall.ende) << fall.anfang << " + " << fall.sichtbar;
        EXPECT_EQ(achse.anfang, fall.anfang);
    }
}

} // namespace
