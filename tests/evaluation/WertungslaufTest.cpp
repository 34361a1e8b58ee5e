/*
 * Runs the evaluation of one race end to end against a test database and checks what it leaves
 * behind. Each test stores fanciers, clocks and pigeons through the fixture, reads the race with
 * Flug(), and, except in the tests of reading alone, hands it to FlugBerechnen, with or without a
 * writer for the prize list. The run corrects the clocks, builds the table Auswertung and then
 * ranks it; a run that stops early returns false and reports through one message box. The checks
 * therefore read the stored tables, the recorded messages and the progress calls, above all to
 * show which phases stay stored after a failure.
 */
#include "Auswertungsumgebung.h"
#include "Berechnung.h"
#include "Datenbank.h"
#include "Fehler.h"
#include "Fremdprogramm.h"
#include "Preisliste.h"
#include "Wertungsflug.h"

#include <QDir>
#include <functional>

namespace {

class Wertungslauf : public Auswertungsumgebung
{
};

TEST_F(Wertungslauf, reads_race_site_and_parameters)
{
    Parameter({{"NZeitvon", QTime(21, 30)},
               {"NZeitbis", QTime(5, 0)},
               {"ProzentPreise", 33},
               {"Listenteilung", 4},
               {"PunkteproTeil", 40},
               {"Abstufung", 10},
               {"Zusatzpunkte", 1}});

    const Wertungsflug flug = Flug();

    EXPECT_EQ(flug.nummer, 1);
    EXPECT_EQ(flug.ortID, reims);
    EXPECT_EQ(flug.ortName, QStringLiteral("Reims"));
    EXPECT_EQ(flug.auflaß, Zeit(6, 15, 7, 0));
    EXPECT_EQ(flug.rvEntfernung, 300);
    // From 21:30 to 05:00 the window passes midnight: 2.5 h + 5 h = 7.5 h = 27,000 s.
    EXPECT_EQ(flug.rv.nachtSekunden, 27000);
    // This limit and the next are not set by the test, so the values come from the rows the
    // fixture stores beforehand.
    EXPECT_EQ(flug.rv.uhrendifferung, 3.0);
    EXPECT_EQ(flug.rv.zeitverrechnung, 500.0);
    EXPECT_EQ(flug.rv.prozentPreise, 33.0);
    EXPECT_EQ(flug.rv.listenteilung, 4.0);
    EXPECT_EQ(flug.rv.punkteproTeil, 40.0);
    EXPECT_EQ(flug.rv.abstufung, 10.0);
    EXPECT_EQ(flug.rv.zusatzpunkte, 1.0);
}

TEST_F(Wertungslauf, empty_limits_stay_empty_and_the_mean_distance_rounds_halves_to_even)
{
    Parameter({{"Uhrendifferung", QVariant()}, {"Zeitverrechnung", QVariant()}});
    // 300.5 is the telling case: rounding halves up would give 301, while 299.5 and 301.5 come out
    // the same under both rules.
    const struct
    {
        double gespeichert;
        int kilometer;
    } fälle[] = {{299.5, 300}, {300.5, 300}, {301.5, 302}};
    for (const auto& fall : fälle) {
        Datenbank->Ausführen(QStringLiteral("UPDATE Orte SET RVEntfernung=?"), {fall.gespeichert});
        const Wertungsflug flug = Flug();
        EXPECT_EQ(flug.rvEntfernung, fall.kilometer) << fall.gespeichert;
        EXPECT_FALSE(flug.rv.uhrendifferung.has_value());
        EXPECT_FALSE(flug.rv.zeitverrechnung.has_value());
    }
}

TEST_F(Wertungslauf, a_race_that_does_not_exist_has_no_current_record)
{
    EXPECT_EQ(FehlerBei([this] { Flug(7); }), 3021);
}

// A new installation has no night window: an overnight flight counts whole, and each bound
// that is set takes off only its own part of the night.
TEST_F(Wertungslauf, empty_night_bounds_take_no_night_off_an_overnight_flight)
{
    struct Fall
    {
        const char* name;
        QVariant von, bis;
        int flugsekunden;
    };
    // Released at 07:00, arrived at 06:30 the next morning: 84,600 s from release to arrival.
    const QList<Fall> fälle{
        {"no_bounds", QVariant(), QVariant(), 84600},
        {"only_the_start", QTime(22, 0), QVariant(), 84600 - 7200},
        {"only_the_end", QVariant(), QTime(6, 0), 84600 - 21600},
        {"both", QTime(22, 0), QTime(6, 0), 84600 - 28800},
    };
    // One pigeon set and 100 % prizes give one prize, so the rank has to be 1 whatever the flight
    // time.
    Parameter({{"Zeitverrechnung", QVariant()}, {"ProzentPreise", 100}});
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 1);
    RichtigeUhr(a);
    Taube(a, 101, Zeit(6, 16, 6, 30));
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Both bounds are written in every round, the empty ones as Null, so that no bound of the
        // case before stays in force.
        Parameter({{"NZeitvon", fall.von}, {"NZeitbis", fall.bis}});

