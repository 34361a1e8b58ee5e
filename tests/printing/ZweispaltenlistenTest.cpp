/*
 * Checks the two-column lists that put numbered pigeon entries on printed pages. Most tests hand
 * entries and a head to Zweispaltenliste::Seiten, which returns each page as a list of text lines,
 * and some pass a page on to Seitenzeilen to see it as printed. Ringliste and Korrekturliste
 * supply the form, the head and the text of a row. Lines are compared at fixed indexes: grid line
 * n is index n-1 in a page, but index n after Seitenzeilen. The last tests read pigeons and serial
 * numbers from a test database that a fixture fills.
 */
#include "Korrekturliste.h"
#include "Ringliste.h"

#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Listenrahmen.h"
#include "Programm.h"
#include "Testverband.h"
#include "Testzeile.h"

namespace {

const QDateTime jetzt(QDate(2025, 3, 1), QTime(9, 5));

// The 7 is printed as RegV-Nr 007 and the 5 as RV 05, so swapping the two shows in the title.
const Verbandsangaben musterstadt{7, 5, QStringLiteral("Musterstadt")};
// Values shorter than their places, so the head has to fill them: 03, 012 and 0000012345.
const Testzeile meier{{"VNr", 3}, {"ZNr", 12}, {"Name", "Meier, Hans"}, {"Seriennummer", "12345"}};

// A pigeon row; fields left out have no value.
Testzeile taube(QVariant land, QVariant verband, QVariant jahrgang, QVariant lfdNr,
                QVariant geschlecht, QVariant ering)
{
    return Testzeile{{"Land", land},   {"Verband", verband},       {"Jahrgang", jahrgang},
                     {"LfdNr", lfdNr}, {"Geschlecht", geschlecht}, {"ERing", ering}};
}

// Entries that say where they belong: "#" and the running number in 5 places.
QStringList einträge(int anzahl)
{
    QStringList liste;
    // Filled to four digits, so up to 9999 no entry is part of another and a text search finds
    // just the one meant; #1 would also match #10.
    for (int i = 1; i <= anzahl; ++i)
        liste << QStringLiteral("#%1").arg(i, 4, 10, QLatin1Char('0'));
    return liste;
}

// Needs a number of at least 1, since last() must not be called on an empty list.
QString eintrag(int nummer)
{
    return einträge(nummer).last();
}

struct Platz
{
    int seite; // from 1
    int zeile; // grid line, from 1
    bool rechts;
    bool operator==(const Platz&) const = default;
};

// Googletest finds this operator through the argument's namespace and uses it to show a mismatch
// in readable form.
std::ostream& operator<<(std::ostream& aus, const Platz& platz)
{
    return aus << "page " << platz.seite << " line " << platz.zeile
               << (platz.rechts ? " right" : " left");
}

// Where the entry stands in the pages; page 0 when nowhere.
Platz Fundort(const QList<QStringList>& seiten, const QString& gesucht)
{
    for (int s = 0; s < seiten.size(); ++s) {
        for (int z = 0; z < seiten[s].size(); ++z) {
            const qsizetype stelle = seiten[s][z].indexOf(gesucht);
            // A left entry starts its line at index 0, as the page lines carry no indent yet; a
            // hit further along is in the right column. In the ring list #0051 starts at index 10,
            // after the 5 characters of #0001 and a gap of 5.
            if (stelle >= 0)
                return {s + 1, z + 1, stelle > 0};
        }
    }
    return {0, 0, false};
}

const Zweispaltenliste::Kopf kopf{
    {"TITEL", "=====", "Z3", "Z4", "Z5", "SERIENNR. : 0000012345"}, "FUSS 1", "FUSS 2"};

TEST(Zweispaltenliste, entries_fill_the_left_column_then_the_right_one_page_by_page)
{
    struct Fall
    {
        const char* name;
        int proSpalte;
        int anzahl;
        // Two captions on each page, in page order.
        QList<bool> zweiÜberschriften;
        QList<QPair<int, Platz>> plätze;
    };
    // The second caption does not depend on the right column being used: with 55 per column, 52
    // entries all stand left and still get two captions. On A4 the change falls between 50 and 51
    // entries left for the page, and each page decides for itself: 150 entries give two captions,
    // then one.
    const Fall fälle[] = {
        {"A4, one pigeon", 50, 1, {false}, {{1, {1, 10, false}}}},
        {"A4, a column full", 50, 50, {false}, {{50, {1, 59, false}}}},
        {"A4, one in the right column",
         50,
         51,
         {true},
         {{50, {1, 59, false}}, {51, {1, 10, true}}}},
        {"A4, a page full", 50, 100, {true}, {{99, {1, 58, true}}, {100, {1, 59, true}}}},
        {"A4, one on page 2",
         50,
         101,
         {true, false},
         {{100, {1, 59, true}}, {101, {2, 10, false}}}},
        {"A4, 50 left on page 2", 50, 150, {true, false}, {{150, {2, 59, false}}}},
        {"A4, 51 left on page 2", 50, 151, {true, true}, {{151, {2, 10, true}}}},
        {"other paper, two captions while all stand left", 55, 52, {true}, {{52, {1, 61, false}}}},
        {"other paper, a column full", 55, 55, {true}, {{55, {1, 64, false}}}},
        {"other paper, one in the right column", 55, 56, {true}, {{56, {1, 10, true}}}},
        {"other paper, a page full", 55, 110, {true}, {{110, {1, 64, true}}}},
        {"other paper, one on page 2", 55, 111, {true, false}, {{111, {2, 10, false}}}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const auto seiten =
            Zweispaltenliste::Seiten(Ringliste::Form, kopf, einträge(fall.anzahl), fall.proSpalte);
        // Must stop the test on a mismatch, because the loop below indexes the expected captions
        // by page.
        ASSERT_EQ(seiten.size(), fall.zweiÜberschriften.size());
        for (int s = 0; s < seiten.size(); ++s) {
            SCOPED_TRACE(s + 1);
            // A page has 13 lines besides the entry lines, 50 + 13 = 63 or 55 + 13 = 68, and keeps
            // this length when few entries are left.
            EXPECT_EQ(seiten[s].size(), fall.proSpalte == 50 ? 63 : 68);
            // Index 7 is the caption line. One caption takes 32 characters, two take 32 + 5 + 32 =
            // 69.
            EXPECT_EQ(seiten[s][7].size(), fall.zweiÜberschriften[s] ? 69 : 32);
        }
        for (const auto& [nummer, platz] : fall.plätze)
            EXPECT_EQ(Fundort(seiten, eintrag(nummer)), platz) << nummer;
        // Every entry once: the rows of a page are emptied before the next one.
        int gesamt = 0;
        for (const QStringList& seite : seiten)
            for (const QString& zeile : seite)
                gesamt += static_cast<int>(zeile.count(QLatin1Char('#')));
        EXPECT_EQ(gesamt, fall.anzahl);
    }
}

// With 101 entries page 1 is full and page 2 holds one, so both caption lengths and both page
// numbers come up. Both forms are 69 wide, split as 32 + 5 + 32 and as 33 + 3 + 33.
TEST(Zweispaltenliste, each_list_keeps_its_indent_gap_caption_and_page_text)
{
    struct Fall
    {
        const char* name;
        const Zweispaltenliste::Form& form;
        QString rechts; // line 10 with pigeons 1 and 51 (A4)
        QString überschrift;
        QString linie;
        QString zeile6;   // page 1 of 2
        QString gedruckt; // line 10 as printed
    };
    const QString r1 = QStringLiteral("#0001"), r51 = QStringLiteral("#0051");
    const Fall fälle[] = {
        {"ring list", Ringliste::Form, r1 + QStringLiteral("     ") + r51,
         QStringLiteral(" NR. VERBANDSNUMMER     EL. RING      NR. VERBANDSNUMMER     EL. RING"),
         QString(32, u'-') + QStringLiteral("     ") + QString(32, u'-'),
         QStringLiteral("SERIENNR. : 0000012345") + QString(26, u' ') +
             QStringLiteral("... Seite 1 von 2"),
         QStringLiteral("    #0001     #0051")},
        {"correction list", Korrekturliste::Form, r1 + QStringLiteral("   ") + r51,
         QStringLiteral(" NR. VERBANDSNUMMER    EL. RING      NR. VERBANDSNUMMER    EL. RING  "),
         QString(33, u'-') + QStringLiteral("   ") + QString(33, u'-'),
         QStringLiteral("SERIENNR. : 0000012345") + QString(30, u' ') +
             QStringLiteral("Seite 1 von 2"),
         QStringLiteral("   #0001   #0051")},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const auto seiten = Zweispaltenliste::Seiten(fall.form, kopf, einträge(101), 50);
        ASSERT_EQ(seiten.size(), 2);
        // The two entries are joined by the gap alone and not filled to the column width. Straight
        // columns therefore depend on rows that already have their full 32 or 33 places.
        EXPECT_EQ(seiten[0][9], fall.rechts);
        EXPECT_EQ(seiten[0][7], fall.überschrift);
        EXPECT_EQ(seiten[0][8], fall.linie);
        EXPECT_EQ(seiten[0][5], fall.zeile6);
        EXPECT_EQ(seiten[1][5],
                  QString(fall.zeile6).replace(QStringLiteral("1 von"), QStringLiteral("2 von")));
        // Entry 101 is alone on page 2, so only the first caption is left.
        EXPECT_EQ(seiten[1][7], fall.überschrift.left(fall.form.überschrift.size()));
        EXPECT_EQ(seiten[0][61], QStringLiteral("FUSS 1"));
        EXPECT_EQ(seiten[0][62], QStringLiteral("FUSS 2"));

        const QStringList gedruckt = Zweispaltenliste::Seitenzeilen(fall.form, seiten[0]);
        // Seitenzeilen puts one empty line before the 63 of the page, which makes the index equal
        // to the grid line.
        ASSERT_EQ(gedruckt.size(), 64);
        EXPECT_EQ(gedruckt[0], QString());
        // Blank lines stay empty; the form's indent is not put before them.
        EXPECT_EQ(gedruckt[7], QString()); // grid line 7
        // The indent appears only here: 4 blanks for the ring list, 3 for the correction list.
        EXPECT_EQ(gedruckt[10], fall.gedruckt);
    }
}

// In the ring list the page text starts after 48 characters. A text of 22 gets 26 blanks, one of
// 47 gets one, one of 48 none, and one of 49 loses its last character.
TEST(Zweispaltenliste, line_6_is_cut_or_filled_to_its_length_before_the_page_text)
{
    struct Fall
    {
        QString zeile6;
        QString erwartet;
    };
    const Fall fälle[] = {
        {QStringLiteral("SERIENNR. : 0000000000"), QStringLiteral("SERIENNR. : 0000000000") +
                                                       QString(26, u' ') +
                                                       QStringLiteral("... Seite 1 von 1")},
        {QString(47, u'x'), QString(47, u'x') + QStringLiteral(" ... Seite 1 von 1")},
        {QString(48, u'x'), QString(48, u'x') + QStringLiteral("... Seite 1 von 1")},
        {QString(49, u'x'), QString(48, u'x') + QStringLiteral("... Seite 1 von 1")},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.zeile6.size());
        Zweispaltenliste::Kopf k = kopf;
        k.zeilen[5] = fall.zeile6;
        EXPECT_EQ(Zweispaltenliste::Seiten(Ringliste::Form, k, einträge(1), 50)[0][5],
                  fall.erwartet);
    }
}

// In both lists the running number normally ends at place 19. The ring list adds a blank, the sex,
// three blanks and 8 ring characters, 19 + 13 = 32. The correction list adds the sex, two
// underscores, a blank and 10 ring characters, 19 + 14 = 33.
TEST(Zweispaltenliste, rows_and_entries_take_the_form_of_their_ring_and_keep_their_places)
{
    struct Fall
    {
        const char* name;
        Testzeile taube;
        int nummer;
        QString ringliste;      // 32 places
        QString korrekturliste; // 33 places
    };
    // Prints as blanks. Association 0, in contrast, is a value of its own that makes the row show
    // the country, as in NL 21.
    const QVariant ohne;
    // Country D, once blanks around it are trimmed, gives five digits such as 00123; another
    // country gives A and four digits, A0045. The comparison is case-sensitive. Numbers too long
    // for their places are not cut but push the rest to the right: 123456 exceeds the five places
    // of the German form, so that ring list row has 33 characters instead of 32. The ring number,
    // however, is cut to 8 in the ring list.
    const Fall fälle[] = {
        {"German ring", taube("D", 123, 5, 678, "w", "0A1B2C3D4E"), 7,
         QStringLiteral("  7. 00123 05   678 w   0A1B2C3D"),
         QStringLiteral("  7. 00123 05   678w__ 0A1B2C3D4E")},
        {"association 0", taube("NL", 0, 21, 1234567, "w", "FFFFFFFFFF"), 12,
         QStringLiteral(" 12. NL 21  1234567 w   FFFFFFFF"),
         QStringLiteral(" 12. NL 21  1234567w__ FFFFFFFFFF")},
        {"German ring with blanks around the country", taube(" D ", 45, 24, 99, "", "12345678FF"),
         3, QStringLiteral("  3. 00045 24    99     12345678"),
         QStringLiteral("  3. 00045 24    99 __ 12345678FF")},
        {"other country, a cock", taube("B", 45, 24, 99, "", "12345678"), 3,
         QStringLiteral("  3. A0045 24    99     12345678"),
         QStringLiteral("  3. A0045 24    99 __ 12345678  ")},
        {"lower-case d is another country", taube("d", 45, 24, 99, "w", "12345678"), 3,
         QStringLiteral("  3. A0045 24    99 w   12345678"),
         QStringLiteral("  3. A0045 24    99w__ 12345678  ")},
        {"no values", taube(ohne, 0, 24, ohne, ohne, ohne), 4,
         QStringLiteral("  4.    24                      "),
         QStringLiteral("  4.    24          __           ")},
        {"no association nor year", taube("D", ohne, ohne, 12, "w", "ABC"), 5,
         QStringLiteral("  5.             12 w   ABC     "),
         QStringLiteral("  5.             12w__ ABC       ")},
        {"values longer than their places stay whole",
         taube("ABCD", 0, 24, 123456789, "w", "12345678"), 1000,
         QStringLiteral("1000. ABCD24 123456789 w   12345678"),
         QStringLiteral("1000. ABCD24 123456789w__ 12345678  ")},
        {"a long number in the German form", taube("D", 7, 24, 123456, "w", "12345678"), 1,
         QStringLiteral("  1. 00007 24 123456 w   12345678"),
         QStringLiteral("  1. 00007 24 123456w__ 12345678  ")},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Ringliste::Zeile(fall.taube, fall.nummer), fall.ringliste);
        EXPECT_EQ(Korrekturliste::Eintrag(fall.taube, fall.nummer), fall.korrekturliste);
    }
}

