/*
 * Checks the fixed-width text that strBenennungen builds from a row's bit mask and action number,
 * one table row per case.
 */
#include "Benennungen.h"
#include "Testzeile.h"

#include <gtest/gtest.h>

namespace {

QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

struct BenennungsFall
{
    QVariant benennungen;
    QVariant aktion;
    QString trenner;
    QString erwartet;
};

TEST(strBenennungen, letters_stand_under_their_headings)
{
    // Bits 1, 2, 4 give V, W, P, then 8 to 64 give A to D, while M is 128 despite standing fourth.
    // 129 is 128 + 1, so V and M, with blanks holding the other places.
    const BenennungsFall fälle[] = {
        {129, 0, " ", "V" + Blanks(4) + " M " + Blanks(7)},
        {0, 5, "", Blanks(10) + " 05"},
        {0, 0, " ", Blanks(15)},
        {0, 0, "", Blanks(10)},
        {QVariant(), QVariant(), " ", Blanks(15)},
        {255, 0, " ", "V W P M A B C D"},
        {255, 12, "", "VWP M ABCD 12"},
        {8 | 64, 0, "", Blanks(6) + "A  D"},
        {2 | 4, 123, " ", "  W P" + Blanks(10) + " 123"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.benennungen.toString().toStdString() + " / " + f.trenner.toStdString());
        const Testzeile zeile{{"Benennungen", f.benennungen}, {"AktionSK", f.aktion}};
        EXPECT_EQ(strBenennungen(zeile, f.trenner), f.erwartet);
    }
}

} // namespace