        ASSERT_TRUE(FlugBerechnen(*Datenbank, Flug())) << qPrintable(dialoge->texte().join('|'));

        // The rounds share one database, so a single row also shows that each run replaces the
        // table of the run before instead of adding to it.
        EXPECT_EQ(Abfrage(QStringLiteral("SELECT Flugsekunden, Rang FROM Auswertung")),
                  QStringList({QStringLiteral("%1|1").arg(fall.flugsekunden)}));
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
    }
}

TEST_F(Wertungslauf, a_rerun_after_a_later_arrival_leaves_no_stale_points)
{
    // 4 set, 25 %: one prize; one list part of 10 points plus 300 / 100 x 1.
    Parameter(
        {{"ProzentPreise", 25}, {"Listenteilung", 1}, {"PunkteproTeil", 10}, {"Zusatzpunkte", 1}});
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 2);
    const qint32 b = Züchter(1, 2, QStringLiteral("Bauer"), 300000, 2);
    RichtigeUhr(a);
    RichtigeUhr(b);
    Taube(a, 101, Zeit(6, 15, 12, 0));
    // Clock number 0 marks a pigeon that was not clocked; its missing arrival is then no error,
    // and it still counts among the pigeons set.
    const qint32 späte = Taube(b, 201, QDateTime(), 0);
    const auto punkte = [this] {
        return Abfrage(QStringLiteral("SELECT LfdNr, Aspunkte, Punkte FROM Taubenflugdaten JOIN "
                                      "Tauben ON Tauben.ID=TaubenID ORDER BY LfdNr"));
    };

    ASSERT_TRUE(FlugBerechnen(*Datenbank, Flug()));
    EXPECT_EQ(punkte(), QStringList({"101|100|13", "201|0|0"}));

    // The next device brings a faster pigeon: 101 drops out of the prizes.
    Datenbank->Ausführen(
        QStringLiteral("UPDATE Taubenflugdaten SET Ankunft=?, Uhrnummer=1 WHERE TaubenID=?"),
        {Zeit(6, 15, 11, 50), späte});
    ASSERT_TRUE(FlugBerechnen(*Datenbank, Flug()));

    // Both lofts lie 300,000 m away, so 11:50 beats 12:00 and takes the only prize. Pigeon 101
    // gets nothing in this run, yet its 100 and 13 from the first run must be set back to 0.
    EXPECT_EQ(punkte(), QStringList({"101|0|0", "201|100|13"}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Wertungslauf, a_failure_shows_the_runs_message_and_keeps_the_phases_before_it)
{
    // The clock correction succeeds (flat +10); the table fails on a pigeon without arrival.
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 2);
    // 10 s in two days are 5 s a day, above the limit of 3, so the factor is the whole deviation
    // of 10.
    Uhr(a, 1, Zeit(6, 14, 20, 0), Zeit(6, 16, 20, 0), Zeit(6, 16, 20, 0, 10));
    // No clock number 0 is passed here, so the pigeon counts as clocked and its empty arrival time
    // makes the run fail.
    Taube(a, 101, QDateTime());
    // A row from before the run: it is found again only if the failed phase takes back its
    // emptying of the table too.
    Testverband(*Datenbank).Einfügen(QStringLiteral("Auswertung"), {{"LfdNr", 999}});

    EXPECT_FALSE(FlugBerechnen(*Datenbank, Flug()));

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Fehler 94 ist in der Prozedur 'mnuBerechnen' aufgetreten!\n"
                             "Unzulässige Verwendung von Null\nDie Ankunftszeit fehlt.\n"
                             "Züchter: 01 001 Adler\nTaube: 06013 24  101"));
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
    // The clock factors are a phase of their own, so the later failure does not take them back.
    EXPECT_EQ(Abfrage(QStringLiteral("SELECT Faktor FROM Uhren")), QStringList({"10"}));
    EXPECT_EQ(Abfrage(QStringLiteral("SELECT LfdNr FROM Auswertung")), QStringList({"999"}));
    EXPECT_EQ(hauptfenster.aufrufe.last(), QStringLiteral("100"));
}