TEST(Ringliste, the_header_shows_the_association_the_fancier_the_time_and_the_signature_lines)
{
    const auto k = Ringliste::Kopf(musterstadt, meier, {}, jetzt);
    const QStringList erwartet{
        QStringLiteral("RINGLISTE RV Musterstadt, RegV-Nr 007 , RV 05"),
        QString(45, u'='),
        QStringLiteral("VEREINSNR.: 03").leftJustified(52) + Programm::Kennung(),
        QStringLiteral("ZÜCHTERNR.: 012").leftJustified(52) + QStringLiteral("01.03.2025"),
        QStringLiteral("NAME      : Meier, Hans").leftJustified(52) + QStringLiteral("09:05 Uhr"),
        QStringLiteral("SERIENNR. : 0000012345"),
    };
    EXPECT_EQ(k.zeilen, erwartet);
    // Signature lines as wide as the two columns, with the column gap of 5 between them.
    EXPECT_EQ(k.fuß1, QString(32, u'_') + QStringLiteral("     ") + QString(32, u'_'));
    EXPECT_EQ(k.fuß2, QStringLiteral("      Zuordnungskommission                       Züchter"));

    const auto korrektur =
        Korrekturliste::Kopf(musterstadt, meier, QStringLiteral("F1"), QStringLiteral("F2"), jetzt);
    EXPECT_EQ(korrektur.zeilen[0],
              QStringLiteral("KORREKTURLISTE RV Musterstadt, RegV-Nr 007 , RV 05"));
    // The rule is as long as the title: 45 for RINGLISTE, 50 here, as KORREKTURLISTE has five
    // letters more.
    EXPECT_EQ(korrektur.zeilen[1], QString(50, u'='));
    EXPECT_EQ(korrektur.zeilen.mid(2), erwartet.mid(2));
    EXPECT_EQ(korrektur.fuß1, QStringLiteral("F1"));
    EXPECT_EQ(korrektur.fuß2, QStringLiteral("F2"));
}

