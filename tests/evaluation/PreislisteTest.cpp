/*
 * Runs the calculation of a small race with a list writer attached and checks the result where it
 * ends up: the page texts in table Preisliste, the column heading in RV and the text file
 * Preislst.txt. A test first sets parameters, fanciers, clocks and pigeons in the database, then
 * calls Berechnen() once and reads the results back. Pages and file carry the same pigeon lines,
 * but the file adds the heading and the form feeds. The expected speeds count from a release on 15
 * June at 07:00.
 */
#include "Preisliste.h"
#include "Auswertungsumgebung.h"
#include "Berechnung.h"
#include "Datenbank.h"
#include "Testumgebung.h"
#include "Wertungsflug.h"

#include <QFile>

namespace {

class Preislistentest : public Auswertungsumgebung
{
protected:
    // Runs the calculation with the prize list; true when the list was finished.
    bool Berechnen()
    {
        const Wertungsflug flug = Flug();
        // The writer is local, so it is destroyed before a test opens the file. An empty result of
        // FlugBerechnen turns into false, which is how a stopped list shows.
        Preislistenschreiber schreiber(*Datenbank, flug, Datei(QStringLiteral("Preislst.txt")));
        return FlugBerechnen(*Datenbank, flug, &schreiber).has_value();
    }
    QStringList Seiten()
    {
        return Abfrage(QStringLiteral("SELECT Eintrag FROM Preisliste ORDER BY rowid"));
    }
    QString Überschrift() { return Abfrage(QStringLiteral("SELECT Überschrift FROM RV")).value(0); }

    // Two clubs; 4 pigeons set, 50 %: two prizes. A hen, a pigeon with its sex Null, and one
    // below the minimum speed on the second day.
    void KleinerFlug()
    {
        Parameter({{"ProzentPreise", 50}});
        const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 2);
        const qint32 b = Züchter(2, 7, QStringLiteral("Bauer-Schmidtmeyer"), 301500, 2);
        RichtigeUhr(a);
        RichtigeUhr(b);
        Taube(a, 101, Zeit(6, 15, 12, 0));
        const qint32 henne = Taube(b, 201, Zeit(6, 15, 12, 10));
        const qint32 ohne = Taube(a, 102, Zeit(6, 16, 7, 0));
        Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET Geschlecht='w' WHERE ID=?"),
                             {henne});
        Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET Geschlecht=NULL WHERE ID=?"),
                             {ohne});
    }
};

const QString schmal =
    QStringLiteral("Rang Verbandsring   Züchtername      V/Z  Vermes. Uhrzeit Uhr Diff  m/min   "
                   "Aspkt. Benennungen AS");

TEST_F(Preislistentest, narrow_list_of_a_worked_race)
{
    KleinerFlug();

    ASSERT_TRUE(Berechnen());

    const QString blanks11(11, QLatin1Char(' '));
    // Adler: 300,000 m in 300 min is 1000 m/min; Bauer: 301,500 m in 310 min is 972,581. Two
    // prizes give 100 and 50 ace points. Club 2 and fancier 7 print as 02007, the name is cut to
    // 15 characters, and the sex shows only as the w after 201. Pigeon 102 has no rank, and its
    // arrival time stands in place of the speed.
    EXPECT_EQ(
        Seiten(),
        QStringList({QStringLiteral("   1 06013 24  101 Adler           01001 300000 12:00:00 "
                                    " 1    0 1000,000 100,00 ") +
                     blanks11 + QStringLiteral("\r\n") +
                     QStringLiteral("   2 06013 24  201w Bauer-Schmidtme 02007 301500 "
                                    "12:10:00  1    0  972,581  50,00 ") +
                     blanks11 + QStringLiteral("\r\n") + QString(46, QLatin1Char(' ')) +
                     QStringLiteral("2.  Konstatiertag\r\n") +
                     QStringLiteral("     06013 24  102 Adler           01001 300000 "
                                    "07:00:00  1    0 07:00:00        ") +
                     blanks11 + QStringLiteral("\r\n")}));
    EXPECT_EQ(Überschrift(), schmal);
    EXPECT_EQ(Dateiinhalt(Datei(QStringLiteral("Preislst.txt"))),
              Dateiinhalt(Testdaten(QStringLiteral("preisliste/Preislst-schmal.txt"))));
}

