/*
 * Checks how the table Auswertung is filled for one race, first through the arithmetic and then
 * through the database. Flugsekunden, Uhrdifferenz, Geschwindigkeit and Zeitzuschlag are called
 * alone with hand-worked numbers, including the error numbers they raise. The fixture tests store
 * fanciers, clocks and pigeons, run AuswertungstabelleBerechnen and read the table back as text
 * lines, so that rounding, Null and stored times are compared exactly. The last two tests repeat
 * this with the release moved to the nights on which summer time ends and begins.
 */
#include "Auswertungstabelle.h"
#include "Auswertungsumgebung.h"
#include "Datenbank.h"
#include "DeutscheZeit.h"
#include "Fehler.h"
#include "Wertungsflug.h"

namespace {

// Flying seconds are the time from release to arrival, less 28,800 s for each midnight between the
// two dates, plus the clock difference. Nothing is clamped: a result below zero is returned as it
// is, and it is Geschwindigkeit that refuses it.
TEST(Flugzeit, flying_seconds_lose_the_night_for_every_date_boundary)
{
    struct Fall
    {
        const char* name;
        QDateTime auflaß, ankunft;
        // Clock difference in seconds, which enters the flying time with its sign: 6,000 s become
        // 6,010 with 10 and 5,997 with -3.
        double ud;
        double sekunden;
    };
    const QList<Fall> fälle{
        {"same_day", Zeit(6, 15, 12, 0), Zeit(6, 15, 13, 40), 0, 6000},
        {"clock_difference_added", Zeit(6, 15, 12, 0), Zeit(6, 15, 13, 40), 10, 6010},
        {"clock_difference_taken_off", Zeit(6, 15, 12, 0), Zeit(6, 15, 13, 40), -3, 5997},
        // 46,800 - 28,800.
        {"one_night", Zeit(6, 15, 18, 0), Zeit(6, 16, 7, 0), 0, 18000},
        // 133,200 - 2 x 28,800.
        {"two_nights", Zeit(6, 15, 18, 0), Zeit(6, 17, 7, 0), 0, 75600},
        // Inside the night window, but on the day of release: no night.
        {"late_on_the_release_day", Zeit(6, 15, 18, 0), Zeit(6, 15, 23, 30), 0, 19800},
        // Every boundary counts, however short the time across it: 5,400 - 28,800.
        {"boundary_just_crossed", Zeit(6, 15, 23, 0), Zeit(6, 16, 0, 30), 0, -23400},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The exact comparison of doubles holds because every input is a whole number of seconds.
        EXPECT_EQ(Flugsekunden(fall.auflaß, fall.ankunft, 28800, fall.ud), fall.sekunden);
    }
    // A null arrival raises error 94 and does not count as a time of zero.
    EXPECT_EQ(FehlerBei([] { Flugsekunden(Zeit(6, 15, 12, 0), QDateTime(), 28800, 0); }), 94);
}

// A whole-number factor in these cases is the correction in seconds itself. A fractional one is a
// rate, multiplied by the seconds between setting the clock and the arrival and then rounded to
// whole seconds.
TEST(Flugzeit, clock_difference_flat_or_rate_in_whole_seconds_halves_to_even)
{
    struct Fall
    {
        const char* name;
        double faktor;
        QDateTime gestellt, ankunft;
        double ud;
    };
    const QDateTime gestellt = Zeit(6, 14, 18, 0);
    // The rate 0.125 is exact in binary, so 100 s and 108 s give true halves. 12.5 goes down to 12
    // and 13.5 up to 14, which rounding halves away from zero would not do.
    const QList<Fall> fälle{
        {"flat", 10, gestellt, Zeit(6, 15, 9, 0), 10},
        {"flat_negative", -7, gestellt, Zeit(6, 15, 9, 0), -7},
        {"none", 0, gestellt, Zeit(6, 15, 9, 0), 0},
        // 0.0001 x 100,000 s.
        {"rate", 0.0001, gestellt, gestellt.addSecs(100000), 10},
        {"rate_12_5", 0.125, gestellt, gestellt.addSecs(100), 12},
        {"rate_13_5", 0.125, gestellt, gestellt.addSecs(108), 14},
        {"rate_minus_12_5", -0.125, gestellt, gestellt.addSecs(100), -12},
        // A flat correction needs no setting time.
        {"flat_without_setting_time", 10, QDateTime(), Zeit(6, 15, 9, 0), 10},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Uhrdifferenz(fall.faktor, fall.gestellt, fall.ankunft), fall.ud);
    }
    // A rate has nothing to multiply without the setting time, so the null that a flat correction
    // tolerates raises error 94 here.
    EXPECT_EQ(FehlerBei([] { Uhrdifferenz(0.125, QDateTime(), Zeit(6, 15, 9, 0)); }), 94);
}

