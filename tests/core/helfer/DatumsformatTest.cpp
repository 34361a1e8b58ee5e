/*
 * Checks the conversion of date values to text through masks, and the short month names. The
 * parameterised fixture runs one body over a table of mask, value and expected text, with two
 * fixed dates feeding the table. Two plain tests add the invalid value and the twelve month names.
 */
#include "Datumsformat.h"

#include <gtest/gtest.h>

namespace {

struct MaskenFall
{
    const char* name;
    QDateTime wert;
    const char16_t* maske;
    const char16_t* text;
};

class DatumFormatierenFall : public ::testing::TestWithParam<MaskenFall>
{
};

TEST_P(DatumFormatierenFall, writes_the_mask_with_the_old_platforms_german_names)
{
    const auto& f = GetParam();
    EXPECT_EQ(DatumFormatieren(f.wert, f.maske), QString::fromUtf16(f.text));
}

// Day, month, hour, minute and second are all below ten here, so a padded and an unpadded mask
// part give different texts: "dd" gives 05, "d" gives 5.
const QDateTime märz(QDate(2024, 3, 5), QTime(7, 4, 9));
const QDateTime dezember(QDate(2009, 12, 31), QTime(23, 59, 58));

// The same "mm" is the month after a day and the minute after an hour: "hh:mm:ss" must give 04 in
// the middle, where the month would give 03. The name of each case becomes part of the test name,
// so it must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fälle, DatumFormatierenFall,
    ::testing::Values(MaskenFall{"listendatum_maerz", märz, u"dd. mmm'yy ", u"05. Mrz'24 "},
                      MaskenFall{"listendatum_dezember", dezember, u"dd. mmm'yy ", u"31. Dez'09 "},
                      MaskenFall{"uhrzeit_mit_n", märz, u"hh:nn   ", u"07:04   "},
                      MaskenFall{"mm_nach_stunde_ist_minute", märz, u"hh:mm:ss", u"07:04:09"},
                      MaskenFall{"ankunft", dezember, u" dd.mm hh:nn:ss  ", u" 31.12 23:59:58  "},
                      MaskenFall{"einstellig", märz, u"d.m.yyyy h:n:s", u"5.3.2024 7:4:9"},
                      MaskenFall{"lange_namen", märz, u"dddd, d. mmmm yyyy",
                                 u"Dienstag, 5. März 2024"},
                      MaskenFall{"tageskuerzel", dezember, u"ddd", u"Do"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Datumsformat, an_invalid_value_gives_the_empty_text)
{
    EXPECT_EQ(DatumFormatieren(QDateTime(), u"dd.mm.yyyy"), QString());
}

TEST(Datumsformat, every_month_has_its_three_letter_name_without_a_dot)
{
    QStringList namen;
    for (int monat = 1; monat <= 12; ++monat)
        namen << Monatskürzel(monat);
    EXPECT_EQ(namen.join(u' '), QStringLiteral("Jan Feb Mrz Apr Mai Jun Jul Aug Sep Okt Nov Dez"));
}

} // namespace