// The ranking and its prize list are stored as one: a list whose file fails, while it is
// written or when it is closed, leaves the ranking, the pages, the heading and the file of the
// previous run.
TEST_F(Wertungslauf, a_failure_in_the_list_undoes_the_ranking)
{
    struct Fall
    {
        const char* gerät;
        const char* meldung; // its beginning; %1 the passing file
    };
    // /dev/full refuses the data for lack of space, so writing fails; /dev/null swallows all data,
    // so the failure comes only when the file is closed.
    const QList<Fall> fälle{
        {"/dev/full", "Fehler 61 ist in der Prozedur 'mnuBerechnen' aufgetreten!\n"
                      "Datenträger voll: %1"},
        {"/dev/null", "Fehler 75 ist in der Prozedur 'mnuBerechnen' aufgetreten!\n"
                      "Fehler beim Zugriff auf Pfad/Datei: %1 ("},
    };
    Parameter({{"ProzentPreise", 100}, {"Überschrift", QStringLiteral("alt")}});
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 2);
    RichtigeUhr(a);
    const qint32 t = Taube(a, 101, Zeit(6, 15, 12, 0));
    Taube(a, 102, Zeit(6, 15, 12, 1));
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Aspunkte=50 WHERE TaubenID=?"),
                         {t});
    Datenbank->Ausführen(QStringLiteral("INSERT INTO Preisliste (Eintrag) VALUES ('alt')"));
    const QString datei = Datei(QStringLiteral("Preislst.txt"));
    DateiSchreiben(datei, "alt");
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.gerät);
        dialoge->meldungen.clear();
        // The list is first written under the name with .neu added, as the messages show. The
        // device stands in for that file, so the finished Preislst.txt is not touched by the
        // failure.
        Durchgangsdatei(datei, fall.gerät);
        const Wertungsflug flug = Flug();
        Preislistenschreiber preisliste(*Datenbank, flug, datei);

        EXPECT_FALSE(FlugBerechnen(*Datenbank, flug, &preisliste));

        EXPECT_TRUE(dialoge->letzterText().startsWith(
            QString::fromUtf8(fall.meldung).arg(datei + QStringLiteral(".neu"))))
            << qPrintable(dialoge->letzterText());
        // 10000 is the rank a row carries before the ranking. The table itself stays stored; had
        // the ranking stayed too, the two pigeons would hold ranks at 100 % prizes.
        EXPECT_EQ(Abfrage(QStringLiteral("SELECT Rang FROM Auswertung ORDER BY LfdNr")),
                  QStringList({"10000", "10000"}));
        // The 50 points come from the previous run: resetting them belongs to the ranking and is
        // undone with it.
        EXPECT_EQ(Abfrage(QStringLiteral("SELECT Aspunkte FROM Taubenflugdaten ORDER BY TaubenID")),
                  QStringList({"50", "0"}));
        EXPECT_EQ(Abfrage(QStringLiteral("SELECT Eintrag FROM Preisliste")), QStringList({"alt"}));
        EXPECT_EQ(Abfrage(QStringLiteral("SELECT Überschrift FROM RV")), QStringList({"alt"}));
        EXPECT_EQ(Dateiinhalt(datei), QByteArray("alt"));
    }
    // QDir::System makes the listing include device files; without it a passing file left behind
    // could go unnoticed.
    EXPECT_EQ(
        QDir(ordner.path()).entryList({QStringLiteral("Preislst*")}, QDir::Files | QDir::System),
        QStringList({"Preislst.txt"}));
}