// The serial number part takes 22 characters, the comma one and the further numbers at most 25,
// together the 48 before the page text. With three long numbers the first two and their commas use
// 22 of the 25, which leaves X12 of the third.
TEST(Ringliste, line_6_shows_the_first_25_characters_of_the_further_serial_numbers)
{
    struct Fall
    {
        const char* name;
        QVariant seriennummer;
        QString weitere;
        QString zeile6; // before the page text
    };
    // A text of blanks counts like none, so no comma follows the serial number. A missing serial
    // number prints as ten zeros.
    const Fall fälle[] = {
        {"none", "12345", {}, QStringLiteral("SERIENNR. : 0000012345").leftJustified(48)},
        {"blank", "12345", QString(40, u' '),
         QStringLiteral("SERIENNR. : 0000012345").leftJustified(48)},
        {"one", "12345", QStringLiteral("E1234567,").leftJustified(40),
         QStringLiteral("SERIENNR. : 0000012345,E1234567,").leftJustified(48)},
        {"three of ten", "12345",
         QStringLiteral("E123456789,M123456789,X123456789,").leftJustified(40),
         QStringLiteral("SERIENNR. : 0000012345,E123456789,M123456789,X12")},
        {"no serial number",
         QVariant(),
         {},
         QStringLiteral("SERIENNR. : 0000000000").leftJustified(48)},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Testzeile züchter{
            {"VNr", 3}, {"ZNr", 12}, {"Name", "Meier"}, {"Seriennummer", fall.seriennummer}};
        const auto seiten = Zweispaltenliste::Seiten(
            Ringliste::Form, Ringliste::Kopf(musterstadt, züchter, fall.weitere, jetzt),
            einträge(1), 50);
        EXPECT_EQ(seiten[0][5], fall.zeile6 + QStringLiteral("... Seite 1 von 1"));
    }
}

