#include "Preisvergabe.h"
#include "Auswertungstabelle.h"
#include "Auswertungsumgebung.h"
#include "Datenbank.h"
#include "Fehler.h"
#include "Uhrenbereinigung.h"

namespace {

TEST(Preisrechnung, prize_count_rounds_a_fraction_up_and_stays_within_the_clocked_pigeons)
{
    struct Fall
    {
        int gesetzt;
        double prozent;
        int tauben;
        int preise;
    };
    const QList<Fall> fälle{
        {10, 33, 100, 4},  // 3.3
        {10, 30, 100, 3},  // 3 exactly
        {7, 10, 100, 1},   // 0.7
        {68, 12.5, 35, 9}, // 8.5
        {10, 33, 2, 2},    // more prizes than clocked pigeons
        {0, 25, 5, 0},     // nobody set
        {10, 0, 5, 0},     // no quota
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 %").arg(fall.gesetzt).arg(fall.prozent).toStdString());
        EXPECT_EQ(Preisanzahl(fall.gesetzt, fall.prozent, fall.tauben), fall.preise);
    }
}

TEST(Preisrechnung, ace_points_from_rank_and_prize_count_to_two_decimals)
{
    EXPECT_EQ(Aspunkte(1, 7), 100.0);
    EXPECT_EQ(Aspunkte(2, 7), 85.71); // 8,571.43
    EXPECT_EQ(Aspunkte(7, 7), 14.29); // 1,428.57
    EXPECT_EQ(Aspunkte(10, 12), 25.0);
    EXPECT_EQ(Aspunkte(2, 3), 66.67);
    EXPECT_EQ(Aspunkte(1, 1), 100.0);
}

TEST(Preisrechnung, list_part_size_rounds_halves_to_even)
{
    EXPECT_EQ(Teilgröße(25, 4), 6); // 6.25
    EXPECT_EQ(Teilgröße(5, 2), 2);  // 2.5
    EXPECT_EQ(Teilgröße(7, 2), 4);  // 3.5
    EXPECT_EQ(Teilgröße(1, 4), 0);  // 0.25
}

class Preise : public Auswertungsumgebung
{
protected:
    // `anzahl` pigeons 301, 302, ... of one fancier at 300 km (no clock correction), arriving
    // one minute apart from 12:00:00: distinct speeds, fastest first. Returns the fancier.
    qint32 Reihe(int anzahl, int gesetzt)
    {
        const qint32 z = Züchter(1, 1, QStringLiteral("Adler"), 300000, gesetzt);
        RichtigeUhr(z);
        for (int i = 0; i < anzahl; ++i)
            Taube(z, 301 + i, Zeit(6, 15, 12, i));
        return z;
    }

    Preisvergabe Rechnen(const Preislistenzeile& zeile = {})
    {
        const Wertungsflug flug = Flug();
        UhrenBereinigen(*Datenbank, flug);
        EXPECT_TRUE(AuswertungstabelleBerechnen(*Datenbank, flug));
        hauptfenster.aufrufe.clear();
        return PreiseVergeben(*Datenbank, flug, zeile);
    }

    // Rank, ace points and points of the rows in ranking order.
    QStringList Rangliste()
    {
        return Abfrage(QStringLiteral("SELECT LfdNr, Rang, Aspunkte, Punkte FROM Auswertung ORDER "
                                      "BY Geschwindigkeit DESC, Zeitverrechnung, rowid"));
    }