TEST_F(Wertungslauf, no_clocked_pigeon_ends_after_the_message)
{
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 2);
    Taube(a, 101, QDateTime(), 0);

    EXPECT_FALSE(FlugBerechnen(*Datenbank, Flug()));

    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Im Flug sind keine konstatierte Tauben vorhanden!")}));
    EXPECT_EQ(hauptfenster.aufrufe.last(), QStringLiteral("100"));
}

// The run's two messages wait while the program holds no write lock: another program (without
// a busy wait) writes at each box, and reads there what the run has committed before it.
TEST_F(Wertungslauf, another_program_writes_while_a_message_of_the_run_waits)
{
    Datenbank->VorausprotokollFühren();
    Datenbank->Ausführen(QStringLiteral("CREATE TABLE Fremd (Nr INTEGER)"));
    Parameter({{"ProzentPreise", 100}});
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 3);
    // The cases build on each other in one database: the second adds its clock and pigeons to what
    // the first stored, so their order matters.
    const struct
    {
        const char* name;
        std::function<void()> flug;
        QString meldung;
        const char* gespeichert; // as the other program reads it at the box
        QString stand;
    } fälle[] = {
        // A row of an earlier run: the emptied table is committed.
        {"no clocked pigeon",
         [&] {
             Taube(a, 100, QDateTime(), 0);
             Datenbank->Ausführen(QStringLiteral("INSERT INTO Auswertung (ZüchterID) VALUES (?)"),
                                  {a});
         },
         QStringLiteral("Im Flug sind keine konstatierte Tauben vorhanden!"),
         "SELECT Count(*) FROM Auswertung", QStringLiteral("0")},
        // The ranks up to the late pigeon are committed, the heading is not stored.
        {"an arrival 256 days after the release",
         [&] {
             // All three times are equal, so the clock has no deviation and the arrivals count as
             // entered.
             Uhr(a, 2, Zeit(6, 14, 18, 0), Zeit(6, 14, 18, 0), Zeit(6, 14, 18, 0));
             Taube(a, 101, Zeit(6, 15, 12, 0), 2);
             // From 15 June 2024 to 26 February 2025 are 256 days.
             Taube(a, 102, QDateTime(QDate(2025, 2, 26), QTime(12, 0)), 2);
             Datenbank->Ausführen(QStringLiteral("UPDATE RV SET Überschrift='alt'"));
         },
         QStringLiteral("Die Ankunft der Taube D601324102 liegt 256 Tage nach dem Auflaß!"),
         "SELECT group_concat(Rang) || ' ' || (SELECT Überschrift FROM RV) FROM "
         "(SELECT Rang FROM Auswertung ORDER BY Rang)",
         QStringLiteral("1,2 alt")},
    };
    // A second connection to the same database file, kept open over both cases.
    Fremdprogramm anderes(Datenbankdatei());
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        fall.flug();
        dialoge->meldungen.clear();
        QStringList beiDerMeldung;
        // Called while the box is still waiting for its answer. Without a busy wait, the INSERT
        // would fail at once if the run still held its write lock; the SELECT sees only what is
        // committed by then.
        dialoge->vorAntwort = [&](const QString&) {
            beiDerMeldung << anderes.Ausführen(QStringLiteral("INSERT INTO Fremd VALUES (1)"))
                          << anderes.Ausführen(QString::fromUtf8(fall.gespeichert));
        };
        const Wertungsflug flug = Flug();
        Preislistenschreiber preisliste(*Datenbank, flug, Datei(QStringLiteral("Preislst.txt")));

        EXPECT_FALSE(FlugBerechnen(*Datenbank, flug, &preisliste));

        EXPECT_EQ(dialoge->texte(), QStringList({fall.meldung}));
        // The INSERT answers with ok alone, the SELECT with its row and then ok.
        EXPECT_EQ(beiDerMeldung,
                  QStringList({QStringLiteral("ok"), fall.stand + QStringLiteral("\nok")}));
    }
    // One row for each case: what the other program wrote at the boxes has survived the rest of
    // the run.
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT Count(*) FROM Fremd")).toInt(), 2);
    EXPECT_TRUE(anderes.Beenden());
}

} // namespace
