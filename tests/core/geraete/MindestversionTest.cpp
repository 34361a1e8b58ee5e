/*
 * Checks the minimum-version comparison against a table of version pairs. The single test converts
 * both texts of a row from UTF-8 and compares the answer with the row's flag; a failed expectation
 * doesn't stop the loop, so one run shows every failing pair.
 */
#include "Mindestversion.h"

#include <gtest/gtest.h>

namespace {

struct Versionsfall
{
    const char* gespeichert;
    const char* minimum;
    // True when gespeichert reaches minimum, equality included. Digits after the point rank by
    // place, as in a decimal fraction: 5.1 passes 5.04 because .10 exceeds .04, while 1.45 fails
    // 1.5 because .45 is below .50.
    bool erfüllt;
};

// The parts compare as numbers, major first: a newer major stays whatever its minor.
const Versionsfall Versionsfälle[] = {
    {"5.04", "5.04", true},
    {"5.1", "5.04", true},
    {"5.10", "5.04", true},
    {"5.040", "5.04", true},
    {"5.041", "5.04", true},
    {"5.03", "5.04", false},
    {"5.0", "5.04", false},
    {"6.01", "5.04", true},
    {"10.00", "5.04", true},
    {"4.50", "5.04", false},
    {"05.04", "5.04", true},
    {"5.04.1", "5.04", true},
    {"1.5", "1.5", true},
    {"1.50", "1.5", true},
    {"1.61", "1.5", true},
    {"1.45", "1.5", false},
    {"2.0", "1.5", true},
    {"0.9", "1.5", false},
    {"99999999999999999999.0", "1.5", true},
    {"1.99999999999999999999", "1.5", true},
    // Unreadable values count as missing.
    {"", "5.04", false},
    {"5", "5.04", false},
    {"5.", "5.04", false},
    {".04", "5.04", false},
    {"5.x", "5.04", false},
    {"x.04", "5.04", false},
    {"-5.04", "5.04", false},
    {"5,04", "5.04", false},
    {"5.0 4", "5.04", false},
};

TEST(Mindestversion, versions_compare_as_numbers_and_unreadable_ones_fail)
{
    for (const auto& fall : Versionsfälle) {
        SCOPED_TRACE(std::string(fall.gespeichert) + " vs " + fall.minimum);
        EXPECT_EQ(Mindestversion::Erfüllt(QString::fromUtf8(fall.gespeichert),
                                          QString::fromUtf8(fall.minimum)),
                  fall.erfüllt);
    }
}

} // namespace
