/*
 * Checks the text helpers of the search: Taubenzeile() lays out a pigeon as a line of columns,
 * Suchzahl() turns a text into a number or nothing, and Züchtertext() regroups the number in a
 * fancier's line. No database is needed, as Testzeile supplies a row with named fields.
 */
#include "Suchabfragen.h"
#include "Testzeile.h"

#include <gtest/gtest.h>

namespace {

using namespace Suchabfragen;

TEST(Suchabfragen, a_pigeon_line_keeps_the_running_number_in_its_columns)
{
    struct Fall
    {
        const char* name;
        Testzeile taube;
        QString zeile;
    };
    // As long as nothing is too wide, the association ends at column 8, the year at 13, the
    // running number at 23 and the sex at 27; three blanks follow and the ring starts at column
    // 31. The year has at least two digits, so 5 reads 05 and -3 reads -03. Association 0 is left
    // blank, with the year still ending at column 13. Missing values read as empty texts, except
    // the year, which reads 00.
    const Fall fälle[] = {
        {"with association",
         Testzeile{{"Land", "D"},
                   {"Verband", 6013},
                   {"Jahrgang", 26},
                   {"LfdNr", 1},
                   {"Geschlecht", "w"},
                   {"ERing", "1A2B3C4D5E"}},
         QStringLiteral("D   6013   26         1   w   1A2B3C4D5E")},
        {"association 0: three blanks and a year seven wide",
         Testzeile{{"Land", "NL"},
                   {"Verband", 0},
                   {"Jahrgang", 5},
                   {"LfdNr", 1234567},
                   {"Geschlecht", "m"},
                   {"ERing", "FFFFFFFFFF"}},
         QStringLiteral("NL         05   1234567   m   FFFFFFFFFF")},
        {"no sex, no ring",
         Testzeile{{"Land", "B"},
                   {"Verband", 12},
                   {"Jahrgang", 24},
                   {"LfdNr", 4711},
                   {"Geschlecht", QVariant()},
                   {"ERing", QVariant()}},
         QStringLiteral("B     12   24      4711       ")},
        // Texts wider than their column push the rest right; numbers stored as text or
        // as wide whole numbers read as they are written.
        {"wider than the columns",
         Testzeile{{"Land", "ABCD"},
                   {"Verband", 1234567},
                   {"Jahrgang", 123},
                   {"LfdNr", qint64(12345678901)},
                   {"Geschlecht", "weibl."},
                   {"ERing", ""}},
         QStringLiteral("ABCD1234567  12312345678901weibl.   ")},
        {"empty texts, a negative year, a running number as text",
         Testzeile{{"Land", ""},
                   {"Verband", "7"},
                   {"Jahrgang", -3},
                   {"LfdNr", "0042"},
                   {"Geschlecht", ""},
                   {"ERing", 5}},
         QStringLiteral("       7  -03      0042       5")},
        {"nothing stored",
         Testzeile{{"Land", QVariant()},
                   {"Verband", QVariant()},
                   {"Jahrgang", QVariant()},
                   {"LfdNr", QVariant()},
                   {"Geschlecht", QVariant()},
                   {"ERing", QVariant()}},
         QStringLiteral("           00                 ")},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Taubenzeile(fall.taube), fall.zeile);
    }
}

TEST(Suchabfragen, only_a_run_of_digits_is_a_search_number)
{
    // 4294967296 is 2 to the power of 32 and must not be cut to 32 bits. The twenty nines exceed
    // the largest qint64, 9223372036854775807, and give nothing. Signs are refused as well,
    // although a plain conversion would accept "-5".
    const QList<QPair<QString, std::optional<qint64>>> fälle{
        {QStringLiteral("123"), 123},
        {QStringLiteral("0123"), 123},
        {QStringLiteral("4294967296"), 4294967296},
        {QString(), std::nullopt},
        {QStringLiteral("12a"), std::nullopt},
        {QStringLiteral(" 12"), std::nullopt},
        {QStringLiteral("-5"), std::nullopt},
        {QStringLiteral("1 OR 1=1"), std::nullopt},
        {QStringLiteral("99999999999999999999"), std::nullopt},
    };
    // The input is printed on a failure, since these cases have no names.
    for (const auto& [text, zahl] : fälle)
        EXPECT_EQ(Suchzahl(text), zahl) << text.toStdString();
}

TEST(Suchabfragen, the_fancier_text_groups_the_number_from_the_right)
{
    // The blanks fill the number up to 20 characters: 5 digits and 15 blanks, or 10 digits and 10
    // blanks.
    const QString fünfzehn(15, QLatin1Char(' '));
    const QString zehn(10, QLatin1Char(' '));
    // From the right come three digits, then pairs, and what remains in front is the first group:
    // 0120403007 gives 012 04 03 007. Five blanks then separate the name, and they stay even when
    // no name follows.
    const QList<QPair<QString, QString>> fälle{
        {QStringLiteral("05021") + fünfzehn + QStringLiteral("Weber, Hans"),
         QStringLiteral("05 021     Weber, Hans")},
        {QStringLiteral("0120403007") + zehn + QStringLiteral("Janssen"),
         QStringLiteral("012 04 03 007     Janssen")},
        // a fancier without a name
        {QStringLiteral("99999") + fünfzehn, QStringLiteral("99 999     ")},
    };
    for (const auto& [zeile, text] : fälle)
        EXPECT_EQ(Züchtertext(zeile), text);
}

} // namespace
