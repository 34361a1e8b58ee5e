/*
 * Tests a chain of steps and then the commands built on them: record lines become entries, entries
 * become page texts of fixed length, and the texts go to a recording printer or into a file. The
 * page tests hand in fancier, page capacity and time themselves. The output tests take the
 * capacity from the printer's paper and the time from the time service, which their fixture sets
 * to the same moment, so they can use Einsatzseiten and Ringseiten to build what they expect. The
 * golden texts are therefore what pins the layout itself; the output tests would follow a layout
 * change without failing.
 */
#include "Listenrekonstruktion.h"

#include "Codepage.h"
#include "Fehler.h"
#include "Programm.h"
#include "Rekonstruktionsdaten.h"
#include "Testdrucker.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"

#include <QFile>

// The basketing list and the ring list rebuilt from the lines of the W and T files: the pages
// as golden text, then their printing and saving.

namespace {

using namespace Listenrekonstruktion;

// The header of Müller's pages, its lines as split at CR LF.
QStringList Kopf(const QString& titelzeile)
{
    return {
        QString(),
        titelzeile,
        QString(titelzeile.size(), u'='),
        QStringLiteral("VEREINSNR.: 05                                      ") +
            Programm::Kennung(),
        QStringLiteral("ZÜCHTERNR.: 012                                     09.05.2026"),
        QStringLiteral("NAME      : Müller, Hans                            14:05 Uhr"),
    };
}
const QString Einsatzkopf = QStringLiteral("Rekonstruierte EINSATZLISTE , RegV-Nr 012 , RV 03");
const QString Ringkopf = QStringLiteral("Rekonstruierte RINGLISTE , RegV-Nr 012 , RV 03");
const QString Seite1 = QString(52, u' ') + QStringLiteral("Seite 1");
// The headings put M before V W P, while a pigeon record carries its flags in the order V W P M A
// B C D. An entry therefore picks M out of the fourth place: "V  M  CD" prints M and V first, then
// C and D.
const QString Einsatzüberschrift =
    QStringLiteral(" NR. ____ Ringnummer      Ankunft  _________ AS M  V W P A B C D");

// A whole page as its lines: the header, page lines 6 to `letzte` with `zeilen` from 6 on,
// and the empty piece after the last line end.
QStringList Seite(const QString& titelzeile, const QStringList& zeilen, int letzte = 63)
{
    // With six header lines and six more from the caller, 52 empty lines fill the page up to index
    // 63, and the closing piece makes 65. Lines beyond `letzte` are not cut off, so a page that is
    // too long shows up as a difference in the comparison.
    QStringList seite = Kopf(titelzeile) + zeilen;
    while (seite.size() < letzte + 1)
        seite << QString();
    return seite << QString();
}

QStringList Zeilen(const QString& text)
{
    // A page ends with CR LF, so the split gives one empty piece more than the page has lines. The
    // expected sizes count it: 65 pieces for 64 lines.
    return text.split(QStringLiteral("\r\n"));
}

// The entries of a page: its lines from 10 on that are not empty.
QStringList Einträge(const QString& seite)
{
    // Skips the header (0 to 5), the page number (6), an empty line (7), the headings (8) and the
    // rule (9). Entries and filler follow, and only the filler is empty.
    QStringList einträge = Zeilen(seite).mid(10);
    einträge.removeAll(QString());
    return einträge;
}

// Pigeons whose rings count up from 1001, so an entry tells which record it came from: the third
// becomes 10030078 and prints as D1003.26.0078. The number must stay at four digits, or the ring
// no longer has eight.
QList<QByteArray> Tauben(int anzahl)
{
    QList<QByteArray> zeilen;
    for (int i = 1; i <= anzahl; ++i)
        zeilen << Taubensatz("  ", "26", QByteArray::number(1000 + i).append("0078").constData());
    return zeilen;
}

// Ring records numbered in their last four digits: the 51st gets ring 01230051, which prints as
// "00123 25    51". Entry number and running number agree, so a record in the wrong column or on
// the wrong page is easy to spot.
QList<QByteArray> Ringe(int anzahl)
{
    QList<QByteArray> zeilen;
    for (int i = 1; i <= anzahl; ++i)
        zeilen << Ringsatz(
            "  ", "25",
            QByteArray("0123").append(QByteArray::number(i).rightJustified(4, '0')).constData());
    return zeilen;
}

} // namespace

