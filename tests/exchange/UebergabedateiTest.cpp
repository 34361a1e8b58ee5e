/*
 * Checks the writers of the flight-data file byte by byte: each test fills a plain data struct,
 * hands it to one writer and compares the returned line, or a column range cut out of it, with a
 * literal. The writers keep no state between calls as used here, so tests and table rows can run
 * in any order. Two code pages are in play: the race header and the fancier records carry names in
 * OEM, while the next-race, schedule, club and message records use ANSI. Many cases probe the
 * edges of the fixed columns, with null values, names that are too long, numbers wider than their
 * field and western longitudes.
 */
#include "Uebergabedatei.h"

#include "Codepage.h"

#include <gtest/gtest.h>

// The records of the flight-data file W as lines, each from the cases of its layout; the
// expected lines are written out field by field.

using namespace Übergabedatei;

namespace {

// UTC keeps the expected digits independent of the time zone and summer time of the machine that
// runs the tests.
QDateTime Um(int jahr, int monat, int tag, int stunde = 0, int minute = 0, int sekunde = 0)
{
    return QDateTime(QDate(jahr, monat, tag), QTime(stunde, minute, sekunde), Qt::UTC);
}

// Fields joined as ANSI bytes and ended by CR LF.
QByteArray Zeile(const QStringList& felder)
{
    // ANSI gives one byte per character, so the column counts of the joined text are also the byte
    // positions in the line. Only records in ANSI can be expected through this helper; the OEM
    // ones are spelled with byte escapes.
    return Codepage::AlsAnsi(felder.join(QString())) + "\r\n";
}

QString Blanks(int n)
{
    return QString(n, u' ');
}

QString Nullen(int n)
{
    return QString(n, u'0');
}

// The initialiser goes by position, so a new or moved member of the struct shifts every value
// after it. The order is vnr, fremdVerein, the fancier's number, gesetzt, name, latitude,
// longitude, aktiv, mgNummer; 5 and 12 give the key "05012" used throughout.
Züchterdaten Jörg()
{
    return {5, 0, 12, 2, QStringLiteral("Jörg Weiß"), 51012345, 7123456, 0, 42};
}

// Sets everything to neutral values so that a test changes just what it checks. The arrival and
// eRing stay unset: the arrival is then written as ten zeros, and the record ends after its last
// stake, at 82 characters.
Taubendaten Ring(const QVariant& land, int jahrgang, int verband, qint32 lfdNr)
{
    Taubendaten taube;
    taube.land = land;
    taube.jahrgang = jahrgang;
    taube.verband = verband;
    taube.lfdNr = lfdNr;
    taube.geschlecht = QStringLiteral("W");
    taube.uhrnummer = 0;
    taube.benennungen = 0;
    taube.aktionSK = 0;
    taube.sonderserie = 0;
    for (auto& spiel : taube.einsätze)
        spiel.fill(0);
    return taube;
}

// Positions `von` to `bis` of a line as text.
QString Stellen(const QByteArray& zeile, const Feld& feld)
{
    // Field positions count from 1 and include both ends, hence the minus one: {47, 48} takes two
    // bytes from offset 46. Latin-1 maps each byte to one character, so an OEM "ß" comes back as
    // the character 0xE1, not as "ß".
    return QString::fromLatin1(zeile.mid(feld.von - 1, feld.Stellen()));
}

} // namespace

TEST(Uebergabedatei, the_version_line_names_version_revision_and_day)
{
    // The middle number is padded to two digits, the revision is not: 3.7.12 becomes "3.07
    // Revision 12".
    EXPECT_EQ(Versionszeile(QStringLiteral("3.7.12"), QDate(2024, 6, 15)),
              QByteArray("***Version 3.07 Revision 12 - 15.06.2024\r\n"));
    EXPECT_EQ(Versionszeile(QStringLiteral("1.0.0"), QDate(2026, 1, 2)),
              QByteArray("***Version 1.00 Revision 0 - 02.01.2026\r\n"));
}