// Speed is metres divided by seconds, times 60, rounded to three decimals.
TEST(Flugzeit, speed_in_thousandths_halves_to_even_and_never_infinite_or_negative)
{
    // 100,000 / 6,000 x 60 = 1,000 m/min.
    EXPECT_EQ(Geschwindigkeit(100000, 6000), 1000.0);
    // 15,000,000 / 16,667 = 899.98200036.
    EXPECT_EQ(Geschwindigkeit(250000, 16667), 899.982);
    // 16,384 s keeps the quotients exact: 366,562.5 and 368,437.5 thousandths.
    EXPECT_EQ(Geschwindigkeit(100096, 16384), 366.562);
    // The pair shows the rule for halves: 366.5625 keeps the even 2 and 368.4375 moves up to the
    // even 8.
    EXPECT_EQ(Geschwindigkeit(100608, 16384), 368.438);
    // Zero seconds raise 11, the division by zero, and negative seconds raise 5. The two stay
    // apart because the messages for a failing row differ as well.
    EXPECT_EQ(FehlerBei([] { Geschwindigkeit(100000, 0); }), 11);
    EXPECT_EQ(FehlerBei([] { Geschwindigkeit(100000, -40); }), 5);
}

// The units differ: the mean distance is given in kilometres, the loft's own distance in metres.
// The allowance is the time the difference takes at the minimum speed, in whole seconds.
TEST(Flugzeit, time_allowance_from_the_mean_distance_at_the_minimum_speed)
{
    // 60 / 300 x (200,000 - 190,000).
    EXPECT_EQ(Zeitzuschlag(300, 200, 190000), 2000);
    // A loft beyond the mean distance gets a negative allowance, so the sign must survive.
    EXPECT_EQ(Zeitzuschlag(300, 200, 210000), -2000);
    // 60 / 480 = 0.125 exactly: 12.5, 13.5 and -12.5 seconds.
    EXPECT_EQ(Zeitzuschlag(480, 200, 199900), 12);
    EXPECT_EQ(Zeitzuschlag(480, 200, 199892), 14);
    EXPECT_EQ(Zeitzuschlag(480, 200, 200100), -12);
    // A minimum speed of 0 would divide by zero and raises 11.
    EXPECT_EQ(FehlerBei([] { Zeitzuschlag(0, 200, 190000); }), 11);
}

// Reads the result table in two halves: Kopien returns the columns taken over from the stored race
// data, Ergebnisse the computed ones. Both sort by LfdNr, so the expectations do not depend on the
// order in which rows were written, and the tests give their pigeons distinct numbers.
class Auswertungstabelle : public Auswertungsumgebung
{
protected:
    QStringList Kopien()
    {
        // The casts return the times as the text stored in the table, which the expected lines can
        // spell out literally.
        return Abfrage(QStringLiteral(
            "SELECT ZüchterID, Land, Jahrgang, Verband, LfdNr, Geschlecht, Benennungen, "
            "AktionSK, CAST(Ankunft AS TEXT), CAST(Gestellt AS TEXT), Faktor, KV, RV, VNr, ZNr, "
            "Name, FremdVerein, Entfernung, UhrNummer, Rang FROM Auswertung ORDER BY LfdNr"));
    }