TEST(Listenrekonstruktion, a_basketing_page_as_golden_text)
{
    // Each line stands for one rule: blanks around a record do no harm, another fancier's pigeon
    // and a record of another kind are skipped without using up a number, and the next fancier's
    // record ends the walk. The last pigeon must stay off the page although it comes with the same
    // default fancier number as the first.
    const QList<QByteArray> zeilen{
        Züchtersatz("05012", QStringLiteral("Müller, Hans")),
        "  " + Taubensatz() + "  ",
        Taubensatz("NL", "25", "01234567", "1005063015", "V  M  CD", "12"),
        "305013  2612340078w10905140509VWPMABCD03", // another fancier's pigeon
        "2050121080518300009052015422015101",
        Züchtersatz("05013"),
        Taubensatz(),
    };

    const Einsatzlauf lauf = Einsatzseiten(zeilen, 1, Müller, 50, Jetzt);

    // The walk starts at index 1, after the fancier's own record. It stops at the fancier record
    // at index 5 and returns the index after it, so a caller that wants to handle that record has
    // to step back by one.
    EXPECT_EQ(lauf.weiter, 6);
    ASSERT_EQ(lauf.seiten.size(), 1);
    EXPECT_EQ(Zeilen(lauf.seiten[0]),
              Seite(Einsatzkopf,
                    {
                        Seite1,
                        QString(),
                        Einsatzüberschrift,
                        QString(65, u'-'),
                        QStringLiteral("001       D1234.26.0078   09140509           03 M  V W P "
                                       "A B C D"),
                        QStringLiteral("002       N2501.23.4567   10063015           12 M  V     "
                                       "    C D"),
                    }));
}

