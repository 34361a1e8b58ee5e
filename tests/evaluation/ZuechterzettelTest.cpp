/*
 * Runs the sheet writer on a small computed race and checks both of its results: rows of the
 * Züchterzettel table and text files in the Zettel folder. Each test first calls GerechneterFlug,
 * which enters fanciers, clocks and pigeons and has FlugBerechnen rank them. It then changes
 * parameters, fees or older data as needed and calls Schreiben. The expected ranks, points and
 * percentages follow from that one data set, so a change to it also reaches the expected texts and
 * the stored files under zzettel. The fees come from ProgrammIni, which SetUp points at a file for
 * the test.
 */
#include "Zuechterzettel.h"
#include "Auswertungsumgebung.h"
#include "Berechnung.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Globale.h"
#include "Testumgebung.h"

#include <QDir>

namespace {

// Each sheet of the race carries this same first heading, so the tests tell sheets apart by Kopf2.
const QString kopf1 = QStringLiteral("RV: RV Test    Flugnr.: 1    Reims    Auflaß: 15.06.2024");
// The width of the Benennungen column: eight letters with seven spaces between them make 15. A
// pigeon without any still fills the column.
const QString blanks15(15, QLatin1Char(' '));

class Zetteltest : public Auswertungsumgebung
{
protected:
    void SetUp() override
    {
        Auswertungsumgebung::SetUp();
        // The file has to be named before the fees are written, because StringValue stores into
        // the file that ProgrammIni points to at that moment.
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
        Gebühren(QStringLiteral("0,50"), QStringLiteral("2,50"));
    }
    // Sets both fees as the text a clerk would enter, with a decimal comma. An empty or null text
    // stands for "no fee" and makes the sheet leave out the line.
    void Gebühren(const QString& korb, const QString& liste)
    {
        ProgrammIni.StringValue(QStringLiteral("Korbgeld"), QStringLiteral("Korb"), korb);
        ProgrammIni.StringValue(QStringLiteral("Korbgeld"), QStringLiteral("Liste"), liste);
    }