TEST(Uebergabedatei, the_race_header_carries_the_site_in_oem_and_the_race_manager_at_its_end)
{
    Kopfdaten kopf{Um(2024, 6, 15, 7, 30),
                   QStringLiteral("Mühlhausen"),
                   QStringLiteral("Thüringen"),
                   50123456,
                   8123456,
                   QStringLiteral("012-2023")};
    const QByteArray zeile = Kopfsatz(kopf);
    // The QByteArray in the middle makes the concatenation compile, as two string literals cannot
    // be added. The release reads day, month, year, hour, minute; in OEM "ü" is 0x81.
    EXPECT_EQ(zeile, "0" + QByteArray("1506240730") + "0000" + "M\x81hlhausen          " +
                         "Th\x81ringen           " + "50123456" + "08123456" + "012-2023\r\n");
    // 1 type + 10 release + 4 zeros + 20 site + 20 place + 8 + 8 coordinates + 8 race manager =
    // 79, and CR LF.
    EXPECT_EQ(zeile.size(), 79 + 2);

    struct Fall
    {
        const char* name;
        Kopfdaten kopf;
        QByteArray ab16; // from position 16, without the line end
    };
    const Fall fälle[] = {
        {"western site: minus sign, the race manager one further",
         {Um(2024, 6, 15), "Bordeaux", "Hafen", 44502100, -1123000, "012-2023"},
         "Bordeaux            Hafen               44502100-01123000012-2023"},
        {"no place: blanks",
         {Um(2024, 6, 15), "Reims", QVariant(), 1, 2, "012-2023"},
         "Reims                                   0000000100000002012-2023"},
        {"long site name cut to 20",
         {Um(2024, 6, 15), "Saint-Quentin-en-Yvelines", "", 1, 2, "7"},
         "Saint-Quentin-en-Yve                    00000001000000027"},
        {"Null coordinates as zeros",
         {Um(2024, 6, 15), "", "", QVariant(), QVariant(), "012-2023"},
         QByteArray(40, ' ') + "0000000000000000012-2023"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The first 15 bytes, type, release and zeros, are covered by the full line above, so the
        // cases compare from the site on. A western longitude takes nine characters instead of
        // eight, which pushes the race manager's number one column to the right.
        EXPECT_EQ(Kopfsatz(fall.kopf).mid(15), fall.ab16 + "\r\n");
    }
    // A null release leaves 14 zeros after the type "0"; the 16th character is already the first
    // blank of the empty site.
    EXPECT_EQ(Kopfsatz({QVariant(), "", "", 1, 2, ""}).left(16), "000000000000000 ");
}

TEST(Uebergabedatei, the_fancier_record_and_its_short_form)
{
    EXPECT_EQ(Züchtersatz(Jörg()), "1" + QByteArray("05012") + "002" +
                                       "J\x94rg Wei\xe1           " + "51012345" + "07123456" +
                                       "1" + "01" + "000042\r\n");
    // The short form writes "000" where the full record has gesetzt, although Jörg's is 2, and it
    // stops after the longitude.
    EXPECT_EQ(Kurzsatz(Jörg()), "1" + QByteArray("05012") + "000" + "J\x94rg Wei\xe1           " +
                                    "5101234507123456\r\n");
    EXPECT_EQ(Kurzsatz(Jörg()).size(), Züchter::Kurzlänge + 2);

    // With vnr 100 the key takes its first two digits from fremdVerein: 7 and 12 give "07012"
    // instead of a three-digit club number that would shift the columns.
    Züchterdaten gast = Jörg();
    gast.vnr = 100;
    gast.fremdVerein = 7;
    EXPECT_EQ(Züchterschlüssel(gast), "07012");
    EXPECT_EQ(Züchterschlüssel({3, QVariant(), 45, {}, {}, {}, {}, {}, {}}), "03045");

    Züchterdaten lang = Jörg();
    lang.name = QStringLiteral("Maximilian Großkreutz-Ü");
    lang.gesetzt = QVariant();
    lang.mgNummer = QVariant();
    const QByteArray zeile = Züchtersatz(lang);
    // The cut counts characters of the name: "Maximilian Großkreut" is 20, with "ß" as the single
    // OEM byte 0xE1.
    EXPECT_EQ(Stellen(zeile, Züchter::Name), QString::fromLatin1("Maximilian Gro\xe1kreut"));
    EXPECT_EQ(Stellen(zeile, Züchter::Gesetzt), "000");
    EXPECT_EQ(Stellen(zeile, Züchter::MGNummer), "000000");
    EXPECT_EQ(zeile.size(), Züchter::Satzlänge + 2);

    Züchterdaten ohne = Jörg();
    ohne.name = QVariant();
    ohne.mgNummer = 1234567;
    const QByteArray ohneName = Züchtersatz(ohne);
    EXPECT_EQ(Stellen(ohneName, Züchter::Name), Blanks(20));
    // A membership number of seven digits is written whole, not cut, so the record grows from 54
    // to 55 characters. Being the last field, it displaces no other.
    EXPECT_EQ(ohneName.size(), 55 + 2);
    EXPECT_EQ(ohneName.right(9), "1234567\r\n");
    EXPECT_EQ(Stellen(Kurzsatz(ohne), Züchter::Name), Blanks(20));
}

TEST(Uebergabedatei, the_membership_code_follows_the_status)
{
    // Status 2 to 5 gives "11" to "41" and 6 to 9 gives "10" to "40", so the first digit is the
    // status less 1 or less 5. Status 0 gives "01"; 1, null and the values tried outside 0 to 9
    // give "00".
    const std::pair<QVariant, const char*> fälle[] = {
        {0, "01"}, {1, "00"}, {2, "11"}, {3, "21"},  {4, "31"},  {5, "41"},          {6, "10"},
        {7, "20"}, {8, "30"}, {9, "40"}, {10, "00"}, {12, "00"}, {QVariant(), "00"}, {-1, "00"},
    };
    for (const auto& [aktiv, code] : fälle) {
        SCOPED_TRACE(aktiv.toString().toStdString());
        EXPECT_EQ(Mitgliedscode(aktiv), code);
        // The same code must also land in the membership columns of the full record, not just come
        // out of the function.
        Züchterdaten z = Jörg();
        z.aktiv = aktiv;
        EXPECT_EQ(Stellen(Züchtersatz(z), Züchter::Mitgliedschaft), code);
    }
}

TEST(Uebergabedatei, the_clock_record_puts_the_strike_before_the_check)
{
    // The last value is a bare time: 30.12.1899 is day zero of OLE dates, and its day never
    // reaches the record. The day "1605" comes from the third value, followed by the strike 201542
    // and then that third value's own time 201510.
    const Uhrendaten uhr{2, Um(2024, 5, 14, 6, 30), Um(2024, 5, 16, 20, 15, 10),
                         Um(1899, 12, 30, 20, 15, 42)};
    EXPECT_EQ(Uhrensatz("05012", uhr, true), "2" + QByteArray("05012") + "2" + "1405063000" +
                                                 "1605" + "201542" + "201510" + "1\r\n");
    EXPECT_EQ(Uhrensatz("05012", uhr, false).size(), Uhr::Satzlänge + 2);
    // Column 34 is the flag from the last argument, "1" for true and "0" for false.
    EXPECT_EQ(Uhrensatz("05012", uhr, false).mid(33), "0\r\n");
    // Null values keep their width as zeros: 1 clock number + 10 + 4 + 6 + 6 = 27.
    EXPECT_EQ(Uhrensatz("05012", {QVariant(), QVariant(), QVariant(), QVariant()}, false),
              "205012" + QByteArray(27, '0') + "0\r\n");
}

TEST(Uebergabedatei, the_ring_takes_one_of_three_shapes)
{
    struct Fall
    {
        QVariant land;
        int jahrgang;
        int verband;
        qint32 lfdNr;
        const char* ring;
    };
    // With a verband, "D" (trailing blank or not) becomes two blanks and any other country tried,
    // even "d", becomes "A "; year, four digits of verband and four of number follow. With verband
    // 0 the country is right-aligned in two columns and the number takes eight digits: "B" gives "
    // B2201234567", while "B " keeps its own blank.
    const Fall fälle[] = {
        {"D", 5, 1234, 78, "  0512340078"},    {"D ", 5, 1234, 78, "  0512340078"},
        {"d", 5, 1234, 78, "A 0512340078"},    {"A", 22, 1, 12, "A 2200010012"},
        {"F", 22, 9999, 9999, "A 2299999999"}, {"NL", 22, 0, 1234567, "NL2201234567"},
        {"B", 22, 0, 1234567, " B2201234567"}, {"B ", 22, 0, 1234567, "B 2201234567"},
        {"D", 26, 0, 5, " D2600000005"},       {QVariant(), 26, 0, 5, "  2600000005"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.ring);
        const QByteArray zeile =
            Taubensatz("05012", Ring(fall.land, fall.jahrgang, fall.verband, fall.lfdNr));
        EXPECT_EQ(Stellen(zeile, Taube::Ring), fall.ring);
        EXPECT_EQ(zeile.size(), 82 + 2);
    }
    Taubendaten verband0 = Ring("D", 26, 0, 5);
    // A null verband counts as 0 and selects the shape with the eight-digit number.
    verband0.verband = QVariant();
    EXPECT_EQ(Stellen(Taubensatz("05012", verband0), Taube::Ring), " D2600000005");
}

TEST(Uebergabedatei, the_pigeon_record_carries_arrival_nominations_and_the_five_games)
{
    Taubendaten taube = Ring("D", 24, 1234, 78);
    taube.uhrnummer = 1;
    taube.ankunft = Um(2024, 6, 3, 14, 5, 9);
    taube.benennungen = 129;
    taube.aktionSK = 3;
    taube.sonderserie = 7;
    // Each game has four stakes of one digit and two of two digits: 1, 0, 1, 0, 3, 12 is written
    // "10100312".
    taube.einsätze[1] = {1, 0, 1, 0, 3, 12};
    taube.einsätze[4] = {9, 8, 7, 6, 99, 98};
    taube.eRing = QStringLiteral("0A1B2C3D4E");
    EXPECT_EQ(Taubensatz("05012", taube), "3" + QByteArray("05012") + "  24123400" + "78" + "W" +
                                              "1" + "0306140509" + "V  M    " + "03" + "07" +
                                              "00000000" + "10100312" + "00000000" + "00000000" +
                                              "98769998" + "0A1B2C3D4E\r\n");

    // Each letter has a fixed column, and the columns do not follow the bit values: 128 is "M" in
    // the fourth column, ahead of 8, which is "A" in the fifth. So 129 = 128 + 1 gives "V  M    ".
    // Bit 256 has no letter, and 384 = 256 + 128 shows just the "M".
    const std::pair<int, const char*> benennungen[] = {
        {0, "        "}, {129, "V  M    "}, {255, "VWPMABCD"}, {2, " W      "},
        {8, "    A   "}, {64, "       D"},  {256, "        "}, {384, "   M    "}};
    for (const auto& [bits, buchstaben] : benennungen) {
        SCOPED_TRACE(bits);
        Taubendaten t = Ring("D", 24, 1, 1);
        t.benennungen = bits;
        EXPECT_EQ(Stellen(Taubensatz("05012", t), Taube::Benennungen), buchstaben);
    }

    Taubendaten nicht = Ring("D", 24, 1, 1);
    nicht.geschlecht = QVariant();
    nicht.uhrnummer = QVariant();
    nicht.aktionSK = QVariant();
    // A missing stake must still fill its two columns, or all later stakes would be read from the
    // wrong place.
    nicht.einsätze[2][4] = QVariant();
    const QByteArray zeile = Taubensatz("05012", nicht);
    EXPECT_EQ(Stellen(zeile, Taube::Geschlecht), " ");
    EXPECT_EQ(Stellen(zeile, Taube::Uhrnummer), "0");
    EXPECT_EQ(Stellen(zeile, Taube::Ankunft), "0000000000");
    EXPECT_EQ(Stellen(zeile, Taube::AktionSK), "00");
    EXPECT_EQ(Stellen(zeile, Taube::Einsatz(2, 4)), "00");
    EXPECT_EQ(zeile.size(), 82 + 2);
}

TEST(Uebergabedatei, the_stake_fields_of_a_game_lie_where_the_layout_says)
{
    // A game spans eight columns from 43 on, so game 4 starts at 43 + 4 * 8 = 75. Its stake 5 lies
    // behind four single columns and one double one: 75 + 4 + 2 = 81, to 82.
    const std::pair<std::pair<int, int>, Feld> fälle[] = {
        {{0, 0}, {43, 43}}, {{0, 3}, {46, 46}}, {{0, 4}, {47, 48}}, {{0, 5}, {49, 50}},
        {{1, 0}, {51, 51}}, {{1, 4}, {55, 56}}, {{4, 0}, {75, 75}}, {{4, 5}, {81, 82}},
    };
    for (const auto& [stelle, feld] : fälle) {
        EXPECT_EQ(Taube::Einsatz(stelle.first, stelle.second).von, feld.von);
        EXPECT_EQ(Taube::Einsatz(stelle.first, stelle.second).bis, feld.bis);
    }
    // Twenty amounts of three digits follow the seven characters of type, key and game: 7 + 20 * 3
    // = 67, the whole record.
    EXPECT_EQ(Geld::Betrag(0).von, 8);
    EXPECT_EQ(Geld::Betrag(19).bis, Geld::Satzlänge);
}

TEST(Uebergabedatei, the_stake_record_writes_every_amount_also_all_zeros)
{
    Geldsatzdaten geld{3, {}};
    // The amounts start out unset, so they are filled with zeros before single ones are changed.
    geld.beträge.fill(0);
    geld.beträge[0] = 5;
    // A floating-point amount must come out as plain digits, "012", without a decimal point.
    geld.beträge[17] = 12.0;
    EXPECT_EQ(Geldsatz("07012", geld), "4" + QByteArray("07012") + "3" + "005" +
                                           QByteArray(16 * 3, '0') + "012" + "000000\r\n");
    geld.beträge.fill(0);
    geld.spielNr = 1;
    EXPECT_EQ(Geldsatz("07012", geld), "4070121" + QByteArray(60, '0') + "\r\n");
    geld.spielNr = QVariant();
    geld.beträge[19] = QVariant();
    EXPECT_EQ(Geldsatz("07012", geld), "4070120" + QByteArray(60, '0') + "\r\n");
    // An amount of four digits is not cut: it makes the record one character longer and shifts the
    // amounts behind it.
    geld.beträge[0] = 1234;
    EXPECT_EQ(Geldsatz("07012", geld).size(), Geld::Satzlänge + 1 + 2);
}

TEST(Uebergabedatei, the_next_race_record_with_and_without_a_next_race)
{
    // The race number 2, the hour and the closing 0 do not appear in the record; just the day, the
    // site and the coordinates do.
    const Flugdaten folge{2, Um(2024, 6, 23, 6), QStringLiteral("Aschaffenb"), 50123456, 8123456,
                          0};
    const QByteArray zeile =
        Folgeflugsatz(folge, QStringLiteral("SO - Süd Ost"), QStringLiteral("012-2023"));
    EXPECT_EQ(zeile, Zeile({"5230624", "Aschaffenb", Blanks(10), "SO", "50123456", "08123456",
                            "012-2023"}));
    EXPECT_EQ(zeile.size(), 53 + 2);
    // Without a next race the direction is dropped too: the 22 blanks cover 20 of site and 2 of
    // direction. The race manager's number stays in its place, so the length is still 53.
    EXPECT_EQ(Folgeflugsatz(std::nullopt, QStringLiteral("SO"), QStringLiteral("012-2023")),
              Zeile({"5", Nullen(6), Blanks(22), Nullen(16), "012-2023"}));

    // The code is the first two characters of the entry, padded with a blank if it is shorter: "N
    // - Norden" gives "N ", and "S" gives "S ".
    const std::pair<QString, const char*> richtungen[] = {
        {"N - Norden", "N "}, {"NO - Nord Ost", "NO"}, {"S", "S "}, {"", "  "}, {"W", "W "}};
    for (const auto& [richtung, code] : richtungen) {
        SCOPED_TRACE(richtung.toStdString());
        EXPECT_EQ(Stellen(Folgeflugsatz(folge, richtung, "012-2023"), Folgeflug::Richtung), code);
    }

    const Flugdaten westen{2,        Um(2024, 6, 23), QStringLiteral("Saint-Quentin-en-Yvelines"),
                           44502100, -1123000,        0};
    EXPECT_EQ(Folgeflugsatz(westen, "", "012-2023"), Zeile({"5230624", "Saint-Quentin-en-Yve", "  ",
                                                            "44502100", "-01123000", "012-2023"}));
}

TEST(Uebergabedatei, the_schedule_record_of_each_race)
{
    EXPECT_EQ(Reiseplansatz(
                  {1, Um(2026, 5, 9, 7, 30), QStringLiteral("Mühlhausen"), 51123400, 10283000, 3}),
              Zeile({"F01090526", "Mühlhausen", Blanks(10), "51123400", "10283000", "3"}));
    // The site is cut after 20 characters, 19 in the first expected piece plus the "f", and the
    // null last value is written as "0".
    const QByteArray leer = Reiseplansatz({12, Um(2026, 7, 1),
                                           QStringLiteral("Köln-Süd-Ost-Bahnhof-"
                                                          "Nord"),
                                           50560000, 6570000, QVariant()});
    EXPECT_EQ(leer, Zeile({"F12010726", "Köln-Süd-Ost-Bahnho", "f", "50560000", "06570000", "0"}));
    EXPECT_EQ(leer.size(), Reiseplan::Satzlänge + 2);
}

TEST(Uebergabedatei, the_club_record_keeps_its_name_in_ansi)
{
    // Three blanks separate the club's number from its name, which is cut to 30 characters; the
    // federation number is padded to five digits.
    EXPECT_EQ(Vereinssatz({1, QStringLiteral("Heimatliebe Ümmerstadt-Weißenfeld-Nord"), 123}),
              Zeile({"801", "   ", "Heimatliebe Ümmerstadt-Weißenf", "00123"}));
    EXPECT_EQ(Vereinssatz({2, QVariant(), 6013}), Zeile({"802", Blanks(33), "06013"}));
    EXPECT_EQ(Vereinssatz({2, "Ost", QVariant()}).size(), Verein::Satzlänge + 2);
}

TEST(Uebergabedatei, the_weather_and_message_records_as_typed)
{
    const QString a21 = QStringLiteral("Sonnig, 18 Grad, Wind");
    ASSERT_EQ(a21.size(), 21);
    // The first text is written twice, as record "6" and again as "90"; empty texts get no record
    // at all.
    EXPECT_EQ(Mitteilungssätze(a21, "", "", ""), Zeile({"6", a21}) + Zeile({"90", a21}));

    const QString a120 = QString(60, u'ä') + QString(60, u'b');
    // Record "6" is cut to 100 characters, while "90" keeps all 120. A single blank counts as text
    // and is written, and the third text appears just once, as "92". The short records come before
    // those starting with "9".
    EXPECT_EQ(Mitteilungssätze(a120, " ", "Mo 12 Uhr", ""),
              Zeile({"6", a120.left(100)}) + Zeile({"7", " "}) + Zeile({"90", a120}) +
                  Zeile({"91", " "}) + Zeile({"92", "Mo 12 Uhr"}));

    struct Fall
    {
        const char* name;
        QString mitteilung;
        QByteArray sätze;
    };
    // The message is split at LF alone and each piece gets its own "93", even an empty one after a
    // final line break. CR LF stands between the pieces but not after the last, unlike the other
    // records, so nothing can be appended behind a message without adding a line end first.
    const Fall fälle[] = {
        {"one line", "Gruß", "93Gru\xdf"},
        {"two lines", "Erste\nZweite", "93Erste\r\n93Zweite"},
        {"ending with a line break", "Erste\n", "93Erste\r\n93"},
        {"an empty line between", "A\n\nB", "93A\r\n93\r\n93B"},
        {"a lone CR stays a character", "A\rB", "93A\rB"},
        {"a long line", QString(40000, u'x'), "93" + QByteArray(40000, 'x')},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Mitteilungssätze("", "", "", fall.mitteilung), fall.sätze);
    }
    EXPECT_EQ(Mitteilungssätze("", "", "", ""), QByteArray());
}