TEST(Listenrekonstruktion, basketing_pages_hold_fifty_entries_and_a_next_fancier_closes_a_page)
{
    // A full page is finished at its last entry, and what follows decides on the next one. At the
    // end of the file a page without entries is dropped, but a next fancier's record closes it and
    // so brings it out. This is why 50 pigeons give one page or two, and none give no page or one.
    const struct
    {
        const char* name;
        int tauben;
        bool nächsterZüchter;
        QList<int> einträge; // per page
    } fälle[] = {
        {"no pigeon record, then the next fancier: one page of header and headings", 0, true, {0}},
        {"no pigeon record at the end of the file: no page", 0, false, {}},
        {"49 records", 49, true, {49}},
        {"50 records, then the next fancier: a second page without entries", 50, true, {50, 0}},
        {"50 records at the end of the file", 50, false, {50}},
        {"51 records", 51, true, {50, 1}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QList<QByteArray> zeilen = QList<QByteArray>{Züchtersatz("05012")} + Tauben(fall.tauben);
        if (fall.nächsterZüchter)
            zeilen << Züchtersatz("05013") << Taubensatz();

        const Einsatzlauf lauf = Einsatzseiten(zeilen, 1, Müller, 50, Jetzt);

        // The fancier record at index 0 and the pigeons take up the first lines. At the end of the
        // file the result is the size of the list, for 49 pigeons 50; with a next fancier it is
        // 51, one past his record at index 50.
        EXPECT_EQ(lauf.weiter, fall.tauben + (fall.nächsterZüchter ? 2 : 1));
        ASSERT_EQ(lauf.seiten.size(), fall.einträge.size());
        for (qsizetype s = 0; s < lauf.seiten.size(); ++s) {
            const QStringList seite = Zeilen(lauf.seiten[s]);
            ASSERT_EQ(seite.size(), 65);
            EXPECT_EQ(seite[6], QString(52, u' ') + QStringLiteral("Seite %1").arg(s + 1));
            EXPECT_EQ(seite[8], Einsatzüberschrift);
            const QStringList einträge = Einträge(lauf.seiten[s]);
            // An ASSERT, because the indexing in the expected counts and the checks of first and
            // last entry below rely on the page being as expected.
            ASSERT_EQ(einträge.size(), fall.einträge[s]);
            // Numbered from 1 on every page; the rings run on over the pages.
            if (!einträge.isEmpty()) {
                EXPECT_TRUE(einträge.first().startsWith(QStringLiteral("001       D")));
                EXPECT_TRUE(
                    einträge.last().startsWith(QStringLiteral("%1       D%2.26.0078")
                                                   .arg(einträge.size(), 3, 10, QLatin1Char('0'))
                                                   .arg(1000 + 50 * s + einträge.size())));
            }
        }
    }
}

TEST(Listenrekonstruktion, a_fanfold_basketing_page_holds_55_entries_and_ends_with_line_68)
{
    const Einsatzlauf lauf = Einsatzseiten(Tauben(56), 0, Müller, 55, Jetzt);

    ASSERT_EQ(lauf.seiten.size(), 2);
    const QStringList erste = Zeilen(lauf.seiten[0]);
    ASSERT_EQ(erste.size(), 70);
    EXPECT_TRUE(erste[64].startsWith(QStringLiteral("055       D1055.26.0078")));
    EXPECT_EQ(erste[68], QString());
    EXPECT_EQ(Einträge(lauf.seiten[1]).size(), 1);
}

TEST(Listenrekonstruktion, the_dotted_ring_by_the_shape_of_the_ring)
{
    // A blank or 0 in the second place of the form gives four digits, year, four digits, behind
    // the first character. With a letter there, one letter is shown and the year comes first: NL,
    // 25, 01234567 becomes N25, 01, 23, 4567. Blanks inside a ring stay, as in "A0140.21. 123",
    // but those leading the ring of " B" are dropped before it is cut into 12, 34 and 56.
    const struct
    {
        const char* form;
        const char* jahr;
        const char* ring;
        const char* punktiert;
    } fälle[] = {
        {"D ", "26", "12340078", "D1234.26.0078"},
        {"X ", "26", "12340078", "X1234.26.0078"},
        {"D0", "26", "12340078", "D1234.26.0078"},
        {"X0", "26", "12340078", "X1234.26.0078"},
        {" 0", "26", "12340078", "01234.26.0078"},
        {"00", "26", "12340078", "01234.26.0078"},
        // The W export's German ring: without a letter of its own it shows as "D".
        {"  ", "26", "12340078", "D1234.26.0078"},
        {"A ", "21", "0140 123", "A0140.21. 123"},
        {"NL", "25", "01234567", "N2501.23.4567"},
        {" B", "24", "  123456", "B2412.34.56"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.form);
        EXPECT_EQ(PunktierterRing(Taubensatz(fall.form, fall.jahr, fall.ring)),
                  QString::fromLatin1(fall.punktiert));
    }
}

TEST(Listenrekonstruktion, a_short_pigeon_record_shows_zeros_for_what_it_lacks)
{
    // The time digits 0905140509 print as 09140509, the third and fourth left out. Here they break
    // off after 090514, so the missing places become 0000, the AS column 00 and each flag 0. A
    // single AS digit, as in the next record, is filled from the left: 3 becomes 03.
    EXPECT_EQ(Einsatzeintrag("305012  2612340078w1090514", 7),
              QStringLiteral("007       D1234.26.0078   09140000           00 0  0 0 0 0 0 0 0"));
    EXPECT_EQ(Einsatzeintrag("305012  2612340078w10905140509VWPMABCD3", 1),
              QStringLiteral("001       D1234.26.0078   09140509           03 M  V W P A B C D"));
}

TEST(Listenrekonstruktion, the_ring_text_by_the_shape_of_the_ring)
{
    // German forms and "A " split the ring into four and four digits: 01230456 gives 0123 behind a
    // 0, and 456 without its leading zero. "NL" and "B " take all eight digits as one number, so
    // 00000012 shows as 12. Either way the text before the sex is 14 characters wide, which keeps
    // the columns straight.
    const struct
    {
        const char* form;
        const char* jahr;
        const char* ring;
        const char* geschlecht;
        const char* text;
    } fälle[] = {
        {"D ", "04", "01230456", "w", "00123 04   456 w"},
        {"  ", "04", "01230456", "w", "00123 04   456 w"},
        {"X0", "26", "06010012", "m", "00601 26    12 m"},
        {" 0", "26", "06010012", "m", "00601 26    12 m"},
        {"A ", "21", "01400123", "m", "A0140 21   123 m"},
        {"NL", "26", "01234567", "m", "NL 26  1234567 m"},
        {"B ", "25", "00000012", "w", "B  25       12 w"},
        // A running number that is no number stands as it is.
        {"D ", "26", "0123 12a", "w", "00123 26   12a w"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.form);
        EXPECT_EQ(Ringtext(Ringsatz(fall.form, fall.jahr, fall.ring, fall.geschlecht)),
                  QString::fromLatin1(fall.text));
    }
    // The number is filled up with blanks to three places, not with zeros as in the basketing
    // list. Of the ten characters of the electronic ring, an entry shows the first eight.
    EXPECT_EQ(Ringeintrag(Ringsatz(), 7), QStringLiteral("  7. 00123 04   456 w   0A1B2C3D"));
    EXPECT_EQ(Ringeintrag(Ringsatz(), 123), QStringLiteral("123. 00123 04   456 w   0A1B2C3D"));
}

TEST(Listenrekonstruktion, a_ring_page_as_golden_text)
{
    // Another fancier's record stands between two of Müller's. It is passed over without ending
    // the list, and the record after it gets number 2. Ringseiten goes through all lines and tells
    // the fancier by the record itself, so it has no index to return.
    const QList<QByteArray> zeilen{
        Ringsatz("D ", "04", "01230456", "w", "FFFFFFFFFF"),
        Ringsatz("NL", "26", "01234567", "m", "0A1B2C3D4E", "05013"), // another fancier
        "  " + Ringsatz("A ", "21", "01400123", "m", "0A1B2C3D4E") + "  ",
    };

    const QStringList seiten = Ringseiten(zeilen, Müller, 50, Jetzt);

    ASSERT_EQ(seiten.size(), 1);
    EXPECT_EQ(Zeilen(seiten[0]),
              Seite(Ringkopf, {
                                  Seite1,
                                  QString(),
                                  QStringLiteral(" NR. VERBANDSNUMMER     EL. RING"),
                                  QString(32, u'-'),
                                  QStringLiteral("  1. 00123 04   456 w   FFFFFFFF"),
                                  QStringLiteral("  2. A0140 21   123 m   0A1B2C3D"),
                              }));
}

TEST(Listenrekonstruktion, ring_pages_fill_the_left_column_then_the_right_one)
{
    const QString eine = QStringLiteral(" NR. VERBANDSNUMMER     EL. RING");
    const QString zwei = eine + QStringLiteral("      NR. VERBANDSNUMMER     EL. RING");
    // A page takes twice `proSpalte` entries, and numbers run on over the pages, unlike in the
    // basketing list. On fanfold, entries 1 to 55 stand on the left and 56 to 110 on the right, so
    // 111 opens the second page. The second heading appears only on a page whose left column
    // overflows.
    const struct
    {
        const char* name;
        int tauben;
        int proSpalte;
        QList<QStringList> seiten; // each: heading, line 10, the last line of the left column
    } fälle[] = {
        {"no pigeon: no page", 0, 50, {}},
        {"50 on A4: one column",
         50,
         50,
         {{eine, "  1. 00123 25     1 w   0A1B2C3D", " 50. 00123 25    50 w   0A1B2C3D"}}},
        {"51 on A4: the 51st beside the first",
         51,
         50,
         {{zwei, "  1. 00123 25     1 w   0A1B2C3D      51. 00123 25    51 w   0A1B2C3D",
           " 50. 00123 25    50 w   0A1B2C3D"}}},
        {"112 on fanfold: the second page goes on with 111",
         112,
         55,
         {{zwei, "  1. 00123 25     1 w   0A1B2C3D      56. 00123 25    56 w   0A1B2C3D",
           " 55. 00123 25    55 w   0A1B2C3D     110. 00123 25   110 w   0A1B2C3D"},
          {eine, "111. 00123 25   111 w   0A1B2C3D", ""}}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const QStringList seiten = Ringseiten(Ringe(fall.tauben), Müller, fall.proSpalte, Jetzt);
        ASSERT_EQ(seiten.size(), fall.seiten.size());
        for (qsizetype s = 0; s < seiten.size(); ++s) {
            const QStringList zeilen = Zeilen(seiten[s]);
            ASSERT_EQ(zeilen.size(), fall.proSpalte + 15);
            EXPECT_EQ(zeilen[6], QString(52, u' ') + QStringLiteral("Seite %1").arg(s + 1));
            EXPECT_EQ(zeilen[8], fall.seiten[s][0]);
            EXPECT_EQ(zeilen[9],
                      fall.seiten[s][0] == eine
                          ? QString(32, u'-')
                          : QString(32, u'-') + QStringLiteral("     ") + QString(32, u'-'));
            EXPECT_EQ(zeilen[10], fall.seiten[s][1]);
            EXPECT_EQ(zeilen[9 + fall.proSpalte], fall.seiten[s][2]);
        }
    }
}

TEST(Listenrekonstruktion, the_search_finds_the_three_files_of_the_race)
{
    // The W name comes first and yields both numbers: 012 and 03 are its characters 2 to 6. The S
    // and T names must carry the same numbers, though they sort before it. In the case with two S
    // files, S01203.D00 replaces S01203-alt.D00, then T01203-Jungtauben.D00 completes the set, and
    // the search stops before it reaches T01203.D00.
    const struct
    {
        const char* name;
        QStringList namen;
        std::optional<QStringList> gefunden; // W, S, T, KV, RV
    } fälle[] = {
        {"the export's names",
         {"S01203.D00", "T01203.D00", "W012031926_0017.D00"},
         QStringList{"W012031926_0017.D00", "S01203.D00", "T01203.D00", "012", "03"}},
        {"an older name of 12 characters, in lower case",
         {"s01203.d00", "t01203.d00", "w01203xx.d00"},
         QStringList{"w01203xx.d00", "s01203.d00", "t01203.d00", "012", "03"}},
        {"a W name of another length is passed over",
         {"S01203.D00", "T01203.D00", "W0120.D00", "W00705.D01", "W012031926_0017.D00"},
         QStringList{"W012031926_0017.D00", "S01203.D00", "T01203.D00", "012", "03"}},
        {"of two W names the first",
         {"S00705.D00", "S01203.D00", "T00705.D00", "T01203.D00", "W007051926_0017.D00",
          "W012031926_0017.D00"},
         QStringList{"W007051926_0017.D00", "S00705.D00", "T00705.D00", "007", "05"}},
        {"the race-type prefix of the export's S and T files",
         {"S1_01203.D00", "T3_01203.D00", "W012031926_0017.D00"},
         QStringList{"W012031926_0017.D00", "S1_01203.D00", "T3_01203.D00", "012", "03"}},
        {"of two S files the later, the search ending once all three are known",
         {"S01203-alt.D00", "S01203.D00", "T01203-Jungtauben.D00", "T01203.D00",
          "W012031926_0017.D00"},
         QStringList{"W012031926_0017.D00", "S01203.D00", "T01203-Jungtauben.D00", "012", "03"}},
        {"another association's S file does not count",
         {"S00705.D00", "T01203.D00", "W012031926_0017.D00"},
         std::nullopt},
        {"no W file", {"S01203.D00", "T01203.D00", "X012031926_0017.D00"}, std::nullopt},
        {"only W names of other lengths", {"S01203.D00", "T01203.D00", "W01203.D00"}, std::nullopt},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const std::optional<Exportdateien> dateien = ExportdateienSuchen(fall.namen);
        // An ASSERT, since the expected list is dereferenced below once a result is there.
        ASSERT_EQ(dateien.has_value(), fall.gefunden.has_value());
        if (dateien) {
            EXPECT_EQ(QStringList({dateien->w, dateien->s, dateien->t, dateien->kv, dateien->rv}),
                      *fall.gefunden);
        }
    }
}

TEST(Listenrekonstruktion, the_file_list_holds_the_plain_files_with_a_d_extension)
{
    QTemporaryDir ordner;
    for (const char* name : {"W012031926_0017.D00", "s01203.d00", "T01203.dat", "R01203.txt",
                             "liesmich", ".S01203.D00", "a.D00"})
        DateiSchreiben(ordner.filePath(QString::fromLatin1(name)), "x");
    ASSERT_TRUE(QDir(ordner.path()).mkdir(QStringLiteral("Tauben.D00")));

    // The order ignores case; otherwise the capital T and W would come before "a.D00". It matters
    // because the search for the three files depends on the order of the names. Dropped are the
    // hidden file, the folder with a matching name and files with no extension in d, while ".dat"
    // counts as one.
    EXPECT_EQ(Dateiliste(ordner.path()),
              QStringList({"a.D00", "s01203.d00", "T01203.dat", "W012031926_0017.D00"}));
    // A folder that does not exist raises an error, so it cannot be mistaken for a folder without
    // files.
    EXPECT_EQ(FehlerBei([&] { Dateiliste(ordner.filePath(QStringLiteral("fehlt"))); }), 76);
}

namespace {

// Printing and saving: a recording printer, a folder for the save files.
class Listenausgabe : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        // The output functions take no time as a parameter. Without this, their page headers would
        // differ from the pages the tests build with Jetzt.
        Zeitdienst::JetztSetzen(Jetzt);
    }

    std::optional<qsizetype> Einsatzliste(const QList<QByteArray>& zeilen, Ausgabe ausgabe)
    {
        return Einsatzliste_rekonstruieren(Müller, zeilen, 0, Datei(QStringLiteral("K.D00")),
                                           ausgabe);
    }

    // Must be declared before `drucker`: members are initialised in the order of their
    // declaration, and the reference is bound through this one.
    Testdruckerschutz schutz;
    Testdrucker& drucker = *schutz.drucker;
};

// The first value asks for printing, the second for saving; a test that wants both passes {true,
// true}.
const Ausgabe Drucken{true, false};
const Ausgabe Speichern{false, true};

} // namespace

