#include "Echtzeitlayout.h"

#include <gtest/gtest.h>

TEST(Echtzeitlayout, places_the_controls_at_the_minimum_size)
{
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