// The y at the end shows whether the last character survives. With 55 per column a page has 68
// lines, 69 as printed, so the first footer is at index 67, and the indent of 3 comes on top of
// the 85.
TEST(Korrekturliste, a_footer_line_of_85_characters_is_printed_whole)
{
    const QString fuß = QString(84, u'x') + u'y';
    const auto seiten = Zweispaltenliste::Seiten(
        Korrekturliste::Form, Korrekturliste::Kopf(musterstadt, meier, fuß, {}, jetzt), einträge(1),
        55);
    const QStringList gedruckt = Zweispaltenliste::Seitenzeilen(Korrekturliste::Form, seiten[0]);
    ASSERT_EQ(gedruckt.size(), 69);
    EXPECT_EQ(gedruckt[67], QStringLiteral("   ") + fuß);
    EXPECT_EQ(gedruckt[68], QString());
}

// Weber's pigeon matches one of Meier's in country, year and association, so a query that ignored
// the fancier would return its number 1.
class Ringlistendaten : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        // Has to come first, since Testverband works on the Datenbank that the base class
        // provides.
        StammdatenTestumgebung::SetUp();
        Testverband verband(*Datenbank);
        verband.Verein(3, QStringLiteral("Heimat"));
        meier = verband.Züchter(3, 12, QStringLiteral("Meier"));
        weber = verband.Züchter(3, 13, QStringLiteral("Weber"));
        // The arguments run country, year, association, number, while taube() above takes the
        // association before the year. The insertion order deliberately differs from the order
        // expected in the results.
        verband.Taube(meier, QStringLiteral("NL"), 25, 0, 10);
        verband.Taube(meier, QStringLiteral("D"), 24, 123, 10);
        verband.Taube(meier, QStringLiteral("D"), 25, 123, 9);
        verband.Taube(meier, QStringLiteral("B"), 5, 45, 700);
        verband.Taube(meier, QStringLiteral("D"), 0, 123, 11);
        verband.Taube(weber, QStringLiteral("D"), 25, 123, 1);
    }

    // An ID; in the fixture's tests it hides the row of the same name at the top.
    qint32 meier = 0;
    qint32 weber = 0;
};