TEST_F(Preislistentest, wide_list_with_a_club_100_fancier_and_points)
{
    KleinerFlug();
    // Five set at 50 % are 2.5, rounded up to three prizes, so the ace points fall by thirds. One
    // list part of 10 points gives each prize the same 10,00.
    Parameter({{"Listenteilung", 1}, {"PunkteproTeil", 10}});
    // FremdVerein replaces club 100 in the V/Z column, which reads 05003. KV 7 and RV 4 fill the
    // extra column as 00704, where the other fanciers show 00000.
    const qint32 f = Züchter(100, 3, QStringLiteral("Fremder"), 299000, 1,
                             {{"KV", 7}, {"RV", 4}, {"FremdVerein", 5}});
    RichtigeUhr(f);
    Taube(f, 301, Zeit(6, 15, 11, 59, 30));

    ASSERT_TRUE(Berechnen());

    const QString blanks11(11, QLatin1Char(' '));
    EXPECT_EQ(Seiten(),
              QStringList({QStringLiteral("   1 06013 24  101 Adler           00000 01001 300000 "
                                          "12:00:00  1    0 1000,000 100,00  10,00 ") +
                           blanks11 + QStringLiteral("\r\n") +
                           QStringLiteral("   2 06013 24  301 Fremder         00704 05003 299000 "
                                          "11:59:30  1    0  998,331  66,67  10,00 ") +
                           blanks11 + QStringLiteral("\r\n") +
                           QStringLiteral("   3 06013 24  201w Bauer-Schmidtme 00000 02007 301500 "
                                          "12:10:00  1    0  972,581  33,33  10,00 ") +
                           blanks11 + QStringLiteral("\r\n") + QString(46, QLatin1Char(' ')) +
                           QStringLiteral("2.  Konstatiertag\r\n") +
                           QStringLiteral("     06013 24  102 Adler           00000 01001 300000 "
                                          "07:00:00  1    0 07:00:00               ") +
                           blanks11 + QStringLiteral("\r\n")}));
    EXPECT_EQ(Überschrift(),
              QStringLiteral("Rang Verbandsring   Züchtername     RegV/RV V/Z Vermes. Uhrzeit Uhr "
                             "Diff  m/min   Aspkt. Punkte Benennungen AS"));
}

// The parameter is the number of pigeons: 60 fills the first page exactly, 61 puts one line on the
// second.
class Seitenumbruch : public Preislistentest, public ::testing::WithParamInterface<int>
{
};

// All listed (100 %); one pigeon a second on the release day.
TEST_P(Seitenumbruch, sixty_pigeons_a_page_and_a_page_break_in_the_file)
{
    const int anzahl = GetParam();
    Parameter({{"ProzentPreise", 100}});
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, anzahl);
    RichtigeUhr(a);
    // i becomes minutes and seconds, so the speeds are distinct and pigeon 1000 + i takes rank i +
    // 1: 1059 arrives at 12:00:59 and is 60th, 1060 at 12:01:00 is 61st.
    for (int i = 0; i < anzahl; ++i)
        Taube(a, 1000 + i, Zeit(6, 15, 12, i / 60, i % 60));

    ASSERT_TRUE(Berechnen()) << qPrintable(dialoge->texte().join('|'));

    const QStringList seiten = Seiten();
    // Two pages even for 60 pigeons: the second is then stored without a line, which the count of
    // anzahl - 60 = 0 below expects.
    ASSERT_EQ(seiten.size(), 2);
    // 60 lines and an empty line after every tenth.
    EXPECT_EQ(seiten[0].count(QStringLiteral("\r\n")), 66);
    // In the stored page the empty line after the sixtieth pigeon still belongs to the first page;
    // in the file it comes after the break.
    EXPECT_TRUE(seiten[0].endsWith(QString(11, QLatin1Char(' ')) + QStringLiteral("\r\n\r\n")))
        << qPrintable(seiten[0].right(40));
    EXPECT_EQ(seiten[1].count(QStringLiteral("\r\n")), anzahl - 60);
    if (anzahl == 61) {
        EXPECT_TRUE(seiten[1].startsWith(QStringLiteral("  61 06013 24 1060 Adler")))
            << qPrintable(seiten[1]);
    }

    const QByteArray datei = Dateiinhalt(Datei(QStringLiteral("Preislst.txt")));
    // The file is Latin-1, with ü as the single byte FC. The literal is split there because the c
    // that follows is a hex digit and would be read as part of the escape.
    const QByteArray kopf = QByteArray("Rang Verbandsring   Z\xFC"
                                       "chtername      V/Z  Vermes. "
                                       "Uhrzeit Uhr Diff  m/min   Aspkt. Benennungen AS\r\n") +
                            QByteArray(97, '-') + "\r\n";
    EXPECT_TRUE(datei.startsWith(kopf));
    const qsizetype umbruch = datei.indexOf('\f');
    // indexOf gives -1 when there is no form feed; stopping here keeps the slices below from being
    // taken at a false position.
    ASSERT_GT(umbruch, 0);
    // The sixtieth line, the break with the heading again, then the tenth pigeon's empty line.
    EXPECT_TRUE(datei.left(umbruch).endsWith("           \r\n"));
    EXPECT_TRUE(datei.left(umbruch).contains("  60 06013 24 1059 Adler"));
    EXPECT_EQ(datei.mid(umbruch + 1, kopf.size() + 2), kopf + "\r\n");
    EXPECT_EQ(datei.count('\f'), 1);
}