TEST(Uebergabedatei, file_names_across_week_and_year_boundaries)
{
    struct Fall
    {
        QDate auflaß;
        QVariant vid;
        const char* name;
    };
    // The name is built from "W", 12 as three digits, 3 as two, the week, the calendar year and
    // the id. The Monday and Tuesday cases count to the week before, so those in week 1 give "00"
    // rather than the last week of the old year. The year is that of the date, not of its ISO
    // week: 01.01.2027 lies in 2026's week 53 and gives "5327".
    const Fall fälle[] = {
        {QDate(2024, 6, 15), 987, "W012032424_0987.D00"},  // Saturday of week 24
        {QDate(2024, 6, 11), 987, "W012032324_0987.D00"},  // Tuesday: the week before
        {QDate(2024, 6, 13), 987, "W012032424_0987.D00"},  // Thursday: its own week
        {QDate(2024, 1, 2), 987, "W012030024_0987.D00"},   // Tuesday of week 1
        {QDate(2024, 12, 30), 987, "W012030024_0987.D00"}, // Monday of 2025's week 1
        {QDate(2026, 12, 31), 987, "W012035326_0987.D00"}, // Thursday of week 53
        {QDate(2027, 1, 1), 987, "W012035327_0987.D00"},   // 2026's week 53, its own year
        {QDate(2027, 1, 4), QVariant(), "W012030027_0000.D00"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Dateiname(12, 3, fall.auflaß, fall.vid), QString::fromLatin1(fall.name));
        EXPECT_EQ(Dateiname(12, 3, fall.auflaß, fall.vid).size(), Namenslänge);
    }
    // An id of five digits is kept whole, so the name then exceeds Namenslänge, which holds for
    // ids of up to four digits.
    EXPECT_EQ(Dateiname(12, 3, QDate(2024, 6, 15), 12345), "W012032424_12345.D00");
    // An invalid date yields an empty name, which a caller has to expect before using it as a
    // path.
    EXPECT_EQ(Dateiname(12, 3, QDate(), 17), QString());
}