TEST_F(Listenausgabe, the_paper_sets_the_page_and_other_paper_is_asked_for)
{
    // 56 entries need two sheets at 50 as well as at 55 per page, so the number of sheets does not
    // show which capacity was used. The entries left for the second sheet do: 6 on A4, 1 on
    // fanfold.
    const struct
    {
        const char* name;
        int papier;
        std::optional<int> antwort;
        int seiten; // printed sheets of 56 entries, 0 for none
    } fälle[] = {
        {"A4", 9, std::nullopt, 2},
        {"German standard fanfold", 40, std::nullopt, 2},
        {"other paper, Yes: as fanfold", 8, vbYes, 2},
        {"other paper, No: nothing", 8, vbNo, 0},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // SetUp runs once for the whole table, so what the previous case recorded has to be
        // cleared by hand.
        dialoge->meldungen.clear();
        drucker.protokoll.clear();
        drucker.blätter.clear();
        drucker.papier = fall.papier;
        if (fall.antwort)
            dialoge->Antworten({*fall.antwort});

        const std::optional<qsizetype> weiter = Einsatzliste(Tauben(56), Drucken);

        if (fall.antwort) {
            ASSERT_EQ(dialoge->meldungen.size(), 1);
            EXPECT_EQ(dialoge->meldungen[0].text,
                      QStringLiteral("Ungültiges Papierformat!\nMöchten Sie trotzdem fortfahren?"));
            EXPECT_EQ(dialoge->meldungen[0].knöpfe(), vbYesNo);
            // With Yes and No the second button is No, so pressing Enter without reading does not
            // start a print on unknown paper.
            EXPECT_EQ(dialoge->meldungen[0].standardknopf(), vbDefaultButton2);
        } else {
            EXPECT_TRUE(dialoge->meldungen.isEmpty());
        }
        // Declining gives no value rather than an index, so the caller can tell it from a walk
        // that was carried out.
        EXPECT_EQ(weiter.has_value(), fall.seiten > 0);
        ASSERT_EQ(drucker.blätter.size(), fall.seiten);
        if (fall.seiten == 0)
            continue;
        const int proSeite = fall.papier == 9 ? 50 : 55;
        // One page change for two sheets: it comes between pages and not after the last, which
        // would feed out an empty sheet.
        EXPECT_EQ(drucker.protokoll, QStringList({"Schrift Courier New 10", "Beginnen", "NeueSeite",
                                                  "DokumentBeenden"}));
        EXPECT_EQ(Einträge(drucker.blätter[1].join(QStringLiteral("\r\n"))).size(), 56 - proSeite);
    }
}