// The year counts by its last two digits: 2005 finds year 5, 2000 finds year 0. AlteUndJährige
// takes whatever is not of the given year, even later ones, so 2005 also returns the birds of 24
// and 25.
TEST_F(Ringlistendaten, the_selections_take_the_young_birds_of_the_year_given)
{
    struct Fall
    {
        Zweispaltenliste::Taubenauswahl auswahl;
        int jahr;
        QList<qint64> lfdNr;
    };
    using A = Zweispaltenliste::Taubenauswahl;
    // The order goes by country, B, D, then NL, and within D it runs 9, 10, 11. The first 10 is
    // the D bird of 24, the last the NL bird of 25; the young birds of 2025 are thus D 9 and NL
    // 10.
    const Fall fälle[] = {
        {A::AlleTauben, 2025, {700, 9, 10, 11, 10}},
        {A::Jungtauben, 2025, {9, 10}},
        {A::AlteUndJährige, 2025, {700, 10, 11}},
        {A::Jungtauben, 2005, {700}},
        {A::AlteUndJährige, 2005, {9, 10, 11, 10}},
        {A::Jungtauben, 2000, {11}},
        {A::Jungtauben, 2026, {}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(fall.auswahl) << " " << fall.jahr);
        QList<qint64> lfdNr;
        for (const Zeilenabbild& taube :
             Zweispaltenliste::Tauben(*Datenbank, meier, fall.auswahl, fall.jahr))
            lfdNr << taube.Wert(QStringLiteral("LfdNr")).toLongLong();
        EXPECT_EQ(lfdNr, fall.lfdNr);
    }
}

