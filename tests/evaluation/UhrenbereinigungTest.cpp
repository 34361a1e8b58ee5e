#include "Uhrenbereinigung.h"
#include "Auswertungsumgebung.h"
#include "Datenbank.h"
#include "Fehler.h"

#include <optional>

namespace {

QDateTime Mai(int tag, int stunde, int minute, int sekunde = 0)
{
    return Zeit(5, tag, stunde, minute, sekunde);
}

// The strike's time of day on the check's date (the date of the strike plays no part).
QDateTime Schlag(int stunde, int minute, int sekunde)
{
    return Mai(3, stunde, minute, sekunde);
}

struct Uhrfall
{
    const char* name;
    QDateTime gestellt, kontrolle, kontrollschlag;
    std::optional<double> grenze;
    double faktor;
};

TEST(Uhrfaktor, rate_flat_or_none_by_the_drift_per_day_against_the_limit)
{
    // Set on 1 May 10:00, checked on 3 May 10:00: two days of running time, L = 172,800 s,
    // unless a case says otherwise; D = A / L x 86,400.
    const QList<Uhrfall> fälle{
        // A = 10, D = 5 > 3: the whole deviation, flat.
        {"fast_beyond_the_limit", Mai(1, 10, 0), Mai(3, 10, 0), Schlag(10, 0, 10), 3, 10},
        // A = -10, L = 172,740 (the strike's minute 09:59), D = -5.0017 < -3: no correction.
        {"slow_beyond_the_limit", Mai(1, 10, 0), Mai(3, 10, 0), Schlag(9, 59, 50), 3, 0},
        // D = 5 is not above a limit of 5: the rate.
        {"at_the_limit_fast", Mai(1, 10, 0), Mai(3, 10, 0), Schlag(10, 0, 10), 5, 10.0 / 172800},
        // Set at 09:59, strike 09:59:50: L = 172,800, A = -10, D = -5, not below -5.
        {"at_the_limit_slow", Mai(1, 9, 59), Mai(3, 10, 0), Schlag(9, 59, 50), 5, -10.0 / 172800},
        // The seconds of the setting time are dropped: L stays 172,800.
        {"setting_seconds_dropped", Mai(1, 10, 0, 59), Mai(3, 10, 0), Schlag(10, 0, 10), 5,
         10.0 / 172800},
        {"no_deviation", Mai(1, 10, 0), Mai(3, 10, 0), Schlag(10, 0, 0), 3, 0},
        // Set in the strike's minute on the check's day: L = 0.
        {"no_running_time", Mai(3, 10, 0, 5), Mai(3, 10, 0), Schlag(10, 0, 30), 3, 0},
        // An empty limit makes both comparisons false: the rate.
        {"no_limit", Mai(1, 10, 0), Mai(3, 10, 0), Schlag(10, 0, 10), std::nullopt, 10.0 / 172800},
        // Check 23:59:58, strike 00:00:02 the next day: A = 4, not -86,396. Set on 1 May
        // 12:00: L = 3 days - 12 h = 216,000, D = 1.6: the rate.
        {"strike_after_midnight", Mai(1, 12, 0), Mai(3, 23, 59, 58), Schlag(0, 0, 2), 3,
         4.0 / 216000},
        // Check 00:00:03, strike 23:59:59 the day before: A = -4; L = 2 days + 11:59 =
        // 215,940, D = -1.6004: the rate.
        {"strike_before_midnight", Mai(1, 12, 0), Mai(4, 0, 0, 3), Schlag(23, 59, 59), 3,
         -4.0 / 215940},
        // Half a day counts forward: check 12:00:00, strike 00:00:00 is +43,200 on the next
        // day; L = 3 days - 12 h = 216,000, D = 17,280 > 3: flat.
        {"half_a_day", Mai(1, 12, 0), Mai(3, 12, 0), Schlag(0, 0, 0), 3, 43200},
    };
    for (const Uhrfall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_DOUBLE_EQ(Uhrfaktor(fall.gestellt, fall.kontrolle, fall.kontrollschlag, fall.grenze),
                         fall.faktor);
    }
}

TEST(Uhrfaktor, a_missing_time_is_an_invalid_use_of_null)
{
    const QDateTime fehlt;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QDateTime zeiten[3] = {Mai(1, 10, 0), Mai(3, 10, 0), Mai(3, 10, 0, 10)};
        zeiten[i] = fehlt;
        EXPECT_EQ(FehlerBei([&] { Uhrfaktor(zeiten[0], zeiten[1], zeiten[2], 3); }), 94);
    }
}

