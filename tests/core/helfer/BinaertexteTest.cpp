/*
 * Pins down conversions between numbers, binary text and hexadecimal text by example. Input out of
 * range ends in error 6, the text Überlauf or an empty string, depending on the function and the
 * value.
 */
#include "Binaertexte.h"
#include "Fehler.h"
#include "Testumgebung.h"

#include <gtest/gtest.h>

namespace {

TEST(HexMitNullen, gives_exactly_width_upper_case_digits)
{
    EXPECT_EQ(HexMitNullen(10, 4), QStringLiteral("000A"));
    EXPECT_EQ(HexMitNullen(0x12345, 4), QStringLiteral("2345"));
    EXPECT_EQ(HexMitNullen(255, 2), QStringLiteral("FF"));
    EXPECT_EQ(HexMitNullen(-1, 8), QStringLiteral("FFFFFFFF"));
    // Negative values become 32-bit two's complement before the zero padding, so the two extra
    // digits are 00 and not FF.
    EXPECT_EQ(HexMitNullen(-2, 10), QStringLiteral("00FFFFFFFE"));
    EXPECT_EQ(FehlerBei([] { HexMitNullen(0x80000000LL, 8); }), 6);
}

struct BinFall
{
    double zahl;
    bool ohneNullen;
    int stellen;
    int gruppe;
    QString erwartet;
};

TEST(DezToBin, writes_bits_with_groups_from_the_right)
{
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4. Digits beyond stellen drop off
    // on the left, so 300 leaves 300 - 256 = 44.
    const BinFall fälle[] = {
        {10, false, 8, 4, "0000-1010"},
        {10, false, 8, 8, "00001010"},
        {10, true, 8, 4, "1010"},
        {10, true, 8, 2, "10-10"},
        {5, true, 8, 2, "1-01"},
        {0, true, 8, 4, ""},
        {1, true, 8, 1, "1"},
        {2.5, false, 4, 4, "0010"},
        {3.5, false, 4, 4, "0100"},
        {-1, false, 8, 4, "1111-1111"},
        {2147483647.0, true, 31, 0, QString(31, QLatin1Char('1'))},
        {2147483648.0, false, 8, 4, "Überlauf"},
        {300, false, 8, 8, "00101100"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.zahl);
        EXPECT_EQ(DezToBin(f.zahl, f.ohneNullen, f.stellen, f.gruppe), f.erwartet);
    }
}

TEST(DezToBin, more_than_31_digits_raises_an_overflow)
{
    EXPECT_EQ(FehlerBei([] { DezToBin(1, false, 32, 4); }), 6);
    EXPECT_EQ(FehlerBei([] { DezToBin(-3e9, false, 8, 4); }), 6);
}

TEST(BinToHex, reads_base_two_into_hex_digits)
{
    // The largest value read is 31 ones; a 1 in the 32nd place gives an empty text, whereas empty
    // input counts as zero.
    const std::pair<QString, QString> fälle[] = {
        {"00001010", "A"},
        {"", "0"},
        {"0000", "0"},
        {"11111111", "FF"},
        {QString(31, QLatin1Char('1')), "7FFFFFFF"},
        {"1" + QString(31, QLatin1Char('0')), ""},
        {"102", ""},
        {"10 1", ""},
    };
    for (const auto& [bits, hex] : fälle) {
        SCOPED_TRACE(bits.toStdString());
        EXPECT_EQ(BinToHex(bits), hex);
    }
}

} // namespace