    // The flight-data rows with ace points or points, by race and ring.
    QStringList Flugdatenpunkte()
    {
        return Abfrage(QStringLiteral(
            "SELECT Flugnummer, LfdNr, Aspunkte, Punkte FROM Taubenflugdaten JOIN Tauben ON "
            "Tauben.ID=Taubenflugdaten.TaubenID WHERE Aspunkte<>0 OR Punkte<>0 ORDER BY "
            "Flugnummer, LfdNr"));
    }
};

// Five fanciers, 68 pigeons set, 35 clocked; 12.5 % prizes, three list parts of 30 points
// less 10 per part and 2 extra points per 100 km; release 15 June 07:00, night 22:00 to 06:00
// (28,800 s), minimum speed 500 m/min, mean distance 300 km, drift limit 3 s a day.
//
// Clocks: Adler, Dietz, Ernst without deviation (Faktor 0); Bauer's strike 10 s late after
// two days, 5 s a day > 3: flat, UD = +10; Claus's 4 s after two days (L = 172,800; the
// setting time 19:00:30 loses its seconds), 2 s a day: rate 4 / 172,800.
//
// Speeds (distance / flying seconds x 60):
//   101 Adler  300 km  11:10:00  15,000 s           1,200.000
//   102, 103 Adler     12:00:00  18,000 s           1,000.000
//   201 Bauer  250 km  11:09:50  14,990 + 10        1,000.000
//   301 Claus  240 km  10:59:59  14,399 + 1         1,000.000  (57,569 s x 4 / 172,800 = 1.33)
//   501 Ernst  200 km  10:20:00  12,000 s           1,000.000
//   502 Ernst          10:28:20  12,500 s             960.000
//   104 Adler          12:20:00  19,200 s             937.500
//   105 Adler          12:33:20  20,000 s             900.000
//   302 set by Claus, owned by Adler: 11:26:39, 15,999 + 1 (59,169 s -> 1.37)  900.000
//   401 Dietz  180 km  10:20:00  12,000 s             900.000
//   202 Bauer          11:37:37  16,657 + 10          899.982  (15,000,000 / 16,667)
//   410 to 427 Dietz   10:30:00, 10:35:00, ... 11:55:00: 857.143 down to 610.169
// Below 500 m/min, speed 0 and the allowance 0.12 x (300,000 - distance) seconds:
//   499 Dietz  20:00:00 (46,800 s, 230.8)  + 14,400 s: moved to 16 June 00:00:00
//   504 Ernst  21:00:00 (50,400 s, 238.1)  + 12,000 s: moved to 16 June 00:20:00
//   106, 107 Adler 16 June 08:00:00 (90,000 - 28,800 = 61,200 s, 294.1) + 0: 08:00:00
//   203 Bauer  16 June 06:30:00 (55,800 + 10 s, 268.8) + 6,000 - 10 s: 08:09:50
//
// Prizes: 68 x 12.5 / 100 = 8.5, P0 = 9. The 9th place (105, 900.000) ties with 302 and 401:
// P = 11, E = 2. Ranks 1; 2 (five times); 7; 8; 9 (three times); 202 is 12th: no prize.
// Ace points (12 - R) / 11 x 10,000 rounded, / 100: 100; 90.91 (9,090.91); 45.45 (4,545.45);
// 36.36 (3,636.36); 27.27 (2,727.27).
// Parts of G = 9 / 3 = 3 ranks; points 300 / 100 x 2 + 30 - (T - 1) x 10: rank 1 and 2 in
// part 1 (36); rank 7 > 3: part 2 (26), one part per pigeon although 7 > 6; rank 8 > 6: part 3
// (16); rank 9 is not above 9: part 3 (16).
// The pass visits P + 21 = 32 rows: 106, 107 and 203 (rows 33 to 35) are not handed on.
class Preisbeispiel : public Preise
{
protected:
    void SetUp() override
    {
        Preise::SetUp();
        Parameter({{"ProzentPreise", 12.5},
                   {"Listenteilung", 3},
                   {"PunkteproTeil", 30},
                   {"Abstufung", 10},
                   {"Zusatzpunkte", 2}});
        Testverband v(*Datenbank);
        const qint32 adler = Züchter(1, 1, QStringLiteral("Adler"), 300000, 10);
        const qint32 bauer = Züchter(1, 2, QStringLiteral("Bauer"), 250000, 8);
        const qint32 claus = Züchter(2, 1, QStringLiteral("Claus"), 240000, 5);
        const qint32 dietz = Züchter(2, 2, QStringLiteral("Dietz"), 180000, 35);
        const qint32 ernst = Züchter(2, 3, QStringLiteral("Ernst"), 200000, 10);
        RichtigeUhr(adler);
        Uhr(bauer, 1, Zeit(6, 14, 20, 0), Zeit(6, 16, 20, 0), Zeit(6, 16, 20, 0, 10));
        Uhr(claus, 1, Zeit(6, 14, 19, 0, 30), Zeit(6, 16, 19, 0), Zeit(6, 16, 19, 0, 4));
        RichtigeUhr(dietz);
        RichtigeUhr(ernst);

        Taube(adler, 101, Zeit(6, 15, 11, 10));
        Taube(adler, 102, Zeit(6, 15, 12, 0));
        Taube(adler, 103, Zeit(6, 15, 12, 0));
        Taube(adler, 104, Zeit(6, 15, 12, 20));
        Taube(adler, 105, Zeit(6, 15, 12, 33, 20));
        Taube(adler, 106, Zeit(6, 16, 8, 0));
        Taube(adler, 107, Zeit(6, 16, 8, 0));
        Taube(bauer, 201, Zeit(6, 15, 11, 9, 50));
        const qint32 t202 = Taube(bauer, 202, Zeit(6, 15, 11, 37, 37));
        Taube(bauer, 203, Zeit(6, 16, 6, 30));
        Taube(claus, 301, Zeit(6, 15, 10, 59, 59));
        Taube(claus, adler, 302, Zeit(6, 15, 11, 26, 39));
        Taube(dietz, 401, Zeit(6, 15, 10, 20));
        for (int k = 0; k < 18; ++k)
            Taube(dietz, 410 + k, Zeit(6, 15, 10, 30).addSecs(300 * k));
        Taube(dietz, 499, Zeit(6, 15, 20, 0));
        Taube(ernst, 501, Zeit(6, 15, 10, 20));
        Taube(ernst, 502, Zeit(6, 15, 10, 28, 20));
        Taube(ernst, 504, Zeit(6, 15, 21, 0));

        // Points of an earlier run of this race, and of another race.
        Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Aspunkte=50, Punkte=40 "
                                            "WHERE TaubenID=?"),
                             {t202});
        v.ZüchterImFlug(2, adler);
        const qint32 t901 = Taube(adler, adler, 901, Zeit(6, 1, 12, 0), 1, 2);
        Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Aspunkte=12, Punkte=7 "
                                            "WHERE TaubenID=?"),
                             {t901});
    }
};