class Uhrenbereinigung : public Auswertungsumgebung
{
protected:
    // The clock sets but those of `ohne`.
    QStringList Faktoren(qint32 ohne = 0)
    {
        return Abfrage(QStringLiteral("SELECT Flugnummer, ZüchterID, Uhrnummer, Faktor FROM Uhren "
                                      "WHERE ZüchterID<>? ORDER BY Flugnummer, ZüchterID, "
                                      "Uhrnummer"),
                       {ohne});
    }
};

TEST_F(Uhrenbereinigung, every_clock_set_of_the_race_gets_its_factor_and_others_stay)
{
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000);
    const qint32 b = Züchter(1, 2, QStringLiteral("Bauer"), 250000);
    const qint32 c = Züchter(2, 1, QStringLiteral("Claus"), 240000);
    Testverband(*Datenbank).ZüchterImFlug(2, a);
    // Flat +10; a rate of 4 s in 2 days; no deviation, with a factor left by an earlier run.
    Uhr(a, 1, Zeit(6, 14, 20, 0), Zeit(6, 16, 20, 0), Zeit(6, 16, 20, 0, 10));
    Uhr(b, 1, Zeit(6, 14, 19, 0, 30), Zeit(6, 16, 19, 0), Zeit(6, 16, 19, 0, 4));
    RichtigeUhr(c, 2);
    Datenbank->Ausführen(QStringLiteral("UPDATE Uhren SET Faktor=99"));
    // Another race's clock set: not touched.
    Uhr(a, 1, Zeit(6, 14, 20, 0), Zeit(6, 16, 20, 0), Zeit(6, 16, 20, 0, 10), 2);
    Datenbank->Ausführen(QStringLiteral("UPDATE Uhren SET Faktor=7 WHERE Flugnummer=2"));
    // A clock set of the race whose deviation is 0 after all: 0, not its old 99.
    RichtigeUhr(c, 3);
    Datenbank->Ausführen(QStringLiteral("UPDATE Uhren SET Faktor=99 WHERE Uhrnummer=3"));

    UhrenBereinigen(*Datenbank, Flug());

    // The rate of b: 4 / 172,800 = 0.0000231...
    EXPECT_DOUBLE_EQ(
        Datenbank->Einzelwert(QStringLiteral("SELECT Faktor FROM Uhren WHERE ZüchterID=?"), {b})
            .toDouble(),
        4.0 / 172800);
    EXPECT_EQ(Faktoren(b),
              QStringList({QStringLiteral("1|%1|1|10").arg(a), QStringLiteral("1|%1|2|0").arg(c),
                           QStringLiteral("1|%1|3|0").arg(c), QStringLiteral("2|%1|1|7").arg(a)}));
}

TEST_F(Uhrenbereinigung, progress_counts_the_clock_sets_with_halves_to_even)
{
    for (int znr = 1; znr <= 4; ++znr)
        RichtigeUhr(Züchter(1, znr, QStringLiteral("Z%1").arg(znr), 300000));

    UhrenBereinigen(*Datenbank, Flug());

    // (n x 98 / 4) + 1: 24.5 rounds to 24 and 73.5 to 74.
    EXPECT_EQ(hauptfenster.aufrufe,
              QStringList({QStringLiteral("0:Bereinigungsfaktor der Uhren wird berechnet...   "),
                           "25", "50", "75", "99", "100"}));
}

TEST_F(Uhrenbereinigung, a_missing_time_names_fancier_and_clock_and_changes_nothing)
{
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000);
    const qint32 b = Züchter(1, 2, QStringLiteral("Bauer"), 300000);
    Uhr(a, 1, Zeit(6, 14, 20, 0), Zeit(6, 16, 20, 0), Zeit(6, 16, 20, 0, 10));
    Uhr(b, 2, Zeit(6, 14, 20, 0), Zeit(6, 16, 20, 0), QDateTime());
    Datenbank->Ausführen(QStringLiteral("UPDATE Uhren SET Faktor=99"));

    try {
        UhrenBereinigen(*Datenbank, Flug());
        FAIL() << "no failure";
    } catch (const Fehler& fehler) {
        EXPECT_EQ(fehler.Nummer(), 94);
        EXPECT_EQ(fehler.Beschreibung(),
                  QStringLiteral("Unzulässige Verwendung von Null\nDie Zeit 'Kontrollschlag' "
                                 "fehlt.\nZüchter: 01 002 Bauer\nUhr: 2"));
    }
    EXPECT_EQ(Faktoren(), QStringList({QStringLiteral("1|%1|1|99").arg(a),
                                       QStringLiteral("1|%1|2|99").arg(b)}));
    EXPECT_EQ(hauptfenster.aufrufe.last(), QStringLiteral("100"));
}

} // namespace
