/*
 * Checks the building blocks of the exchange files, mostly with tables of cases run in a loop. For
 * reading, a file is split into lines, blanks are trimmed, columns are cut by byte position and
 * turned into text or numbers. For writing, Satz joins fields into one line, with masks that fill
 * numbers with zeros and texts with blanks. The last tests cover the names of the files and the
 * numbers contained in them.
 */
#include "Austauschdatei.h"

#include <gtest/gtest.h>

// The exchange files as bytes: lines, trimming, fields, the number value and the writers'
// masks.

TEST(Austauschdatei, lines_end_at_cr_lf_a_lone_cr_or_a_lone_lf)
{
    struct Fall
    {
        const char* name;
        QByteArray inhalt;
        QList<QByteArray> zeilen;
        // True if the last line has no line end of its own. An empty file has no lines and gives
        // false.
        bool letzteOffen;
    };
    // Line ends are matched from the left, longest pair first. In "a\n\r\n\rb" that makes two ends
    // of LF CR with one empty line between them; taking LF, CR LF and CR instead would give two
    // empty lines.
    const Fall fälle[] = {
        {"cr lf", "a\r\nb\r\n", {"a", "b"}, false},
        {"lone cr", "a\rb\r", {"a", "b"}, false},
        {"lone lf (Linux)", "a\nb\n", {"a", "b"}, false},
        {"mixed, empty line kept", "a\r\n\nb", {"a", "", "b"}, true},
        {"end-of-file mark dropped", "a\r\n\x1A", {"a"}, false},
        {"mark without line end", "a\x1A", {"a"}, true},
        // What a copy that converted the line ends twice leaves.
        {"lf cr is one end", "a\n\rb\n\r", {"a", "b"}, false},
        {"cr cr lf is one end", "a\r\r\nb\r\r\n", {"a", "b"}, false},
        {"an empty line between lf cr ends", "a\n\r\n\rb", {"a", "", "b"}, true},
        {"an empty line between cr cr lf ends", "a\r\r\n\r\r\nb", {"a", "", "b"}, true},
        {"an empty line between lone lf ends", "a\n\nb", {"a", "", "b"}, true},
        {"empty file", "", {}, false},
        {"a tab stays", "a\tb\r\n", {"a\tb"}, false},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Dateizeilen z = ZeilenTeilen(fall.inhalt);
        EXPECT_EQ(z.zeilen, fall.zeilen);
        EXPECT_EQ(z.letzteOffen, fall.letzteOffen);
    }
}

TEST(Austauschdatei, an_import_reads_every_line_with_its_number_but_nothing_of_a_file_of_blanks)
{
    struct Fall
    {
        const char* name;
        QByteArray inhalt;
        QList<QByteArray> zeilen;
        // The position of each line in the file, counted from 1.
        QList<qsizetype> nummern;
        bool letzteOffen;
    };
    // Lines of blanks between others are kept, so the numbers stay those of the file. Only an
    // unfinished last line of blanks is dropped, and letzteOffen then turns false. If nothing but
    // blanks and line ends is left, there is no line at all.
    const Fall fälle[] = {
        {"lf cr", "a\n\rb\n\r", {"a", "b"}, {1, 2}, false},
        {"cr cr lf", "a\r\r\nb\r\r\n", {"a", "b"}, {1, 2}, false},
        // The readers give an empty line the message of their own.
        {"blanks only", "a\r\n   \r\n\r\nb", {"a", "   ", "", "b"}, {1, 2, 3, 4}, true},
        {"an open last line of blanks", "a\r\n  ", {"a"}, {1}, false},
        {"nothing but empty lines", "\r\n  \r\n", {}, {}, false},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Dateizeilen z = Importzeilen(fall.inhalt);
        EXPECT_EQ(z.zeilen, fall.zeilen);
        EXPECT_EQ(z.nummern, fall.nummern);
        EXPECT_EQ(z.letzteOffen, fall.letzteOffen);
    }
}