TEST_F(Listenausgabe, printing_makes_no_printer_check_and_a_page_without_entries_gets_its_sheet)
{
    drucker.drucker = 0;
    // Fifty pigeons fill the A4 page exactly, and the next fancier's record closes a second one
    // with header and headings. The walk returns 51, one past that record at index 50.
    QList<QByteArray> zeilen = Tauben(50);
    zeilen << Züchtersatz("05013");

    EXPECT_EQ(Einsatzliste(zeilen, Drucken), 51);

    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    ASSERT_EQ(drucker.blätter.size(), 2);
    const Einsatzlauf lauf = Einsatzseiten(zeilen, 0, Müller, 50, Jetzt);
    EXPECT_EQ(drucker.blätter[1], Zeilen(lauf.seiten[1]));
    EXPECT_FALSE(drucker.läuft);
}

TEST_F(Listenausgabe, a_saved_list_separates_its_pages_and_is_ansi_with_cr_lf)
{
    // 101 pigeons at 50 per page make three pages, the smallest number with a page in the middle.
    // The separator stands between pages, not after the last, and each page is followed by one
    // more CR LF.
    const QList<QByteArray> zeilen = Tauben(101);

    Einsatzliste(zeilen, Speichern);

    const QStringList seiten = Einsatzseiten(zeilen, 0, Müller, 50, Jetzt).seiten;
    ASSERT_EQ(seiten.size(), 3);
    const QString trenner = QStringLiteral("--- Neue Seite ---\r\n");
    EXPECT_EQ(Dateiinhalt(Datei(QStringLiteral("K.D00"))),
              Codepage::AlsAnsi(seiten[0] + "\r\n" + trenner + seiten[1] + "\r\n" + trenner +
                                seiten[2] + "\r\n"));
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, the C of CHTERNR would become part of it. The single byte DC for Ü shows ANSI;
    // UTF-8 would need two bytes.
    EXPECT_TRUE(Dateiinhalt(Datei(QStringLiteral("K.D00")))
                    .contains("\r\nZ\xDC"
                              "CHTERNR.: 012"));
    EXPECT_TRUE(drucker.protokoll.isEmpty());
}

