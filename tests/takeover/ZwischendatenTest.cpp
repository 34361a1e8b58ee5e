/*
 * Checks the functions that turn staged raw data into values, without any database. Betting data
 * come either as a text of 34 characters or as a 19-byte block inside a terminal record, and both
 * forms lead to the same kind of result: a sum of nomination bits, an action code and six stakes
 * per game. The record form, long or short, decides where the block lies. The last tests cover
 * clock texts, including the choice of century for two-digit years.
 */
#include "Zwischendaten.h"

#include <gtest/gtest.h>

namespace {

using namespace Zwischendaten;

// Wettdaten with the given characters laid over 34 zeros from position `ab` (counted from 1).
QString Wettdaten(int ab, const QString& zeichen)
{
    // The replacement is as long as what it covers, so the text stays 34 characters long as long
    // as ab and zeichen fit inside it. Wettdaten(2, "07") gives "007" followed by 31 zeros.
    QString text = KeineWettdaten;
    text.replace(ab - 1, zeichen.size(), zeichen);
    return text;
}

struct Wettdatenfall
{
    const char* name;
    QString text;
    int benennungen;
    int aktionSK;
    std::array<int, 6> spiel1;
    std::array<int, 6> spiel3;
};

TEST(Wettdaten, each_place_reads_as_its_table_says)
{
    const std::array<int, 6> null{};
    // Positions 1 and 4 to 10 hold the nominations, 2 and 3 the action code, 11 to 18 game 1 and
    // 27 to 34 game 3. A game takes four single digits and then two numbers of two digits, so
    // "31200507" reads as 3, 1, 2, 0, 5 and 7. In "1071" the places are M, the code 07 and V,
    // which gives 128 + 1 = 129, and the places after its end count as zero.
    const Wettdatenfall fälle[] = {
        {"M alone", Wettdaten(1, "1"), 128, 0, null, null},
        {"V alone", Wettdaten(4, "1"), 1, 0, null, null},
        {"W alone", Wettdaten(5, "1"), 2, 0, null, null},
        {"P alone", Wettdaten(6, "1"), 4, 0, null, null},
        {"D stands before A", Wettdaten(7, "1"), 64, 0, null, null},
        {"A alone", Wettdaten(8, "1"), 8, 0, null, null},
        {"B alone", Wettdaten(9, "1"), 16, 0, null, null},
        {"C alone", Wettdaten(10, "1"), 32, 0, null, null},
        {"M and V", Wettdaten(1, "1").replace(3, 1, "1"), 129, 0, null, null},
        {"a 2 at V sets W", Wettdaten(4, "2"), 2, 0, null, null},
        {"a 3 at V sets V and W", Wettdaten(4, "3"), 3, 0, null, null},
        {"the action code", Wettdaten(2, "07"), 0, 7, null, null},
        {"the action code with a blank after", Wettdaten(2, "7 "), 0, 7, null, null},
        {"the action code with a blank before", Wettdaten(2, " 7"), 0, 7, null, null},
        {"a letter before a digit", Wettdaten(2, "A7"), 0, 0, null, null},
        {"a decimal point", Wettdaten(2, "7."), 0, 7, null, null},
        {"letters and blanks in single places",
         Wettdaten(11, "A 3x0512"),
         0,
         0,
         {0, 0, 3, 0, 5, 12},
         null},
        {"game 3", Wettdaten(27, "31200507"), 0, 0, null, {3, 1, 2, 0, 5, 7}},
        {"a short text", QStringLiteral("1071"), 129, 7, null, null},
        {"an empty text", QString(""), 0, 0, null, null},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const auto werte = WettdatenLesen(fall.text);
        // The result may be empty, so the test must stop here before the lines below dereference
        // it.
        ASSERT_TRUE(werte);
        EXPECT_EQ(werte->benennungen, fall.benennungen);
        EXPECT_EQ(werte->aktionSK, fall.aktionSK);
        EXPECT_EQ(werte->spiele, 3);
        EXPECT_EQ(werte->einsätze[0], fall.spiel1);
        EXPECT_EQ(werte->einsätze[1], null);
        EXPECT_EQ(werte->einsätze[2], fall.spiel3);
        EXPECT_FALSE(werte->sonderserie);
    }
}

TEST(Wettdaten, all_zeros_and_null_leave_the_record_alone)
{
    EXPECT_FALSE(WettdatenLesen(KeineWettdaten));
    EXPECT_FALSE(WettdatenLesen(QVariant()));
    // One digit other than zero is enough for a result, even in the very last place.
    EXPECT_TRUE(WettdatenLesen(Wettdaten(34, "1")));
}

// The 19 bytes of a terminal record's block, from data offset + 12.
QByteArray Block(std::initializer_list<std::pair<int, quint8>> bytes)
{
    QByteArray block(19, '\0');
    for (const auto& [stelle, wert] : bytes)
        block[stelle - 12] = static_cast<char>(wert);
    return block;
}

// A record of either form holding the block.
QByteArray Satz(const QByteArray& block, bool lang)
{
    const Terminalsatzvariante form = Satzvariante(!lang);
    // The filler is not zero, so a parser that reads outside the block or at the wrong offset
    // returns wrong values instead of harmless zeros.
    QByteArray satz(form.länge, '\x55');
    satz.replace(form.versatz + 12, 19, block);
    return satz;
}

TEST(Terminalwetten, the_nomination_byte_bit_by_bit)
{
    // The bits do not follow the order of the result: 0x10 stands for 128, while 0x08 to 0x01
    // stand for 8 to 64. The last two rows check that bits add up, as 0x90 gives 1 + 128 = 129.
    const std::pair<quint8, int> bits[] = {{0x80, 1},   {0x40, 2},  {0x20, 4},  {0x10, 128},
                                           {0x08, 8},   {0x04, 16}, {0x02, 32}, {0x01, 64},
                                           {0x90, 129}, {0xFF, 255}};
    for (bool lang : {true, false})
        for (const auto& [byte, benennungen] : bits) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(byte, 2, 16).arg(lang).toStdString());
            const auto werte =
                TerminalwettenLesen(Satz(Block({{12, byte}}), lang), Satzvariante(!lang));
            ASSERT_TRUE(werte);
            EXPECT_EQ(werte->benennungen, benennungen);
        }
}

