#include "Ringblock.h"
#include "Fehler.h"
#include "Testumgebung.h"

#include <QRandomGenerator>

namespace {

Ringblock Bytes(const char* text)
{
    Ringblock block{};
    HexTextZuBytes(QByteArray(text), block);
    return block;
}

// The textbook byte-wise CRC-8 with the generator 0xC3 (x^8 implied), MSB first, initial 0:
// another way to the same division.
quint8 BytweiseCRC(const Ringblock& block, int länge)
{
    quint8 crc = 0;
    for (int i = 0; i < länge; ++i) {
        crc ^= block[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<quint8>(crc & 0x80 ? (crc << 1) ^ 0xC3 : crc << 1);
    }
    return crc;
}

TEST(Ringblock, encodes_code_and_number_into_the_worked_examples_and_back)
{
    const struct
    {
        int code;
        qint64 nummer;
        const char* draht;
        const char* text;
    } fälle[] = {
        {49, 21234567, "0C40144038700092", "0490021234567"},
        {49, 0, "0C4000000000000B", "0490000000000"},
        {0, 0, "00000000000000FF", "0000000000000"},
        {999, 9999999999, "F9E540BE3FF0001C", "9999999999999"},
        // the largest code and number: four digits of code, eleven of number
        {1023, (qint64(1) << 34) - 1, "FFFFFFFFFFF0008E", "102317179869183"},
        {1000, 10000000000, "FA2540BE400000DA", "100010000000000"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.draht);
        const Ringblock block = RingblockKodieren(fall.code, fall.nummer);
        EXPECT_EQ(RingblockText(block), QByteArray(fall.draht));
        EXPECT_TRUE(RingblockGültig(block));
        EXPECT_EQ(Ringinformationstext(block), QString::fromLatin1(fall.text));
        EXPECT_EQ(Ringinformationstext(fall.code, fall.nummer), QString::fromLatin1(fall.text));
        // read back in either letter case
        EXPECT_EQ(Bytes(fall.draht), block);
        EXPECT_EQ(Bytes(QByteArray(fall.draht).toLower().constData()), block);
    }
}

TEST(Ringblock, the_check_byte_tells_good_blocks_from_bad_ones)
{
    EXPECT_TRUE(RingblockGültig(Bytes("0C40144038700092")));
    EXPECT_FALSE(RingblockGültig(Bytes("0C40144038700093"))); // check byte one off
    EXPECT_FALSE(RingblockGültig(Bytes("0C40144138700092"))); // a data bit flipped
    // The empty block's check byte is no valid check: it is known by its text alone.
    EXPECT_FALSE(RingblockGültig(Bytes("0000000000000000")));
    EXPECT_EQ(Ringblockcodec::LeererText, QByteArray("0000000000000000"));
}

TEST(Ringblock, codes_and_numbers_outside_the_block_overflow)
{
    for (const auto& [code, nummer] : {std::pair<int, qint64>{1024, 0},
                                       {-1, 0},
                                       {49, qint64(1) << 34},
                                       {49, 99999999999},
                                       {49, -1}}) {
        SCOPED_TRACE(std::to_string(code) + " " + std::to_string(nummer));
        EXPECT_EQ(FehlerBei([&] { RingblockKodieren(code, nummer); }), Fehlernummer::Überlauf);
    }
}

TEST(Ringblock, the_register_division_agrees_with_a_bytewise_crc)
{
    QRandomGenerator zufall(4711);
    for (int i = 0; i < 500; ++i) {
        Ringblock block{};
        for (int b = 0; b < 7; ++b)
            block[b] = static_cast<quint8>(zufall.bounded(256));
        // byte 7 zero: the eight trailing bits complete the division over bytes 0 to 6
        EXPECT_EQ(RingblockCRC(block), BytweiseCRC(block, 7));
    }
}

TEST(Ringblock, shifting_moves_the_top_bit_into_the_register)
{
    Ringblock block = Bytes("8000000000000001");
    int registerwert = 1;
    RingblockSchieben(registerwert, block);
    EXPECT_EQ(registerwert, 3);
    EXPECT_EQ(RingblockText(block), QByteArray("0000000000000002"));
    RingblockSchieben(registerwert, block);
    EXPECT_EQ(registerwert, 6);
}

} // namespace
