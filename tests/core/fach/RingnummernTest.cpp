/*
 * Checks two text layouts for rings: RingnummerText builds one from five fields of a row, and
 * NummerMaske spreads a single code over a fixed pattern. The rows come from Testzeile, so no
 * database is needed.
 */
#include "Ringnummern.h"
#include "Testzeile.h"

#include <gtest/gtest.h>

namespace {

struct RingFall
{
    const char* name;
    // QVariant lets a case pass a number, a text or null: the text "0815" has to come out as
    // 00815, as a number would.
    QVariant land, verband, jahrgang, lfdNr, geschlecht;
    QString erwartet;
};

class RingnummerTextFall : public ::testing::TestWithParam<RingFall>
{
};

TEST_P(RingnummerTextFall, lays_out_the_ring_by_federation_and_country)
{
    const auto& f = GetParam();
    const Testzeile taube{{"Land", f.land},
                          {"Verband", f.verband},
                          {"Jahrgang", f.jahrgang},
                          {"LfdNr", f.lfdNr},
                          {"Geschlecht", f.geschlecht}};

    EXPECT_EQ(RingnummerText(taube), f.erwartet);
}

// For country D, blanks around it ignored, the federation gets five digits; for others it gets an
// A and four. The running number is right-aligned to four places and is not cut when longer. With
// federation 0 the country takes its place, and the running number gets nine places. A null field
// empties the whole text, but an empty Geschlecht does not.
INSTANTIATE_TEST_SUITE_P(
    Fälle, RingnummerTextFall,
    ::testing::Values(RingFall{"deutsch", "D", 6013, 21, 123, "w", "06013 21  123w"},
                      RingFall{"deutsch_mit_blanks", " D ", 6013, 21, 123, "", "06013 21  123"},
                      RingFall{"deutsch_als_text", "D", "0815", "07", "9", "", "00815 07    9"},
                      RingFall{"ohne_verband", "NL", 0, 5, 1234567, "", "NL05  1234567"},
                      RingFall{"ohne_verband_langes_land", "NLD", 0, 5, 12, "w",
                               "NLD05" + QString(7, QLatin1Char(' ')) + "12w"},
                      RingFall{"ohne_verband_leeres_land", "", 0, 21, 7, "",
                               "  21" + QString(8, QLatin1Char(' ')) + "7"},
                      RingFall{"ausland", "B", 123, 21, 45, "", "A0123 21   45"},
                      RingFall{"kleines_d_ist_ausland", "d", 1, 21, 45, "", "A0001 21   45"},
                      RingFall{"lange_lfdnr_bleibt_ganz", "D", 6013, 21, 123456, "w",
                               "06013 21 123456w"},
                      RingFall{"geschlecht_null", "D", 6013, 21, 123, QVariant(), ""},
                      RingFall{"verband_null", "D", QVariant(), 21, 123, "w", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RingnummerText, a_row_without_a_ring_field_gives_the_empty_text)
{
    // Geschlecht is left out of the row, which ends like a null field.
    const Testzeile taube{{"Land", "D"}, {"Verband", 6013}, {"Jahrgang", 21}, {"LfdNr", 1}};

    EXPECT_EQ(RingnummerText(taube), QString());
}

struct MaskeFall
{
    QVariant code;
    int breite;
    QString erwartet;
};

TEST(NummerMaske, lays_out_ring_codes)
{
    // The width is a minimum and pads on the left: 13 characters get two blanks at width 15, while
    // 14 characters stay whole at width 4. A short code such as "AB" is filled on the right to the
    // length of the pattern.
    const MaskeFall fälle[] = {
        {"0491234567890", 0, "123/45 67.890"},
        {"0491234567890", 15, "  123/45 67.890"},
        {"049ABCDE", 0, "049/AB CD.E  "},
        {"DV012345678901", 0, "DV0 1234567890"},
        {"1234567890123", 0, "123 4567890123"},
        {"AB", 0, "AB" + QString(12, QLatin1Char(' '))},
        {"", 5, "     "},
        {QVariant(), 3, "   "},
        {"", 0, ""},
        {"1234567890123", 4, "123 4567890123"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.code.toString().toStdString());
        EXPECT_EQ(NummerMaske(f.code, f.breite), f.erwartet);
    }
}

} // namespace