TEST_F(Preisbeispiel, ranks_ties_at_the_last_prize_ace_points_and_points_by_hand)
{
    QStringList übergeben;
    const Preisvergabe v = Rechnen([&](int position, const Feldzugriff& zeile) {
        übergeben << QStringLiteral("%1:%2|%3|%4|%5")
                         .arg(position)
                         .arg(zeile.Wert("LfdNr").toString(), zeile.Wert("Rang").toString(),
                              zeile.Wert("Aspunkte").toString(), zeile.Wert("Punkte").toString());
        return true;
    });

    EXPECT_EQ(v.gesetzt, 68);
    EXPECT_EQ(v.tauben, 35);
    EXPECT_EQ(v.preise, 9);
    EXPECT_EQ(v.mitGleichstand, 11);
    EXPECT_EQ(v.gleichstand, 2);
    EXPECT_EQ(v.teilgröße, 3);
    EXPECT_EQ(v.besucht, 32);
    EXPECT_FALSE(v.angehalten);

    QStringList erwartet{"101|1|100|36",   "102|2|90.91|36", "103|2|90.91|36", "201|2|90.91|36",
                         "301|2|90.91|36", "501|2|90.91|36", "502|7|45.45|26", "104|8|36.36|16",
                         "105|9|27.27|16", "302|9|27.27|16", "401|9|27.27|16", "202|10000|0|0"};
    for (int lfdNr = 410; lfdNr <= 427; ++lfdNr)
        erwartet << QStringLiteral("%1|10000|0|0").arg(lfdNr);
    erwartet << "499|10000|0|0"
             << "504|10000|0|0"
             << "106|10000|0|0"
             << "107|10000|0|0"
             << "203|10000|0|0";
    EXPECT_EQ(Rangliste(), erwartet);

    QStringList besucht;
    for (int i = 0; i < 32; ++i)
        besucht << QStringLiteral("%1:%2").arg(i + 1).arg(erwartet[i]);
    EXPECT_EQ(übergeben, besucht);

    // The winners' flight data (302 found by the fancier who set it), the stale points of 202
    // gone, the other race untouched.
    EXPECT_EQ(Flugdatenpunkte(),
              QStringList({"1|101|100|36", "1|102|90.91|36", "1|103|90.91|36", "1|104|36.36|16",
                           "1|105|27.27|16", "1|201|90.91|36", "1|301|90.91|36", "1|302|27.27|16",
                           "1|401|27.27|16", "1|501|90.91|36", "1|502|45.45|26", "2|901|12|7"}));

    // Clock factors of the first phase.
    EXPECT_EQ(
        Abfrage(QStringLiteral("SELECT LfdNr, UD, Flugsekunden FROM Auswertung WHERE LfdNr "
                               "IN (201, 203, 301, 302, 499) ORDER BY LfdNr")),
        QStringList({"201|10|15000", "203|10|61810", "301|1|14400", "302|1|16000", "499|0|61200"}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Preise, list_parts_advance_by_the_part_size)
{
    // P0 = 25 of 30 clocked, four parts: G = 6.25 -> 6; 40 points less 10 per part, plus
    // 300 / 100 x 1.
    Parameter({{"ProzentPreise", 100},
               {"Listenteilung", 4},
               {"PunkteproTeil", 40},
               {"Abstufung", 10},
               {"Zusatzpunkte", 1}});
    Reihe(30, 25);

    const Preisvergabe v = Rechnen();

    EXPECT_EQ(v.teilgröße, 6);
    QStringList punkte;
    for (int rang = 1; rang <= 25; ++rang)
        punkte << QStringLiteral("%1|%2").arg(rang).arg(rang <= 6    ? 43
                                                        : rang <= 12 ? 33
                                                        : rang <= 18 ? 23
                                                        : rang <= 24 ? 13
                                                                     : 3);
    for (int i = 0; i < 5; ++i)
        punkte << "10000|0";
    EXPECT_EQ(Abfrage(QStringLiteral("SELECT Rang, Punkte FROM Auswertung ORDER BY LfdNr")),
              punkte);
}

TEST_F(Preise, a_part_size_of_0_puts_the_first_prize_into_part_2)
{
    // P0 = 1, four parts: G = 0.25 -> 0; rank 1 > 1 x 0.
    Parameter({{"ProzentPreise", 100},
               {"Listenteilung", 4},
               {"PunkteproTeil", 40},
               {"Abstufung", 10},
               {"Zusatzpunkte", 1}});
    Reihe(3, 1);

    Rechnen();

    EXPECT_EQ(Abfrage(QStringLiteral("SELECT Rang, Aspunkte, Punkte FROM Auswertung ORDER BY "
                                     "LfdNr")),
              QStringList({"1|100|33", "10000|0|0", "10000|0|0"}));
}

TEST_F(Preise, pigeons_below_the_minimum_speed_tie_by_their_moved_arrival)
{
    // At 300 km (no allowance) and arriving the next morning: 294 m/min or less, speed 0,
    // ranked by arrival. 8 set, 25 %: P0 = 2; the 2nd and 3rd tie at 08:10: P = 3; the ace
    // points (3 - R + 1) / 3: 100 and 66.67 (6,666.67). No list parts: no points, and the
    // old ones are gone.
    Parameter({{"ProzentPreise", 25}});
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 8);
    RichtigeUhr(a);
    Taube(a, 101, Zeit(6, 16, 8, 0));
    Taube(a, 102, Zeit(6, 16, 8, 10));
    const qint32 dritte = Taube(a, 103, Zeit(6, 16, 8, 10));
    Taube(a, 104, Zeit(6, 16, 8, 20));
    Datenbank->Ausführen(
        QStringLiteral("UPDATE Taubenflugdaten SET Aspunkte=5, Punkte=9 WHERE TaubenID=?"),
        {dritte});

    const Preisvergabe v = Rechnen();

    EXPECT_EQ(v.mitGleichstand, 3);
    EXPECT_EQ(v.gleichstand, 1);
    EXPECT_EQ(Rangliste(),
              QStringList({"101|1|100|0", "102|2|66.67|0", "103|2|66.67|0", "104|10000|0|0"}));
    EXPECT_EQ(Flugdatenpunkte(), QStringList({"1|101|100|0", "1|102|66.67|0", "1|103|66.67|0"}));
}

TEST_F(Preise, no_prizes_when_the_count_is_0_and_the_pass_goes_on)
{
    // No quota: no prize, the old points of the race are gone, and the pass still hands over
    // the rows for the list.
    const qint32 a = Reihe(3, 10);
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Aspunkte=50, Punkte=40"));
    int übergeben = 0;

    const Preisvergabe v = Rechnen([&](int, const Feldzugriff&) { return ++übergeben > 0; });

    EXPECT_EQ(v.preise, 0);
    EXPECT_EQ(v.mitGleichstand, 0);
    EXPECT_EQ(übergeben, 3);
    EXPECT_EQ(Rangliste(), QStringList({"301|10000|0|0", "302|10000|0|0", "303|10000|0|0"}));
    EXPECT_TRUE(Flugdatenpunkte().isEmpty());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // An empty count of pigeons set counts as none: the same.
    Datenbank->Ausführen(QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=NULL WHERE "
                                        "ZüchterID=?"),
                         {a});
    Parameter({{"ProzentPreise", 50}});
    EXPECT_EQ(PreiseVergeben(*Datenbank, Flug()).preise, 0);
}

TEST_F(Preise, the_caller_can_stop_the_pass_and_what_is_ranked_stays)
{
    Parameter({{"ProzentPreise", 100}});
    Reihe(5, 5);

    const Preisvergabe v = Rechnen([](int position, const Feldzugriff&) { return position < 2; });

    EXPECT_TRUE(v.angehalten);
    EXPECT_EQ(v.besucht, 2);
    EXPECT_EQ(Rangliste(), QStringList({"301|1|100|0", "302|2|80|0", "303|10000|0|0",
                                        "304|10000|0|0", "305|10000|0|0"}));
    EXPECT_EQ(Flugdatenpunkte(), QStringList({"1|301|100|0", "1|302|80|0"}));
}

TEST_F(Preise, progress_stays_below_100_until_the_pass_ends)
{
    // One prize, three rows: (0 + 1) x 98 / 1 + 1 = 99, then 197 held at 99.
    Parameter({{"ProzentPreise", 10}});
    Reihe(3, 10);

    Rechnen();

    EXPECT_EQ(
        hauptfenster.aufrufe,
        QStringList({QStringLiteral("0:AsPunkte und Punkte werden berechnet...   "), "99", "100"}));
}

} // namespace
