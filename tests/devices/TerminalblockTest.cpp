/*
 * Tests how bytes from a terminal are taken apart, without a line or a simulator. Small builders
 * put together a header, records and a closing byte, so each case controls the announced count and
 * the real length separately. The tests cover the answer to an identification, the verdict on a
 * read-out block by its length, and the fields of long and short records. A block is read only
 * when the verdict is Gültig, and one test holds the two functions to that.
 */
#include "Terminalblock.h"
#include "Testumgebung.h"

#include <gtest/gtest.h>

namespace {

// A header: owner KV 999 (03 E7), RV 5, club 7, fancier 23, the record count, clock set on
// the 3rd (bits 7-5 set, to be ignored) of May at 06:30:00, check on the 4th at 19:45:09,
// control strike 19:40:01.
QByteArray Kopf(quint16 anzahl)
{
    QByteArray kopf = Hexbytes("00 03 E7 05 07 17");
    kopf.append(char(anzahl >> 8)).append(char(anzahl & 0xFF));
    return kopf + Hexbytes("E3 05 06 1E 00  04 05 13 2D 09  AA BB  13 28 01");
}

// One closing byte follows the records, so a block measures 24 bytes plus its records. The count
// is passed separately and may contradict them.
QByteArray Block(quint16 anzahl, const QByteArray& sätze)
{
    return Kopf(anzahl) + sätze + QByteArray(1, '\x55');
}

// The verdict depends on length and count alone, so records of zero bytes are enough for it.
QByteArray Leersatz(int länge)
{
    return QByteArray(länge, '\0');
}

// Eight bytes are the least that names an owner; seven give nothing. The first byte does not
// matter to the owner, as the 7F shows, and KV is read high byte first: 01 02 is 258.
TEST(Terminalzuordnung, reads_the_owner_and_the_records_of_an_answer)
{
    EXPECT_FALSE(TerminalzuordnungLesen({}).has_value());
    EXPECT_FALSE(TerminalzuordnungLesen(Hexbytes("00 03 E7 05 07 17 00")).has_value());

    const QByteArray ring1 = Hexbytes("81 67 05 00 5E C7 6D 18 01 20 00 00 00 00 00");
    const QByteArray ring2 = Hexbytes("21 00 00 00 5E C7 6D 98 00 20 01 02 03 04 05");
    const auto zuordnung = TerminalzuordnungLesen(Hexbytes("7F 03 E7 05 07 17 00 02") + ring1 +
                                                  ring2 + Hexbytes("3E"));
    ASSERT_TRUE(zuordnung.has_value());
    EXPECT_EQ(zuordnung->besitzer, (Terminalbesitzer{999, 5, 7, 23}));
    EXPECT_EQ(zuordnung->anzahl, 2);
    EXPECT_TRUE(zuordnung->Vollständig());
    EXPECT_EQ(zuordnung->Satz(0), ring1);
    EXPECT_EQ(zuordnung->Satz(1), ring2);

    // Eight bytes name the owner; a count that the length does not fit is incomplete.
    const auto kurz = TerminalzuordnungLesen(Hexbytes("00 01 02 03 04 05 00 00"));
    ASSERT_TRUE(kurz.has_value());
    EXPECT_EQ(kurz->besitzer, (Terminalbesitzer{258, 3, 4, 5}));
    EXPECT_FALSE(kurz->Vollständig());
    // Complete means exactly 8 + 15 * count + 1 bytes: 9 for none, 24 for one. The count uses both
    // bytes, so 01 01 announces 257 records, and an answer without its closing byte is incomplete.
    const std::pair<QByteArray, bool> längen[] = {
        {Hexbytes("00 00 0C 05 07 17 00 00 3E"), true},
        {Hexbytes("00 00 0C 05 07 17 00 02") + ring1 + Hexbytes("3E"), false},
        {Hexbytes("00 00 0C 05 07 17 00 01") + ring1 + Hexbytes("3E"), true},
        {Hexbytes("00 00 0C 05 07 17 01 01") + ring1 + Hexbytes("3E"), false},
        {Hexbytes("00 00 0C 05 07 17 00 01") + ring1, false},
    };
    for (const auto& [antwort, vollständig] : längen) {
        SCOPED_TRACE(antwort.toHex(' ').toStdString());
        EXPECT_EQ(TerminalzuordnungLesen(antwort)->Vollständig(), vollständig);
    }
}

struct Blockfall
{
    const char* name;
    QByteArray block;
    bool ältereVersion;
    Blockbefund befund;
};

// Below 24 bytes a block is ignored, and exactly 24 means no flight data. Anything longer must
// measure 24 + count * 39, or 24 + count * 31 for the older terminal, and is faulty otherwise. One
// record thus needs 63 or 55 bytes, and a long record read with the older setting fails.
TEST(AuslesungPrüfen, judges_the_block_length_as_the_reading_windows_do)
{
    const Blockfall fälle[] = {
        {"empty", {}, false, Blockbefund::Ignorieren},
        {"the answer ??", "??", false, Blockbefund::Ignorieren},
        {"23 bytes", Kopf(0), false, Blockbefund::Ignorieren},
        {"23 bytes, older terminal", Kopf(0), true, Blockbefund::Ignorieren},
        {"24 bytes: no records", Block(0, {}), false, Blockbefund::KeineFlugdaten},
        {"24 bytes, older terminal", Block(0, {}), true, Blockbefund::KeineFlugdaten},
        {"25 bytes", Block(1, "x"), false, Blockbefund::Fehlerhaft},
        {"61 bytes: below one long record", Block(1, Leersatz(37)), false, Blockbefund::Fehlerhaft},
        {"62 bytes: long enough, one byte short", Block(1, Leersatz(38)), false,
         Blockbefund::Fehlerhaft},
        {"one long record", Block(1, Leersatz(39)), false, Blockbefund::Gültig},
        {"two long records", Block(2, Leersatz(78)), false, Blockbefund::Gültig},
        {"one long record announced as two", Block(2, Leersatz(39)), false,
         Blockbefund::Fehlerhaft},
        {"one long record, count in the high byte too", Block(257, Leersatz(39)), false,
         Blockbefund::Fehlerhaft},
        {"one short record with the box clear", Block(1, Leersatz(31)), false,
         Blockbefund::Fehlerhaft},
        {"two short records with the box clear", Block(2, Leersatz(62)), false,
         Blockbefund::Fehlerhaft},
        {"53 bytes, older terminal", Block(1, Leersatz(29)), true, Blockbefund::Fehlerhaft},
        {"54 bytes, older terminal", Block(1, Leersatz(30)), true, Blockbefund::Fehlerhaft},
        {"one short record, older terminal", Block(1, Leersatz(31)), true, Blockbefund::Gültig},
        {"one long record with the box set", Block(1, Leersatz(39)), true, Blockbefund::Fehlerhaft},
        {"two long records with the box set", Block(2, Leersatz(78)), true,
         Blockbefund::Fehlerhaft},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(AuslesungPrüfen(f.block, f.ältereVersion), f.befund);
        // Reading must succeed for exactly the blocks judged valid.
        EXPECT_EQ(AuslesungLesen(f.block, f.ältereVersion, QDate(2024, 5, 4)).has_value(),
                  f.befund == Blockbefund::Gültig);
    }
    EXPECT_EQ(Befundmeldung(Blockbefund::KeineFlugdaten),
              QStringLiteral("Das Terminal enthält keine Flugdaten!"));
    EXPECT_EQ(Befundmeldung(Blockbefund::Fehlerhaft),
              QStringLiteral("Flugdaten wurden nicht ordnungsgemäß ausgelesen!"));
    EXPECT_EQ(Befundmeldung(Blockbefund::Ignorieren), QString());
    EXPECT_EQ(Befundmeldung(Blockbefund::Gültig), QString());
}

// A long record has 39 bytes: ring 0-14, flight 15, flag and day 16, time 17-19, nominations 20,
// AktionSK 21, Sonderserie 22, then four games of 4 bytes from 23. Game 4 therefore starts at 23 +
// 3 * 4 = 35, which is where the third record has its values.
TEST(AuslesungLesen, takes_a_block_of_long_records_apart)
{
    const QByteArray ring = Hexbytes("81 67 05 00 5E C7 6D 18 01 20 00 00 00 00 00");
    // Flight 7, flag and day 3, 10:11:12, V M D, AktionSK 12, Sonderserie 5, game 1 with class
    // 3, pool 4, win 5, tote 6, series 78 and 90.
    const QByteArray satz1 =
        ring + Hexbytes("07 83 0A 0B 0C 91 12 05 34 56 78 90") + QByteArray(12, '\0');
    // Flight 7 again, the flag alone (day 0): constated without a day.
    const QByteArray satz2 = ring + Hexbytes("07 80") + QByteArray(22, '\0');
    // Flight 9, not clocked; game 4 holds class 1, pool 2, win 3, tote 4, series 5 and 6.
    const QByteArray satz3 =
        ring + Hexbytes("09 00") + QByteArray(18, '\0') + Hexbytes("12 34 05 06");
    const QByteArray block = Block(3, satz1 + satz2 + satz3);

    const auto auslesung = AuslesungLesen(block, false, QDate(2024, 5, 4));
    ASSERT_TRUE(auslesung.has_value());
    EXPECT_EQ(auslesung->kopf.besitzer, (Terminalbesitzer{999, 5, 7, 23}));
    EXPECT_EQ(auslesung->kopf.gesetzt, 3);
    EXPECT_EQ(auslesung->kopf.gestellt, QStringLiteral("03.05.24 06:30:00"));
    EXPECT_EQ(auslesung->kopf.kontrolle, QStringLiteral("04.05.24 19:45:09"));
    EXPECT_EQ(auslesung->kopf.kontrollschlag, QStringLiteral("19:40:01"));
    EXPECT_EQ(auslesung->version, QStringLiteral("8.1*"));
    // Each flight appears once, as three digits and a blank, although flight 7 has two records.
    EXPECT_EQ(auslesung->flugIDs, QStringLiteral("007 009 "));
    // The first two records count: a byte 16 of 80 has day 0 but is not zero. The third has 00
    // there.
    EXPECT_EQ(auslesung->konstatiert, 2);
    EXPECT_EQ(auslesung->flugdaten, satz1 + satz2 + satz3);
    ASSERT_EQ(auslesung->sätze.size(), 3);

    const Terminalsatz& s1 = auslesung->sätze[0];
    EXPECT_EQ(s1.bytes, satz1);
    EXPECT_EQ(s1.flugnummer, 7);
    EXPECT_TRUE(s1.konstatiert);
    EXPECT_EQ(s1.tag, 3);
    EXPECT_TRUE(s1.geheimzahlGeändert);
    EXPECT_EQ(QTime(s1.stunde, s1.minute, s1.sekunde), QTime(10, 11, 12));
    // The bits are rearranged, not copied: the byte 91 hex comes out as C1 hex.
    EXPECT_EQ(s1.benennungen, 0b1100'0001); // V bit 0, D bit 6, M bit 7
    // AktionSK is stored as decimal digits, so the byte 12 hex means 12 and not 18. The time
    // before it is binary: 0A is 10 o'clock.
    EXPECT_EQ(s1.aktionSK, 12);
    EXPECT_EQ(s1.sonderserie, 5);
    const Terminalgeldspiel& g1 = s1.geldspiele[0];
    // Class and pool share one byte and win and tote the next, four bits each: 34 gives 3 and 4,
    // 56 gives 5 and 6. The two series bytes are decimal digits again.
    EXPECT_EQ(QList<int>({g1.klasse, g1.poul, g1.sieg, g1.toto, g1.serieA, g1.serieB}),
              QList<int>({3, 4, 5, 6, 78, 90}));

    const Terminalsatz& s2 = auslesung->sätze[1];
    EXPECT_TRUE(s2.konstatiert);
    EXPECT_EQ(s2.tag, 0);
    EXPECT_TRUE(s2.geheimzahlGeändert);

    const Terminalsatz& s3 = auslesung->sätze[2];
    EXPECT_FALSE(s3.konstatiert);
    EXPECT_FALSE(s3.geheimzahlGeändert);
    const Terminalgeldspiel& g4 = s3.geldspiele[3];
    EXPECT_EQ(QList<int>({g4.klasse, g4.poul, g4.sieg, g4.toto, g4.serieA, g4.serieB}),
              QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s3.geldspiele[0].klasse, 0);
}

// A short record lacks 8 bytes compared with a long one, and its fields sit 8 lower: flight at 7
// instead of 15, day at 8 instead of 16. The 11 bytes in front would show up as a wrong flight
// number if the offset slipped.
TEST(AuslesungLesen, reads_short_records_from_offset_zero)
{
    // Flight 3 at byte 7, day 5 at byte 8, 23:59:58, the nominations W and P.
    const QByteArray satz =
        QByteArray(7, '\x11') + Hexbytes("03 05 17 3B 3A 60 99") + QByteArray(17, '\0');
    ASSERT_EQ(satz.size(), 31);
    const auto auslesung = AuslesungLesen(Block(1, satz), true, QDate(2031, 1, 2));
    ASSERT_TRUE(auslesung.has_value());
    EXPECT_EQ(auslesung->version, QStringLiteral("Old"));
    EXPECT_EQ(auslesung->kopf.gestellt, QStringLiteral("03.05.31 06:30:00"));
    EXPECT_EQ(auslesung->flugIDs, QStringLiteral("003 "));
    // Day 5 without the flag is enough to count as constated.
    EXPECT_EQ(auslesung->konstatiert, 1);
    const Terminalsatz& s = auslesung->sätze[0];
    EXPECT_EQ(s.flugnummer, 3);
    EXPECT_EQ(s.tag, 5);
    EXPECT_EQ(QTime(s.stunde, s.minute, s.sekunde), QTime(23, 59, 58));
    EXPECT_EQ(s.benennungen, 0b0000'0110);
    EXPECT_EQ(s.aktionSK, 99);
}

} // namespace