INSTANTIATE_TEST_SUITE_P(Preisliste, Seitenumbruch, ::testing::Values(60, 61));

TEST_F(Preislistentest, an_arrival_more_than_255_days_after_the_release_stops_the_list)
{
    Parameter({{"ProzentPreise", 100}});
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 3);
    // Without a clock correction, on a clock set long before.
    Uhr(a, 1, Zeit(6, 14, 18, 0), Zeit(6, 14, 18, 0), Zeit(6, 14, 18, 0));
    Taube(a, 101, Zeit(6, 15, 12, 0));
    // 15 June 2024 plus 256 days, one more than the list accepts; the next test takes the day
    // before.
    Taube(a, 102, QDateTime(QDate(2025, 2, 26), QTime(12, 0)));
    // A marker: a heading written by the stopped run would replace it.
    Datenbank->Ausführen(QStringLiteral("UPDATE RV SET Überschrift='alt'"));

    EXPECT_FALSE(Berechnen());

    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral(
                  "Die Ankunft der Taube D601324102 liegt 256 Tage nach dem Auflaß!")}));
    EXPECT_EQ(Überschrift(), QStringLiteral("alt"));
    // The list of this run as far as it came: no full page stored, the text so far in the file.
    EXPECT_TRUE(Seiten().isEmpty());
    const QByteArray datei = Dateiinhalt(Datei(QStringLiteral("Preislst.txt")));
    EXPECT_TRUE(datei.contains("   1 06013 24  101 Adler")) << datei.constData();
    // The bare digits are searched, so no other figure printed for this race may contain 102.
    EXPECT_FALSE(datei.contains("102"));
}

TEST_F(Preislistentest, an_arrival_255_days_after_the_release_is_listed_under_day_256)
{
    Parameter({{"ProzentPreise", 100}});
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 2);
    RichtigeUhr(a);
    Taube(a, 101, Zeit(6, 15, 12, 0));
    // 255 days after the release; the release day itself counts as day 1, hence 256 in the day
    // line.
    Taube(a, 102, QDateTime(QDate(2025, 2, 25), QTime(12, 0)));

    ASSERT_TRUE(Berechnen()) << qPrintable(dialoge->texte().join('|'));

    const QStringList zeilen = Seiten().value(0).split(QStringLiteral("\r\n"));
    ASSERT_EQ(zeilen.size(), 4);
    EXPECT_TRUE(zeilen[0].startsWith(QStringLiteral("   1 06013 24  101")));
    EXPECT_EQ(zeilen[1], QString(46, QLatin1Char(' ')) + QStringLiteral("256.  Konstatiertag"));
    EXPECT_TRUE(zeilen[2].startsWith(QStringLiteral("   2 06013 24  102")))
        << qPrintable(zeilen[2]);
    EXPECT_EQ(Überschrift(), schmal);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// In speed order a pigeon of the release day may follow one of the next day: its day line
// "1." stands before it again, in the pages and in the file.
TEST_F(Preislistentest, a_release_day_pigeon_after_a_next_day_one_gets_the_day_line_1_again)
{
    Parameter({{"ProzentPreise", 100}});
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 1);
    const qint32 b = Züchter(1, 2, QStringLiteral("Bauer"), 600000, 1);
    const qint32 c = Züchter(1, 3, QStringLiteral("Claus"), 100000, 1);
    RichtigeUhr(a);
    RichtigeUhr(b);
    RichtigeUhr(c);
    // 1000 m/min; the next morning 600 km in 82,860 - 28,800 s, 665.927 m/min; 100 km in
    // 50,400 s, below the minimum speed and so last.
    Taube(a, 101, Zeit(6, 15, 12, 0));
    Taube(b, 201, Zeit(6, 16, 6, 1));
    Taube(c, 301, Zeit(6, 15, 21, 0));

    ASSERT_TRUE(Berechnen()) << qPrintable(dialoge->texte().join('|'));

    const QString seite = Seiten().value(0);
    QStringList folge;
    // Day lines are kept whole, pigeon lines cut to the ring: 13 characters after the four of the
    // rank and a blank.
    for (const QString& zeile : seite.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        folge << (zeile.endsWith(QStringLiteral("Konstatiertag")) ? zeile.trimmed()
                                                                  : zeile.mid(5, 13));
    // The list opens without a day line, since its first pigeon is of the release day; after that
    // each change of day, forwards or back, brings one.
    EXPECT_EQ(folge, QStringList({"06013 24  101", "2.  Konstatiertag", "06013 24  201",
                                  "1.  Konstatiertag", "06013 24  301"}));
    // Fewer than 60 pigeons, so no break: heading, dashes and then the page text exactly as
    // stored.
    EXPECT_EQ(QString::fromLatin1(Dateiinhalt(Datei(QStringLiteral("Preislst.txt")))),
              schmal + QStringLiteral("\r\n") + QString(schmal.size(), QLatin1Char('-')) +
                  QStringLiteral("\r\n") + seite);
}

} // namespace