    QStringList Ergebnisse()
    {
        return Abfrage(QStringLiteral("SELECT LfdNr, UD, Flugsekunden, Geschwindigkeit, "
                                      "CAST(Zeitverrechnung AS TEXT) FROM Auswertung ORDER BY "
                                      "LfdNr"));
    }

    // A row that a failing phase must leave in place.
    void AlteZeile()
    {
        Testverband(*Datenbank)
            .Einfügen(QStringLiteral("Auswertung"),
                      {{"LfdNr", 999}, {"Name", QStringLiteral("alt")}});
    }
};

// Mixes pigeons that must appear with ones that each miss a single condition: a clock number, a
// matching clock set in this race, or a distance to this release site. Only 101, 105 and 107 meet
// them all.
TEST_F(Auswertungstabelle, holds_exactly_the_clocked_pigeons_with_clock_set_and_distance)
{
    Testverband v(*Datenbank);
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000);
    RichtigeUhr(a);
    Taube(a, 101, Zeit(6, 15, 12, 0));
    Taube(a, 102, Zeit(6, 15, 12, 5), 0);  // clock 0: not clocked
    Taube(a, 103, Zeit(6, 15, 12, 10), 2); // no clock set 2
    Taube(a, 104, QDateTime(), 0);
    // In another race.
    v.ZüchterImFlug(2, a);
    Uhr(a, 1, Zeit(6, 14, 18, 0), Zeit(6, 16, 18, 0), Zeit(6, 16, 18, 0), 2);
    // Complete in itself, but entered in race 2, so the filter on the race must leave it out.
    Taube(a, a, 106, Zeit(6, 15, 12, 0), 1, 2);

    // No loft distance, or one to another site only.
    const qint32 b = Züchter(1, 2, QStringLiteral("Bauer"), 250000);
    RichtigeUhr(b);
    Taube(b, 111, Zeit(6, 15, 12, 0));
    Datenbank->Ausführen(QStringLiteral("DELETE FROM ZüchterEntfernungen WHERE ZüchterID=?"), {b});
    const qint32 c = Züchter(2, 1, QStringLiteral("Claus"), 240000);
    RichtigeUhr(c);
    Taube(c, 121, Zeit(6, 15, 12, 0));
    // Moving the distance to another site keeps a row for the fancier, so a join on the fancier
    // alone would wrongly let pigeon 121 through.
    const qint32 brügge = v.Ort(QStringLiteral("Brügge"), 3132900, 51124500);
    Datenbank->Ausführen(QStringLiteral("UPDATE ZüchterEntfernungen SET OrtID=? WHERE ZüchterID=?"),
                         {brügge, c});

    // Set by Dietz, owned by Adler: Dietz's clock and distance, Adler's numbers and name.
    const qint32 d = Züchter(2, 2, QStringLiteral("Dietz"), 240000);
    // The setting time of 19:00:30 and the factor 10 differ from Adler's values, so the expected
    // row shows whose clock was taken.
    Uhr(d, 1, Zeit(6, 14, 19, 0, 30), Zeit(6, 16, 19, 0), Zeit(6, 16, 19, 0, 10));
    Datenbank->Ausführen(QStringLiteral("UPDATE Uhren SET Faktor=10 WHERE ZüchterID=?"), {d});
    Taube(d, a, 105, Zeit(6, 15, 12, 30));

    // A clock set of this number only in another race.
    const qint32 e = Züchter(2, 3, QStringLiteral("Ernst"), 200000);
    v.ZüchterImFlug(2, e);
    Uhr(e, 1, Zeit(6, 14, 18, 0), Zeit(6, 16, 18, 0), Zeit(6, 16, 18, 0), 2);
    Taube(e, 131, Zeit(6, 15, 12, 0));

    // A foreign fancier on clock 2, a hen with nominations and a special action.
    const qint32 f = Züchter(100, 5, QStringLiteral("Fremd"), 200000, 0,
                             {{"KV", 7}, {"RV", 4}, {"FremdVerein", 9}});
    // The clock number on the pigeon must match the clock set, and 2 shows that it is not fixed at
    // 1.
    RichtigeUhr(f, 2);
    const qint32 henne = Taube(f, 107, Zeit(6, 15, 11, 0), 2);
    Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET Geschlecht='w' WHERE ID=?"), {henne});
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Benennungen=133, AktionSK=4 "
                                        "WHERE TaubenID=?"),
                         {henne});
    // A successful run replaces the whole content, so this row must be gone from the expected
    // lines.
    AlteZeile();

    ASSERT_TRUE(AuswertungstabelleBerechnen(*Datenbank, Flug()));

    // In the line for 105 the ID, setting time, factor and distance are Dietz's, while the numbers
    // and name are Adler's. The closing 10000 is the rank each row holds at this stage.
    EXPECT_EQ(Kopien(),
              QStringList({QStringLiteral("%1|D|24|6013|101|Null|0|0|2024-06-15 12:00:00|"
                                          "2024-06-14 18:00:00|0|0|0|1|1|Adler|0|300000|1|10000")
                               .arg(a),
                           QStringLiteral("%1|D|24|6013|105|Null|0|0|2024-06-15 12:30:00|"
                                          "2024-06-14 19:00:30|10|0|0|1|1|Adler|0|240000|1|10000")
                               .arg(d),
                           QStringLiteral("%1|D|24|6013|107|w|133|4|2024-06-15 11:00:00|"
                                          "2024-06-14 18:00:00|0|7|4|100|5|Fremd|9|200000|2|10000")
                               .arg(f)}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// Takes one pigeon below the minimum speed, one with a rate and one without correction through the
// whole calculation. Only the first gets an allowance and a moved arrival, the others keep Null
// there.
TEST_F(Auswertungstabelle, clock_difference_flying_seconds_speed_and_time_allowance)
{
    // Flat +10 at 250 km, arriving the next morning: 84,600 - 28,800 + 10 = 55,810 s is
    // 268.8 m/min, below 500: speed 0, allowance 60 / 500 x (300,000 - 250,000) = 6,000 s,
    // flying seconds 61,810, moved arrival 06:30:00 + 6,000 - 10 s = 08:09:50.
    const qint32 b = Züchter(1, 2, QStringLiteral("Bauer"), 250000);
    Uhr(b, 1, Zeit(6, 14, 20, 0), Zeit(6, 16, 20, 0), Zeit(6, 16, 20, 0, 10));
    Datenbank->Ausführen(QStringLiteral("UPDATE Uhren SET Faktor=10 WHERE ZüchterID=?"), {b});
    Taube(b, 203, Zeit(6, 16, 6, 30));
    // A rate of 4 / 172,800 at 240 km: 57,569 s since setting the clock give 1.33 s, so
    // UD = 1; 14,399 + 1 = 14,400 s, 1,000 m/min.
    const qint32 c = Züchter(2, 1, QStringLiteral("Claus"), 240000);
    Uhr(c, 1, Zeit(6, 14, 19, 0, 30), Zeit(6, 16, 19, 0), Zeit(6, 16, 19, 0, 4));
    Datenbank->Ausführen(QStringLiteral("UPDATE Uhren SET Faktor=? WHERE ZüchterID=?"),
                         {4.0 / 172800, c});
    Taube(c, 301, Zeit(6, 15, 10, 59, 59));
    // 300 km in 20,000 s: 900 m/min.
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000);
    RichtigeUhr(a);
    Taube(a, 105, Zeit(6, 15, 12, 33, 20));
    // A known text set beforehand shows that the status line is put back after the run.
    hauptfenster.statustext = QStringLiteral("Bereit");

    ASSERT_TRUE(AuswertungstabelleBerechnen(*Datenbank, Flug()));

    EXPECT_EQ(Ergebnisse(),
              QStringList({"105|0|20000|900|Null", "203|10|61810|0|2024-06-16 08:09:50",
                           "301|1|14400|1000|Null"}));
    EXPECT_EQ(hauptfenster.statustexte,
              QStringList({QStringLiteral("Auswertung wird vorbereitet...   "), "Bereit"}));
    // Three pigeons give three progress steps up to 99, and 100 follows as the end.
    EXPECT_EQ(hauptfenster.aufrufe,
              QStringList({QStringLiteral("0:Geschwindigkeiten werden berechnet...   "), "34", "66",
                           "99", "100"}));
}

// Having no clocked pigeon is an ordinary outcome, not an error: the call returns false after one
// message. Unlike a failing row, it still removes the old content.
TEST_F(Auswertungstabelle, no_clocked_pigeon_says_so_and_leaves_the_table_empty)
{
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000);
    Taube(a, 101, Zeit(6, 15, 12, 0)); // no clock set
    AlteZeile();

    EXPECT_FALSE(AuswertungstabelleBerechnen(*Datenbank, Flug()));

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Im Flug sind keine konstatierte Tauben vorhanden!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_TRUE(Abfrage(QStringLiteral("SELECT * FROM Auswertung")).isEmpty());
}