TEST(Austauschdatei, trimming_removes_blanks_only)
{
    EXPECT_EQ(Getrimmt("  ab c  "), QByteArray("ab c"));
    // The blank at the end goes, the tab before it stays and protects whatever stands in front of
    // it.
    EXPECT_EQ(Getrimmt("\tab\t "), QByteArray("\tab\t"));
    EXPECT_EQ(Getrimmt("    "), QByteArray());
}

TEST(Austauschdatei, fields_are_cut_by_byte_and_decoded_in_their_own_code_page)
{
    // "Müller" in CP850 (0x81) and CP1252 (0xFC) beside each other.
    const QByteArray zeile = "4M\x81ller  M\xFCller  12";
    // Columns count from 1: the first name starts at 2, the second at 10. The same "ü" is one byte
    // in both code pages but a different one, so each field needs its own decoding. Without an
    // argument the field is read as CP1252.
    EXPECT_EQ(Spaltentext(zeile, 2, 9, Zeichensatz::Oem), QStringLiteral("Müller"));
    EXPECT_EQ(Spaltentext(zeile, 10, 17), QStringLiteral("Müller"));
    // Spalten keeps the blank in column 17, whereas Spaltentext trims. An end beyond the line is
    // cut back, and a start beyond it gives an empty field.
    EXPECT_EQ(Spalten(zeile, 17, 30), QByteArray(" 12"));
    EXPECT_EQ(Spalten(zeile, 40, 41), QByteArray());
}

TEST(Austauschdatei, the_number_value_skips_blanks_and_stops_at_anything_else)
{
    struct Fall
    {
        const char* text;
        double wert;
    };
    // Blanks are skipped even inside a number, so "1 2" is 12 and " - 5" is -5. Only a point
    // separates decimals: "1,5" stops at the comma and gives 1, and "1.5.3" stops at the second
    // point. There are no exponents, so "1E3" is 1. Text without a leading number gives 0.
    const Fall fälle[] = {
        {"007", 7},
        {"1 2", 12},
        {"12a4", 12},
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"-00573400", -573400},
        {" - 5", -5},
        {"+3", 3},
        {"1.5", 1.5},
        {"1.5.3", 1.5},
        {"1E3", 1},
        {"&H10", 0},
        {"1,5", 1},
        {"5-3", 5},
        {"-", 0},
        {" 0 07 ", 7},
        {"2147483648", 2147483648.0},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.text);
        // Exact comparison is fine here, as each expected value has an exact form as a double.
        EXPECT_EQ(Zahlwert(fall.text), fall.wert);
    }
}

TEST(Austauschdatei, masks_never_cut_and_null_writes_zeros)
{
    struct Fall
    {
        QVariant wert;
        int stellen;
        const char* ziffern;
        const char* endziffern;
    };
    // ziffern fills up and never shortens: 123 in two places stays "123". endziffern keeps the
    // last places only: "23". The sign differs too: -573400 in eight places is "-00573400" in the
    // first, but in the second the zero goes in front of the finished text, "0-573400".
    const Fall fälle[] = {
        {5, 2, "05", "05"},
        {-573400, 8, "-00573400", "0-573400"},
        {123, 2, "123", "23"},
        {12345, 4, "12345", "2345"},
        {QVariant(), 4, "0000", "0000"},
        {1234567.0, 6, "1234567", "234567"},
        {0, 3, "000", "000"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.wert.toString().toStdString());
        EXPECT_EQ(Ziffern(fall.wert, fall.stellen), QString::fromLatin1(fall.ziffern));
        EXPECT_EQ(Satz().Endziffern(fall.wert, fall.stellen).Zeile(),
                  QByteArray(fall.endziffern) + "\r\n");
    }
    // Fields are encoded one by one: the OEM name keeps its length beside an ANSI one.
    EXPECT_EQ(Satz()
                  .Fest("4")
                  .Zahl(123, 2)
                  .Text(Feldbreit(QStringLiteral("Jörg Weiß"), 12), Zeichensatz::Oem)
                  .Text(QStringLiteral("ö"))
                  .Zeile(),
              QByteArray("4123J\x94rg Wei\xE1   \xF6\r\n"));
}

