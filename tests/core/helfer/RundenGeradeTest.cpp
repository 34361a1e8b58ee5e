/*
 * Checks rounding to 32-bit and 16-bit whole numbers, with ties going to the even neighbour. The
 * range is tested on the rounded result, and a value outside it, or NaN, raises error 6.
 */
#include "RundenGerade.h"
#include "Testumgebung.h"

#include <gtest/gtest.h>

namespace {

TEST(AlsLong, rounds_ties_to_even_and_overflows_beyond_32_bits)
{
    // -2147483648.5 lies below the range but its tie goes to the even -2147483648, which fits.
    // That limit is written as a subtraction because 2147483648 is no 32-bit int literal.
    const struct
    {
        double x;
        qint32 wert;
    } fälle[] = {{12.5, 12},
                 {13.5, 14},
                 {-2.5, -2},
                 {2147483647.4, 2147483647},
                 {-2147483648.5, -2147483647 - 1}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.x);
        EXPECT_EQ(AlsLong(fall.x), fall.wert);
    }
    for (const double x : {2147483647.5, -2147483649.0, 1e300, std::nan("")}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(FehlerBei([&] { AlsLong(x); }), 6);
    }
}

TEST(AlsInteger, rounds_ties_to_even_and_overflows_beyond_16_bits)
{
    const struct
    {
        double x;
        qint16 wert;
    } fälle[] = {{12.5, 12}, {13.5, 14}, {32767.4, 32767}, {-32768.5, -32768}, {-0.4, 0}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.x);
        EXPECT_EQ(AlsInteger(fall.x), fall.wert);
    }
    // 32767.5 goes to the even 32768 and overflows, while 32767.4 above still fits.
    for (const double x : {32767.5, -32769.0, 40000.0, std::nan("")}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(FehlerBei([&] { AlsInteger(x); }), 6);
    }
}

} // namespace