    // 11 pigeons set, 50 %: six prizes; four list parts of two (points 13, 10.50, 8).
    // Adler (7 set, a clock 10 s fast, flat): prizes 1, 3 and 6, one clocked without prize,
    // one below the minimum speed on the second day, two not clocked. D'Angelo (3 set):
    // prizes 4 and 5, one not clocked. Fremder of club 100 (1 set): prize 2. Leer: entered
    // with nothing set (TGesetzt empty). Ohne: entered, but without a loft distance.
    void GerechneterFlug()
    {
        // 50 % of 7 + 3 + 1 + 0 = 11 pigeons is 5.5, which gives six prizes. Spread over four
        // parts that is two per part, rounded up, so ranks 1 and 2 earn 13, ranks 3 and 4 earn
        // 10.50, ranks 5 and 6 earn 8, and the fourth part stays empty. Each part is 2.5 below the
        // one before, which is Abstufung.
        Parameter({{"ProzentPreise", 50},
                   {"Listenteilung", 4},
                   {"PunkteproTeil", 10},
                   {"Abstufung", 2.5},
                   {"Zusatzpunkte", 1}});
        const Felder kv = {{"KV", 12}, {"RV", 3}};
        const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 7, kv);
        const qint32 b = Züchter(2, 7, QStringLiteral("D'Angelo"), 301500, 3, kv);
        // KV 7, RV 4 and FremdVerein 5 replace the club number 100 in the heading and in the file
        // name, giving "007 04 05 003" and 0070405.003.
        const qint32 f = Züchter(100, 3, QStringLiteral("Fremder"), 299000, 1,
                                 {{"KV", 7}, {"RV", 4}, {"FremdVerein", 5}});
        // The NULL set just below must read as 0: this fancier still gets a sheet, with "Gesetzt:
        // 0" and 0,00 %.
        const qint32 leer = Züchter(1, 5, QStringLiteral("Leer"), 300000, 0, kv);
        Datenbank->Ausführen(
            QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=NULL WHERE ZüchterID=?"), {leer});
        Testverband v(*Datenbank);
        v.ZüchterImFlug(1, v.Züchter(1, 9, QStringLiteral("Ohne"), kv), 0);

        // The last two times lie 10 s apart, which the sheet shows as Diff 10. The difference also
        // enters the speed: D'Angelo's 301500 m at 972,581 m/min are 310 minutes to 12:10, so the
        // race starts at 07:00, while Adler's 300000 m at 999,445 m/min are 300 minutes 10 s for
        // an arrival at 12:00:00.
        Uhr(a, 1, Zeit(6, 14, 18, 0), Zeit(6, 16, 18, 0), Zeit(6, 16, 18, 0, 10));
        RichtigeUhr(b);
        RichtigeUhr(f);
        // The bits of Benennungen do not follow the printed order V W P M A B C D. The value 15
        // prints V, W, P and A, while 128 + 64 on pigeon 106 prints M and D.
        TaubeMit(a, 101, Zeit(6, 15, 12, 0), 1, {{"Benennungen", 15}, {"AktionSK", 5}});
        TaubeMit(a, 102, Zeit(6, 15, 12, 5), 1, {}, QStringLiteral("w"));
        TaubeMit(a, 103, Zeit(6, 15, 12, 20), 1, {{"Benennungen", 255}});
        TaubeMit(a, 104, Zeit(6, 15, 13, 0), 1, {{"AktionSK", 3}});
        // Arrives on the day after the start and so falls below the minimum speed. Its sheet line
        // has a time in the m/min column instead of a speed.
        TaubeMit(a, 105, Zeit(6, 16, 7, 0));
        // Not clocked; entered after 107 to show the order by number.
        TaubeMit(a, 107, QDateTime(), 0);
        TaubeMit(a, 106, QDateTime(), 0, {{"Benennungen", 128 + 64}, {"AktionSK", 12}},
                 QStringLiteral("w"));
        TaubeMit(b, 201, Zeit(6, 15, 12, 10));
        TaubeMit(b, 202, Zeit(6, 15, 12, 15));
        TaubeMit(b, 203, QDateTime(), 0);
        // Half a minute before noon gives 299000 m in 299.5 minutes, about 998.3 m/min. That is
        // just behind Adler's 999,445 and so takes rank 2.
        TaubeMit(f, 301, Zeit(6, 15, 11, 59, 30));

        ASSERT_TRUE(FlugBerechnen(*Datenbank, Flug()));
        // The computation may report progress too. Clearing the record here leaves only the calls
        // of the sheet writer for the test that compares them.
        hauptfenster.aufrufe.clear();
    }

    // A pigeon of `züchter` in race 1 with flight-data fields and its sex.
    void TaubeMit(qint32 züchter, qint32 lfdNr, const QDateTime& ankunft, int uhr = 1,
                  const Felder& flugdaten = {}, const QVariant& geschlecht = {})
    {
        Testverband v(*Datenbank);
        const qint32 id =
            v.Taube(züchter, QStringLiteral("D"), 24, 6013, lfdNr, {{"Geschlecht", geschlecht}});
        v.TaubeImFlug(1, züchter, id, Felder{{"Ankunft", ankunft}, {"Uhrnummer", uhr}} + flugdaten);
    }

    void Schreiben() { ZüchterzettelSchreiben(*Datenbank, Flug(), Zettelordner()); }
    // Tests that place no older file here do not create the folder either, so the writer has to
    // create it itself.
    QString Zettelordner() const { return Datei(QStringLiteral("Zettel")); }
    QString Zetteldatei(const QString& name) const { return Zettelordner() + '/' + name; }