// An error in one row ends the run, and its text gains the fancier and the pigeon so that the user
// can find the entry. The table must then hold what it held before.
TEST_F(Auswertungstabelle, a_failing_row_names_fancier_and_pigeon_and_keeps_the_old_table)
{
    struct Fall
    {
        const char* name;
        QDateTime ankunft;
        double faktor;
        long nummer;
        QString beschreibung;
    };
    // The numbers are padded: club 1 appears as 01, fancier 1 as 001 and association 6013 as
    // 06013.
    const QString wer = QStringLiteral("\nZüchter: 01 001 Adler\nTaube: 06013 24  101");
    const QList<Fall> fälle{
        {"no_arrival", QDateTime(), 0, 94,
         QStringLiteral("Unzulässige Verwendung von Null\nDie Ankunftszeit fehlt.") + wer},
        {"arrival_at_the_release", Zeit(6, 15, 7, 0), 0, 11,
         QStringLiteral("Division durch Null\nDie Flugzeit ist 0 Sekunden.") + wer},
        // 60 s of flight less a flat correction of 100 s.
        {"corrected_below_zero", Zeit(6, 15, 7, 1), -100, 5,
         QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument\nDie Flugzeit ist "
                        "kleiner als 0 Sekunden (-40).") +
             wer},
    };
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000);
    RichtigeUhr(a);
    // The pigeon has a clock number but no arrival, so it counts as clocked and fails, whereas one
    // with clock 0 would be left out.
    const qint32 taube = Taube(a, 101, QDateTime());
    AlteZeile();
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Arrival and factor are both written in each round, so no case inherits a value from the
        // one before.
        Datenbank->Ausführen(
            QStringLiteral("UPDATE Taubenflugdaten SET Ankunft=? WHERE TaubenID=?"),
            {fall.ankunft, taube});
        Datenbank->Ausführen(QStringLiteral("UPDATE Uhren SET Faktor=?"), {fall.faktor});
        try {
            AuswertungstabelleBerechnen(*Datenbank, Flug());
            // Without this line a run that raises nothing would pass unnoticed, since the checks
            // stand in the handler.
            ADD_FAILURE() << "no failure";
        } catch (const Fehler& fehler) {
            EXPECT_EQ(fehler.Nummer(), fall.nummer);
            EXPECT_EQ(fehler.Beschreibung(), fall.beschreibung);
        }
        // The old row is entered once before the loop, so it must survive all three failures in
        // turn.
        EXPECT_EQ(Abfrage(QStringLiteral("SELECT LfdNr, Name FROM Auswertung")),
                  QStringList({"999|alt"}));
    }
}

