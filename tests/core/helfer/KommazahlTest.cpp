/*
 * Checks the reading of numbers with a decimal comma, in single and in double precision. Accepted
 * texts are compared exactly with the expected value. Refused ones are compared by error number:
 * 13 for text that is no number, 6 for a number outside the range.
 */
#include "Kommazahl.h"
#include "Testumgebung.h"

#include <gtest/gtest.h>

namespace {

TEST(KommazahlLesen, reads_a_decimal_comma_to_single_precision)
{
    struct Fall
    {
        const char* text;
        float wert;
    };
    // 16777217 is 2^24 + 1, which a single cannot hold, so it becomes 16777216. 1E-50 is too small
    // for a single and becomes 0 without an error.
    const Fall fälle[] = {
        {"1,5", 1.5f},  {",5", 0.5f},    {"1,", 1.0f},  {" 12,25 ", 12.25f},
        {"-3", -3.0f},  {"+7", 7.0f},    {"0,1", 0.1f}, {"1,5E2", 150.0f},
        {"2e-1", 0.2f}, {"1E-50", 0.0f}, {"0", 0.0f},   {"16777217", 16777216.0f},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.text);
        EXPECT_EQ(KommazahlLesen(QString::fromUtf8(fall.text)), fall.wert);
    }
}

TEST(KommazahlLesen, refuses_what_is_no_number_and_what_a_single_cannot_hold)
{
    struct Fall
    {
        const char* text;
        long fehler;
    };
    // The largest single is about 3.4E38, so -4E38 overflows although a double could hold it;
    // 1E400 is beyond both.
    const Fall fälle[] = {
        {"", 13},    {" ", 13},    {",", 13},    {"1.5", 13}, {"1,2,3", 13},
        {"abc", 13}, {"1 2", 13},  {"--1", 13},  {"E5", 13},  {"1,5x", 13},
        {"1E39", 6}, {"-4E38", 6}, {"1E400", 6},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.text);
        EXPECT_EQ(FehlerBei([&] { KommazahlLesen(QString::fromUtf8(fall.text)); }), fall.fehler);
    }
}

TEST(KommazahlLesenDoppelt, keeps_double_precision_and_range)
{
    EXPECT_EQ(KommazahlLesenDoppelt(QStringLiteral("0,1")), 0.1);
    EXPECT_EQ(KommazahlLesenDoppelt(QStringLiteral("16777217")), 16777217.0);
    EXPECT_EQ(KommazahlLesenDoppelt(QStringLiteral("1E39")), 1e39);
    EXPECT_EQ(FehlerBei([] { KommazahlLesenDoppelt(QStringLiteral("1E400")); }), 6);
    EXPECT_EQ(FehlerBei([] { KommazahlLesenDoppelt(QStringLiteral("1.5")); }), 13);
}

} // namespace