TEST(Austauschdatei, a_field_is_padded_and_cut_to_its_width)
{
    // Unlike the number masks, a text field always has exactly its width, and null fills it with
    // blanks.
    EXPECT_EQ(Feldbreit(QStringLiteral("Abc"), 5), QStringLiteral("Abc  "));
    EXPECT_EQ(Feldbreit(QStringLiteral("Abcdefg"), 5), QStringLiteral("Abcde"));
    EXPECT_EQ(Feldbreit(QVariant(), 3), QStringLiteral("   "));
}

TEST(Austauschdatei, names_and_filters_of_the_exchange_files)
{
    // Three digits for the first number and two for the second: 12 and 3 become 012 and 03.
    EXPECT_EQ(Austauschname(u'A', 12, 3), QStringLiteral("A01203.D00"));
    EXPECT_EQ(Austauschname(u'S', 7, 5), QStringLiteral("S00705.D00"));
    // The visible part shows only the first letter with "*.*". The real pattern is given in small
    // letters and in capitals, because file names can be case-sensitive.
    EXPECT_EQ(Austauschfilter(QStringLiteral("Auflaßortdaten"), QStringLiteral("a?????.*")),
              QStringLiteral("Auflaßortdaten (a*.*) (a?????.* A?????.*)"));
    EXPECT_EQ(Austauschfilter(QStringLiteral("RV-Stammdaten"), QStringLiteral("s*.*")),
              QStringLiteral("RV-Stammdaten (s*.*) (s*.* S*.*)"));
}

TEST(Austauschdatei, the_numbers_in_a_file_name_and_the_race_type_prefix)
{
    struct Fall
    {
        const char* name;
        qint64 kv, rv;
    };
    // The folder and the case of the letter do not matter. Without "_" the numbers are in
    // characters 2-4 and 5-6. In "S0120_3.D00" the later positions hold "20_" and "3.", which are
    // read as 20 and 3. A name that is too short gives 0 for both.
    const Fall fälle[] = {{"S01203.D00", 12, 3},
                          {"/a/b/S1_01203.D00", 12, 3},
                          {"t3_00705.d00", 7, 5},
                          {"S0120_3.D00", 20, 3}, // "_" anywhere: characters 4-6 and 7-8
                          {"S", 0, 0}};
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Namensnummern n = NummernImNamen(QString::fromLatin1(fall.name));
        EXPECT_EQ(n.kv, fall.kv);
        EXPECT_EQ(n.rv, fall.rv);
    }
    // The prefix is the race type plus one, so 0 gives "1_" and 2 gives "3_"; 1 and null leave the
    // name alone. It goes between the letter and the digits, where NummernImNamen allows for it.
    EXPECT_EQ(MitFlugartpraefix("/d/S01203.D00", u'S', 0), QStringLiteral("/d/S1_01203.D00"));
    EXPECT_EQ(MitFlugartpraefix("/d/S01203.D00", u'S', 1), QStringLiteral("/d/S01203.D00"));
    EXPECT_EQ(MitFlugartpraefix("/d/T01203.D00", u'T', 2), QStringLiteral("/d/T3_01203.D00"));
    EXPECT_EQ(MitFlugartpraefix("/d/T01203.D00", u'T', QVariant()),
              QStringLiteral("/d/T01203.D00"));
    // A four-digit regional number keeps its digits.
    EXPECT_EQ(MitFlugartpraefix("/d/S123403.D00", u'S', 0), QStringLiteral("/d/S1_123403.D00"));
}