TEST_F(Listenausgabe, a_failing_printer_passes_its_error_on_with_the_document_ended)
{
    int gedruckt = 0;
    // The second call fails, so at least one has succeeded and the document is open when the error
    // comes. It must be ended before the error goes on, or the printer would still count as
    // running.
    drucker.eingriff = [&](const QString& aufruf) {
        if (aufruf == QLatin1String("Drucken") && ++gedruckt == 2)
            throw Fehler(Fehlernummer::Druckerfehler);
    };

    EXPECT_EQ(FehlerBei([&] { Einsatzliste(Tauben(51), Drucken); }), 482);

    EXPECT_EQ(drucker.protokoll.last(), QStringLiteral("DokumentBeenden"));
    EXPECT_FALSE(drucker.läuft);
}

TEST_F(Listenausgabe, the_ring_list_replaces_its_own_file_and_keeps_any_other)
{
    const QByteArray pigeons = Ringsatz() + "\r\n" + Ringsatz("NL", "26", "01234567") + "\r\n";
    // The list's file name is the T name with R as its first letter. T1_01203.D00 leads to a free
    // name, while T01203.D00 leads to R01203.D00, where the race schedule lies.
    DateiSchreiben(Datei(QStringLiteral("T1_01203.D00")), pigeons);
    DateiSchreiben(Datei(QStringLiteral("T01203.D00")), pigeons);
    const QByteArray reiseplan = Dateiinhalt(Testdaten(QStringLiteral("austausch/R01203.D00")));
    DateiSchreiben(Datei(QStringLiteral("R01203.D00")), reiseplan);
    const QString medium = ordner.path();

    // Saved twice: the second list replaces the first.
    for (int i = 0; i < 2; ++i)
        Ringliste_rekonstruieren(Müller, medium, QStringLiteral("T1_01203.D00"), Speichern);
    const QStringList seiten =
        Ringseiten({Ringsatz(), Ringsatz("NL", "26", "01234567")}, Müller, 50, Jetzt);
    // Comparing the whole content also shows that the second run did not append, since the page
    // would then stand there twice.
    EXPECT_EQ(Dateiinhalt(Datei(QStringLiteral("R1_01203.D00"))),
              Codepage::AlsAnsi(seiten[0] + "\r\n"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());

    // Beside the race-schedule file of the same name: printed, not saved, the file unchanged.
    Ringliste_rekonstruieren(Müller, medium, QStringLiteral("T01203.D00"), {true, true});
    EXPECT_EQ(dialoge->texte(),
              QStringList({"Die Datei R01203.D00 ist keine Ringliste und bleibt unverändert."}));
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
    EXPECT_EQ(Dateiinhalt(Datei(QStringLiteral("R01203.D00"))), reiseplan);
    // The two runs before only saved, so this one sheet comes from the call whose saving was
    // refused: the refusal does not stop the printing.
    EXPECT_EQ(drucker.blätter.size(), 1);

    // Printed only, it is left alone without a word.
    dialoge->meldungen.clear();
    Ringliste_rekonstruieren(Müller, medium, QStringLiteral("T01203.D00"), Drucken);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(Dateiinhalt(Datei(QStringLiteral("R01203.D00"))), reiseplan);
}

// The walk over the W file without the window: every record of the fancier gets his lists under
// the name it carries, a basketing walk that ends on his next record takes that record up, and
// the basketing list of an earlier run is gone first.
TEST_F(Listenausgabe, every_record_of_the_fancier_gets_his_lists_under_its_name)
{
    const QList<QByteArray> zeilen{
        "***Version 1.00 Revision 0 - 09.05.2026",
        Züchtersatz("05012", QStringLiteral("Müller, Hans")),
        Taubensatz(),
        Züchtersatz("05012", QStringLiteral("Müller, H.")),
        Taubensatz("NL", "25", "01234567"),
        Züchtersatz("04001", QStringLiteral("Janssen")),
        "304001 B2400345678 10905130000        0000",
    };
    QByteArray w;
    for (const QByteArray& zeile : zeilen)
        w += zeile + "\r\n";
    // The S file is named here but not created, so the rebuilding has to manage without it.
    const Exportdateien dateien{QStringLiteral("W012031926_0017.D00"), QStringLiteral("S01203.D00"),
                                QStringLiteral("T01203.D00"), QStringLiteral("012"),
                                QStringLiteral("03")};
    DateiSchreiben(Datei(dateien.w), w);
    DateiSchreiben(Datei(dateien.t), Ringsatz() + "\r\n");
    // The basketing list goes under the W name with K as its first letter. Both of Müller's
    // records add to this one file, so old content has to be removed once before the walk and not
    // at each list.
    const QString kDatei = Datei(QStringLiteral("K012031926_0017.D00"));
    DateiSchreiben(kDatei, "alt");
    Züchterangaben züchter = Müller;
    // With the name emptied, the names in the headers can only come from the fancier records.
    züchter.name.clear();

    Listen_rekonstruieren(züchter, ordner.path(), dateien, {true, true}, Speichern);

    const QString einsatz = Codepage::AusAnsi(Dateiinhalt(kDatei));
    EXPECT_FALSE(einsatz.startsWith(QStringLiteral("alt")));
    EXPECT_EQ(einsatz.count(QStringLiteral("NAME      : Müller, Hans ")), 1);
    // Fails if the walk goes on behind the record that ended the first list: index 3 ends it, the
    // returned index is 4, and this name would never get a page.
    EXPECT_EQ(einsatz.count(QStringLiteral("NAME      : Müller, H. ")), 1);
    EXPECT_FALSE(einsatz.contains(QStringLiteral("Janssen")));
    // The ring list of the last record replaced that of the first.
    const QString ringe = Codepage::AusAnsi(Dateiinhalt(Datei(QStringLiteral("R01203.D00"))));
    EXPECT_EQ(ringe.count(QStringLiteral("NAME      : ")), 1);
    EXPECT_TRUE(ringe.contains(QStringLiteral("NAME      : Müller, H. ")));
    EXPECT_TRUE(drucker.protokoll.isEmpty());
}