TEST(Terminalwetten, the_stakes_of_four_games_long_and_short_alike)
{
    // Offset 13 holds the action code, and the games start at 15, 19, 23 and 27 with four bytes
    // each. The first two bytes of a game carry one stake per nibble, the last two one number
    // each, high nibble times ten plus low nibble. So 0x31 gives 3 and 1, 0x9A gives 90 + 10 = 100
    // and 0xFF gives 150 + 15 = 165.
    const QByteArray block = Block({{13, 0x25},
                                    {14, 0x1A},
                                    {15, 0x31},
                                    {16, 0xF0},
                                    {17, 0x9A},
                                    {18, 0xFF},
                                    {19, 0x12},
                                    {23, 0x34},
                                    {27, 0x56},
                                    {28, 0x78},
                                    {29, 0x09},
                                    {30, 0x10}});
    for (bool lang : {true, false}) {
        SCOPED_TRACE(lang);
        const auto werte = TerminalwettenLesen(Satz(block, lang), Satzvariante(!lang));
        ASSERT_TRUE(werte);
        EXPECT_EQ(werte->benennungen, 0);
        EXPECT_EQ(werte->aktionSK, 25);
        EXPECT_EQ(werte->sonderserie, 20); // a nibble above 9 taken as it comes
        EXPECT_EQ(werte->spiele, 4);
        EXPECT_EQ(werte->einsätze[0], (std::array<int, 6>{3, 1, 15, 0, 100, 165}));
        EXPECT_EQ(werte->einsätze[1], (std::array<int, 6>{1, 2, 0, 0, 0, 0}));
        EXPECT_EQ(werte->einsätze[2], (std::array<int, 6>{3, 4, 0, 0, 0, 0}));
        EXPECT_EQ(werte->einsätze[3], (std::array<int, 6>{5, 6, 7, 8, 9, 10}));
    }
}