// Stored wall-clock times in a zone with summer time: the clock changes move nothing.
class Zeitumstellung : public Auswertungstabelle
{
protected:
    // From 18:00 to 07:00 the clock face moves 13 hours, but 14 hours pass when the clocks go
    // back. Getting 14 proves that the zone is in force.
    void SetUp() override
    {
        // Local time here must know the October change, or the test proves nothing.
        ASSERT_EQ(QDateTime(QDate(2024, 10, 26), QTime(18, 0))
                      .secsTo(QDateTime(QDate(2024, 10, 27), QTime(7, 0))),
                  14 * 3600);
        Auswertungstabelle::SetUp();
    }

    void Auflaß(const QDateTime& zeit)
    {
        // There is no condition, so the release of every stored race moves.
        Datenbank->Ausführen(QStringLiteral("UPDATE Flüge SET Auflaß=?"), {zeit});
    }

private:
    DeutscheZeit m_zeitzone; // from before SetUp until after TearDown
};

// Counting real time would give 14 h and 21,600 flying seconds for pigeon 101, thus 833.333 m/min
// in place of 1,000. For Bauer's clock it would give 25 h and a correction of 90 s in place of 86.
TEST_F(Zeitumstellung, a_race_over_the_october_change_gains_no_hour)
{
    Auflaß(QDateTime(QDate(2024, 10, 26), QTime(18, 0)));
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000);
    RichtigeUhr(a);
    // 13 h on the wall clock less the night: 18,000 s, 1,000 m/min.
    Taube(a, 101, QDateTime(QDate(2024, 10, 27), QTime(7, 0)));
    // A rate of 0.001 for a clock set 24 wall-clock hours before the arrival: 86.4 s, UD 86;
    // 18,086 s, 300,000 / 18,086 x 60 = 995.2449.
    const qint32 b = Züchter(1, 2, QStringLiteral("Bauer"), 300000);
    Uhr(b, 1, QDateTime(QDate(2024, 10, 26), QTime(7, 0)), Zeit(10, 28, 7, 0),
        Zeit(10, 28, 7, 0, 1));
    Datenbank->Ausführen(QStringLiteral("UPDATE Uhren SET Faktor=0.001 WHERE ZüchterID=?"), {b});
    Taube(b, 102, QDateTime(QDate(2024, 10, 27), QTime(7, 0)));

    ASSERT_TRUE(AuswertungstabelleBerechnen(*Datenbank, Flug()));

    EXPECT_EQ(Ergebnisse(), QStringList({"101|0|18000|1000|Null", "102|86|18086|995.245|Null"}));
}