    // Returns the five columns of one sheet as a list, with the body at index 4. The split relies
    // on Abfrage joining columns with "|", so no sheet text may contain that character. When no
    // row matches, the list holds a single empty text and value(4) is empty.
    QStringList Zettel(const QString& kopf2)
    {
        return Abfrage(QStringLiteral("SELECT Kopf1, Kopf2, Kopf3, Kopf4, Zettel FROM "
                                      "Züchterzettel WHERE Kopf2=?"),
                       {kopf2})
            .value(0)
            .split(u'|');
    }
    // Covers the whole table, including rows that are not sheets, so comparing it before and after
    // a run shows both deletions and additions.
    QStringList Köpfe() { return Abfrage(QStringLiteral("SELECT Kopf1 FROM Züchterzettel")); }
};

TEST_F(Zetteltest, sheet_with_points_column_as_row_and_file)
{
    GerechneterFlug();
    // A file of an earlier run, longer than the new one, is replaced.
    QDir().mkpath(Zettelordner());
    DateiSchreiben(Zetteldatei(QStringLiteral("0120301.001")), QByteArray(5000, 'x'));

    Schreiben();

    const QString punkte = QStringLiteral(" Punkte Benennungen     AS");
    // Compares the table row as a whole, so column widths count as much as values. The ace points
    // follow from the rank among six prizes: rank 1 gets 6/6 = 100,00, rank 3 gets 4/6 = 66,67 and
    // rank 6 gets 1/6 = 16,67. Pigeons with a prize come first, then those clocked without one,
    // then those not clocked. Three prizes from 7 set are 42,86 %.
    EXPECT_EQ(
        Zettel(QStringLiteral("Züchter: 01 001 Adler")),
        QStringList({kopf1, QStringLiteral("Züchter: 01 001 Adler"),
                     QStringLiteral("Entfernung: 300000 m    Mittlere RV-Entfernung: 300 km"),
                     QStringLiteral(" Rang Verbandsring    Ankunft Diff m/min    Aspkt.") + punkte,
                     // Prizes by rank: ace points of six prizes, points of parts 1, 2 and 3.
                     QStringLiteral("    1 06013 24  101 12:00:00   10  999,445 100,00  13,00 "
                                    "V W P   A       05\r\n"
                                    "    3 06013 24  102w 12:05:00   10  983,069  66,67  10,50 ") +
                         blanks15 +
                         QStringLiteral("\r\n"
                                        "    6 06013 24  103 12:20:00   10  937,012  16,67   8,00 "
                                        "V W P M A B C D\r\n") +
                         // Without prize by arrival; below the minimum speed its moved arrival,
                         // less the clock difference.
                         QStringLiteral("      06013 24  104 13:00:00   10  832,948 ") +
                         QString(14, QLatin1Char(' ')) + blanks15 + QStringLiteral(" 03\r\n") +
                         QStringLiteral("      06013 24  105 07:00:00   10 06:59:50 ") +
                         QString(14, QLatin1Char(' ')) + blanks15 + QStringLiteral("\r\n") +
                         QStringLiteral("      06013 24  106w nicht konstatiert") +
                         QString(20, QLatin1Char(' ')) + QStringLiteral("      M       D 12\r\n") +
                         QStringLiteral("      06013 24  107 nicht konstatiert") +
                         QString(20, QLatin1Char(' ')) + blanks15 +
                         QStringLiteral("\r\n\r\nGesetzt: 7\r\nPreise: 3 = 42,86%\r\n"
                                        "Korbgeld: 7 x 0,50 = 3,50\r\nListengeld: 2,50")}));
    // The file is compared byte for byte with a stored one, so line ends and the encoding of
    // umlauts are covered as well.
    EXPECT_EQ(Dateiinhalt(Zetteldatei(QStringLiteral("0120301.001"))),
              Dateiinhalt(Testdaten(QStringLiteral("zzettel/0120301.001"))));
}

TEST_F(Zetteltest, sheet_without_points_column_keeps_an_apostrophe)
{
    GerechneterFlug();
    // Changed after the computation on purpose: ranks and ace points are already stored, and only
    // the layout of the sheet reacts by dropping the points column.
    Parameter({{"Listenteilung", 0}});

    Schreiben();

    // Finding the row by a name with an apostrophe shows that the name went into the table
    // unharmed. Without the points column each line is 7 characters shorter, so the gap after
    // "nicht konstatiert" is 13 instead of 20. Ranks 4 and 5 of six prizes give 3/6 = 50,00 and
    // 2/6 = 33,33 ace points.
    EXPECT_EQ(Zettel(QStringLiteral("Züchter: 02 007 D'Angelo")),
              QStringList(
                  {kopf1, QStringLiteral("Züchter: 02 007 D'Angelo"),
                   QStringLiteral("Entfernung: 301500 m    Mittlere RV-Entfernung: 300 km"),
                   QStringLiteral(" Rang Verbandsring    Ankunft Diff m/min    Aspkt. "
                                  "Benennungen     AS"),
                   QStringLiteral("    4 06013 24  201 12:10:00    0  972,581  50,00 ") + blanks15 +
                       QStringLiteral("\r\n    5 06013 24  202 12:15:00    0  957,143 "
                                      " 33,33 ") +
                       blanks15 + QStringLiteral("\r\n      06013 24  203 nicht konstatiert") +
                       QString(13, QLatin1Char(' ')) + blanks15 +
                       QStringLiteral("\r\n\r\nGesetzt: 3\r\nPreise: 2 = 66,67%\r\n"
                                      "Korbgeld: 3 x 0,50 = 1,50\r\nListengeld: 2,50")}));
    EXPECT_EQ(Dateiinhalt(Zetteldatei(QStringLiteral("0120302.007"))),
              Dateiinhalt(Testdaten(QStringLiteral("zzettel/0120302.007"))));
}

TEST_F(Zetteltest, one_sheet_per_fancier_with_a_distance_in_club_order)
{
    GerechneterFlug();

    Schreiben();

    // The rowid shows the order of writing: club 1, club 2, then club 100, although the last sheet
    // is headed 007. "Ohne" is missing because it has no distance.
    EXPECT_EQ(Abfrage(QStringLiteral("SELECT Kopf2 FROM Züchterzettel ORDER BY rowid")),
              QStringList({QStringLiteral("Züchter: 01 001 Adler"),
                           QStringLiteral("Züchter: 01 005 Leer"),
                           QStringLiteral("Züchter: 02 007 D'Angelo"),
                           QStringLiteral("Züchter: 007 04 05 003 Fremder")}));
    // The folder lists by name, so Fremder's file comes first here although its sheet is written
    // last.
    EXPECT_EQ(QDir(Zettelordner()).entryList(QDir::Files),
              QStringList({"0070405.003", "0120301.001", "0120301.005", "0120302.007"}));
    // Nothing set and no pigeon: the body begins with the empty line.
    EXPECT_EQ(Zettel(QStringLiteral("Züchter: 01 005 Leer")).value(4),
              QStringLiteral("\r\nGesetzt: 0\r\nPreise: 0 = 0,00%\r\nKorbgeld: 0 x 0,50 = "
                             "0,00\r\nListengeld: 2,50"));
    EXPECT_EQ(Zettel(QStringLiteral("Züchter: 007 04 05 003 Fremder")).value(2),
              QStringLiteral("Entfernung: 299000 m    Mittlere RV-Entfernung: 300 km"));
    // Four sheets advance the display by 25 each. The fourth reports 99, and 100 follows as the
    // closing call.
    EXPECT_EQ(hauptfenster.aufrufe,
              QStringList({QStringLiteral("0:Züchterzettel werden erstellt...   "), "25", "50",
                           "75", "99", "100"}));
}

TEST_F(Zetteltest, replaces_older_sheets_and_ace_pages_but_keeps_the_summary_and_other_files)
{
    GerechneterFlug();
    Testverband v(*Datenbank);
    // Two "Züchterliste" rows must survive, while an older sheet ("RV: alt") and an ace page
    // ("ASListe") must go.
    for (const char* kopf : {"Züchterliste", "RV: alt", "ASListe", "Züchterliste"})
        v.Einfügen(QStringLiteral("Züchterzettel"), {{"Kopf1", QString::fromUtf8(kopf)}});
    QDir().mkpath(Zettelordner());
    // No fancier of this race has this file name, so the run must leave the file alone.
    DateiSchreiben(Zetteldatei(QStringLiteral("0990101.001")), "alt");

    Schreiben();

    // The two kept rows stay in front, followed by one new row for each of the four sheets.
    EXPECT_EQ(Köpfe(), QStringList({"Züchterliste", "Züchterliste", kopf1, kopf1, kopf1, kopf1}));
    EXPECT_EQ(Dateiinhalt(Zetteldatei(QStringLiteral("0990101.001"))), "alt");
}

TEST_F(Zetteltest, fee_lines_follow_the_ini_keys)
{
    GerechneterFlug();
    const QString preise = QStringLiteral("Gesetzt: 7\r\nPreise: 3 = 42,86%");
    // A null text leaves the fee out, whereas "0,00" is a fee and prints its line. The amounts are
    // printed with two decimals, so "1,5" becomes 1,50, and the basket fee is multiplied by the
    // pigeons set: 7 x 1,25 = 8,75.
    const struct
    {
        QString korb, liste, ende;
    } fälle[] = {
        {{}, {}, preise},
        {QStringLiteral("0,00"), {}, preise + QStringLiteral("\r\nKorbgeld: 7 x 0,00 = 0,00")},
        {{}, QStringLiteral("1,5"), preise + QStringLiteral("\r\nListengeld: 1,50")},
        {QStringLiteral("1,25"), QStringLiteral("0,00"),
         preise + QStringLiteral("\r\nKorbgeld: 7 x 1,25 = 8,75\r\nListengeld: 0,00")},
    };
    for (const auto& fall : fälle) {
        Gebühren(fall.korb, fall.liste);

        Schreiben();

        const QString körper = Zettel(QStringLiteral("Züchter: 01 001 Adler")).value(4);
        // The expected ending starts with the empty line, so an unexpected fee line anywhere in
        // the closing block fails the check too.
        EXPECT_TRUE(körper.endsWith(QStringLiteral("\r\n\r\n") + fall.ende))
            << qPrintable(fall.korb + '/' + fall.liste + ": " + körper.right(80));
    }
    // Absent keys, not only empty ones.
    ProgrammIni.ClearSection(QStringLiteral("Korbgeld"));
    Schreiben();
    EXPECT_TRUE(Zettel(QStringLiteral("Züchter: 01 001 Adler")).value(4).endsWith(preise));
}

TEST_F(Zetteltest, a_failure_leaves_the_older_rows)
{
    GerechneterFlug();
    Testverband v(*Datenbank);
    v.Einfügen(QStringLiteral("Züchterzettel"), {{"Kopf1", QStringLiteral("Züchterliste")}});
    v.Einfügen(QStringLiteral("Züchterzettel"), {{"Kopf1", QStringLiteral("RV: alt")}});
    // The snapshot holds one row that a successful run keeps and one that it deletes, so a
    // deletion that is not undone would show.
    const QStringList vorher = Köpfe();

    // The last sheet cannot be stored: no file of this run takes the place of an older one.
    QDir().mkpath(Zettelordner());
    DateiSchreiben(Zetteldatei(QStringLiteral("0120301.001")), "alt");
    // Fremder's sheet is the last in club order, so three sheets are already inserted when the
    // trigger strikes. Both the deletion of the old rows and those three inserts have to be
    // undone.
    Störung(*Datenbank, QStringLiteral("INSERT ON Züchterzettel WHEN NEW.Kopf2 LIKE '%Fremder'"));
    EXPECT_EQ(FehlerBei([this] { Schreiben(); }), 3000);
    EXPECT_EQ(Köpfe(), vorher);
    // Adler's new sheet would have this very name. The old content and the absence of other files
    // show that nothing is put in place before the rows have succeeded.
    EXPECT_EQ(QDir(Zettelordner()).entryList(QDir::Files), QStringList({"0120301.001"}));
    EXPECT_EQ(Dateiinhalt(Zetteldatei(QStringLiteral("0120301.001"))), QByteArray("alt"));
    // Removed so that the next two failures come from their own cause and not from the trigger.
    Datenbank->Ausführen(QStringLiteral("DROP TRIGGER Störung"));

    // A fee that is no number.
    Gebühren(QStringLiteral("abc"), QString());
    EXPECT_EQ(FehlerBei([this] { Schreiben(); }), 13);
    EXPECT_EQ(Köpfe(), vorher);

    // No fancier of the race with a loft distance.
    Gebühren(QString(), QString());
    // Takes the distance from each fancier, which leaves nobody to write a sheet for. The run must
    // fail before it gives up the older rows.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM ZüchterEntfernungen"));
    EXPECT_EQ(FehlerBei([this] { Schreiben(); }), 3021);
    EXPECT_EQ(Köpfe(), vorher);
}

} // namespace