TEST(Terminalwetten, nineteen_zero_bytes_write_nothing_one_byte_writes_all)
{
    for (bool lang : {true, false}) {
        // The zero check covers the 19 bytes of the block only; the filler around them must not
        // make the record count as filled.
        EXPECT_FALSE(TerminalwettenLesen(Satz(Block({}), lang), Satzvariante(!lang)));
        const auto werte =
            TerminalwettenLesen(Satz(Block({{30, 0x01}}), lang), Satzvariante(!lang));
        ASSERT_TRUE(werte);
        EXPECT_EQ(werte->einsätze[3][5], 1);
    }
}

// The asterisk is an ordinary character of the version text and no wildcard: "8.10" and "8.1" both
// get the short form. The lengths fit a block that ends at offset 30: 31 bytes without a shift, 8
// + 31 = 39 with it.
TEST(Terminalwetten, the_form_follows_the_version_exactly)
{
    EXPECT_EQ(SatzformAusVersion("8.1*").länge, 39);
    EXPECT_EQ(SatzformAusVersion("8.1*").versatz, 8);
    for (const char* version : {"Old", "", "8.10", "8.1"}) {
        EXPECT_EQ(SatzformAusVersion(version).länge, 31) << version;
        EXPECT_EQ(SatzformAusVersion(version).versatz, 0) << version;
    }
}

struct Uhrtextfall
{
    const char* text;
    const char* erwartet; // "yyyy-MM-dd hh:mm:ss", "" for none
};

TEST(Uhrtexte, the_staged_forms_read_strictly)
{
    const QDate bezug(2026, 5, 14);
    // Blanks around the text are dropped, but a second blank between date and time makes it
    // invalid, as does a day or month with one digit. A time alone falls on 1899-12-30, and a date
    // alone means midnight.
    const Uhrtextfall fälle[] = {
        {"25.05.2026 14:03:07", "2026-05-25 14:03:07"},
        {"14.05.26 06:00:00", "2026-05-14 06:00:00"},
        {" 14.05.26 06:00:00 ", "2026-05-14 06:00:00"},
        {"18:02:07", "1899-12-30 18:02:07"},
        {"14.05.2026", "2026-05-14 00:00:00"},
        {"29.02.2024 00:00:00", "2024-02-29 00:00:00"},
        {"29.02.2026 00:00:00", ""},
        {"31.04.2026 00:00:00", ""},
        {"14.05.26 24:00:00", ""},
        {"14.05.26 07:61:00", ""},
        {"14.05.26 07:00:60", ""},
        {"25:00:00", ""},
        {"14.05.26  06:00:00", ""},
        {"14.5.26 06:00:00", ""},
        {"", ""},
        {"xx", ""},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.text);
        const auto wert = UhrtextLesen(QString::fromUtf8(fall.text), bezug);
        // A failed reading becomes a null QString, which compares equal to the "" in the table.
        EXPECT_EQ(wert ? wert->toString("yyyy-MM-dd hh:mm:ss") : QString(), fall.erwartet);
    }
}

TEST(Uhrtexte, a_two_digit_year_lies_in_the_century_nearest_the_release)
{
    EXPECT_EQ(UhrtextLesen("31.12.99 23:00:00", QDate(2000, 1, 1))->date().year(), 1999);
    EXPECT_EQ(UhrtextLesen("01.01.00 01:00:00", QDate(1999, 12, 31))->date().year(), 2000);
    EXPECT_EQ(UhrtextLesen("10.05.26 01:00:00", QDate(2026, 5, 14))->date().year(), 2026);
    // The smaller distance decides: 2049 is 49 years from 2000 and 1949 is 51, so 49 means 2049;
    // for 51 it is the other way round and 1951 wins.
    EXPECT_EQ(JahrNahe(49, 2000), 2049);
    EXPECT_EQ(JahrNahe(51, 2000), 1951);
}

TEST(Uhrtexte, the_stored_form_reads_back)
{
    const QDateTime wert(QDate(2026, 1, 2), QTime(0, 0, 5), Qt::UTC);
    EXPECT_EQ(Uhrtext(wert), "02.01.2026 00:00:05");
    // QDateTime compares points in time, so the text must be read back as UTC; read as local time
    // it would match only on a host whose clock agrees with UTC. The reference date has no
    // influence, because the stored form has a four-digit year.
    EXPECT_EQ(UhrtextLesen(Uhrtext(wert), QDate(2026, 1, 1)), wert);
}

} // namespace