// Each number is followed by a comma and the text has 40 characters: the first three take 9 + 9 +
// 11 = 29, the rest is blanks. X before E shows that nothing is sorted.
TEST_F(Ringlistendaten, the_further_serial_numbers_are_the_fanciers_own_in_stored_order)
{
    // Without further numbers the text is empty, not 40 blanks.
    EXPECT_EQ(Ringliste::WeitereSeriennummern(*Datenbank, meier), QString());
    Testverband verband(*Datenbank);
    for (const char* nummer : {"X2222222", "E1111111", "M123456789"})
        verband.Einfügen(QStringLiteral("BGSN"), {{"ZID", meier}, {"Nummer", nummer}});
    verband.Einfügen(QStringLiteral("BGSN"), {{"ZID", weber}, {"Nummer", "E9999999"}});
    EXPECT_EQ(Ringliste::WeitereSeriennummern(*Datenbank, meier),
              QStringLiteral("X2222222,E1111111,M123456789,").leftJustified(40));

    // The fourth number and its comma fill the 40 exactly, 29 + 11, so the fifth no longer
    // appears.
    for (const char* nummer : {"E000000001", "E000000002"})
        verband.Einfügen(QStringLiteral("BGSN"), {{"ZID", meier}, {"Nummer", nummer}});
    EXPECT_EQ(Ringliste::WeitereSeriennummern(*Datenbank, meier),
              QStringLiteral("X2222222,E1111111,M123456789,E000000001,"));
}

} // namespace