// Here real time would be an hour short: 16 h less the night are 28,800 s, or 625 m/min in place
// of 555.556.
TEST_F(Zeitumstellung, a_race_over_the_march_change_loses_no_hour)
{
    Auflaß(QDateTime(QDate(2024, 3, 30), QTime(14, 0)));
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000);
    // This clock's setting time in June lies after the arrival in March, which does no harm
    // because a correction of 0 is flat and does not use it.
    RichtigeUhr(a);
    // 17 h on the wall clock less the night: 32,400 s, 555.556 m/min.
    Taube(a, 101, QDateTime(QDate(2024, 3, 31), QTime(7, 0)));
    // An arrival at a wall-clock time the change skips (which a local QDateTime cannot hold,
    // so it is written as stored): 12.5 h - 8 h = 16,200 s.
    const qint32 lücke = Taube(a, 102, Zeit(3, 31, 4, 0));
    // The arrival of 04:00 entered above only creates the row, and the text written here replaces
    // it.
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Ankunft='2024-03-31 02:30:00' "
                                        "WHERE TaubenID=?"),
                         {lücke});
    // 200 km in 33,000 s is 363.6 m/min: allowance 60 / 500 x 100,000 = 12,000 s, moved
    // arrival 23:10 + 3:20 = 02:30 on the day of the change.
    const qint32 b = Züchter(1, 2, QStringLiteral("Bauer"), 200000);
    RichtigeUhr(b);
    Taube(b, 201, QDateTime(QDate(2024, 3, 30), QTime(23, 10)));

    ASSERT_TRUE(AuswertungstabelleBerechnen(*Datenbank, Flug()));

    // Pigeon 201 arrives before midnight and loses no night: 33,000 + 12,000 = 45,000 s. Its moved
    // arrival falls into the skipped hour and must still be stored as 02:30.
    EXPECT_EQ(Ergebnisse(), QStringList({"101|0|32400|555.556|Null", "102|0|16200|1111.111|Null",
                                         "201|0|45000|0|2024-03-31 02:30:00"}));
}

} // namespace
