/*
 * Tests the measuring of distances between fanciers and release sites, either for all sites with
 * Schlagvermessung or for one with SchlagvermessungOrt. A run replaces the stored distances, goes
 * through the pairs fancier by fancier, and finally writes each measured site's mean to
 * Orte.RVEntfernung. Messages are recorded in dialoge and progress in hauptfenster, so the tests
 * can check both along with the tables. What remains after a stop depends on the cause: a bad
 * coordinate or distance keeps the pairs already measured, while a database error restores the old
 * rows.
 */
#include "Schlagvermessung.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Koordinaten.h"
#include "Testhauptfenster.h"
#include "Testverband.h"

#include <QApplication>

namespace {

// Two fanciers and two sites, which makes four pairs. Müller is inactive and Janssen belongs to a
// foreign club, yet both are expected in the results, so neither mark excludes a fancier from the
// measuring.
class Vermessung : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        Testverband v(*Datenbank);
        v.Verein(3, QStringLiteral("Adler"));
        v.Verein(100, QStringLiteral("Fremde"));
        // Coordinates are whole numbers made of degrees, minutes, seconds and two further digits:
        // 51012345 reads as 51 degrees, 01 minutes, 23 seconds and 45. The fault tests below rely
        // on this layout.
        a = v.Züchter(3, 1, QStringLiteral("Müller"),
                      {{"Länge", 7123456}, {"Breite", 51012345}, {"Aktiv", 0}});
        b = v.Züchter(100, 2, QStringLiteral("Janssen"),
                      {{"Länge", 5123450}, {"Breite", 52000000}, {"FremdVerein", 1}});
        reims = v.Ort(QStringLiteral("Reims"), 4021230, 49151230);
        brügge = v.Ort(QStringLiteral("Brügge"), 3132900, 51124500);
    }

    // Returns rows in the form "fancier|site|metres", sorted by both IDs. Paar builds the same
    // form for the expected values, so the two must be changed together.
    QStringList Entfernungen()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID, OrtID, Entfernung FROM "
                                                 "ZüchterEntfernungen ORDER BY ZüchterID, OrtID"));
    }

    QString Mittel(qint32 ort)
    {
        return Datenbank
            ->Einzelwert(QStringLiteral("SELECT RVEntfernung FROM Orte WHERE ID=?"), {ort})
            .toString();
    }

    static QString Paar(qint32 züchter, qint32 ort, qint32 meter)
    {
        return QStringLiteral("%1|%2|%3").arg(züchter).arg(ort).arg(meter);
    }

    // Collects the progress values in läufe and the captions in lauftexte. Tests that start
    // several runs clear läufe in between, because the values would otherwise add up.
    Testhauptfenster hauptfenster;
    qint32 a = 0, b = 0, reims = 0, brügge = 0;
};

TEST_F(Vermessung, every_fancier_to_every_site_in_whole_metres_and_the_mean_in_kilometres)
{
    Schlagvermessung(*Datenbank);

    const qint32 aReims = Entfernung_berechnen(7123456, 51012345, 4021230, 49151230);
    const qint32 aBrügge = Entfernung_berechnen(7123456, 51012345, 3132900, 51124500);
    const qint32 bReims = Entfernung_berechnen(5123450, 52000000, 4021230, 49151230);
    const qint32 bBrügge = Entfernung_berechnen(5123450, 52000000, 3132900, 51124500);
    EXPECT_EQ(Entfernungen(), QStringList({Paar(a, reims, aReims), Paar(a, brügge, aBrügge),
                                           Paar(b, reims, bReims), Paar(b, brügge, bBrügge)}));
    EXPECT_GT(aReims, 200000); // a plausible loft distance, not degrees or kilometres
    // Dividing by 2000.0 combines two steps: the mean over 2 fanciers and the change from metres
    // to kilometres.
    EXPECT_EQ(Mittel(reims), QString::number(qRound((aReims + bReims) / 2000.0)));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Vermessung, the_mean_counts_every_fancier_and_rounds_halves_to_even)
{
    // The distances as stored by earlier runs: only the mean of one site is asked for.
    struct Fall
    {
        QList<qint32> meter;
        const char* mittel;
    };
    // The first case is 450000 m over 3 fanciers, so 150 km. Means of 2.5 and 3.5 km become 2 and
    // 4, which tells rounding to even apart from rounding up. A distance of 0 still counts in the
    // divisor: 100000 and 0 give 50.
    const QList<Fall> fälle{{{100000, 150000, 200000}, "150"},
                            {{2500, 2500}, "2"},
                            {{3500, 3500}, "4"},
                            {{100000, 0}, "50"},
                            {{0, 0}, "0"}};
    Testverband v(*Datenbank);
    for (const Fall& fall : fälle) {
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Züchter"));
        QList<qint32> ids;
        for (int i = 0; i < fall.meter.size(); ++i)
            ids << v.Züchter(3, 10 + i, QStringLiteral("Z"),
                             {{"Länge", 7000000}, {"Breite", 51000000}});
        // Measured once, then the distances of the case put in place; the one-site run is
        // kept from touching them, so that it only takes the mean again.
        Schlagvermessung(*Datenbank);
        // The full run has created a row for each new fancier, so an UPDATE is enough to put the
        // chosen distances in place.
        for (int i = 0; i < ids.size(); ++i)
            Datenbank->Ausführen(QStringLiteral("UPDATE ZüchterEntfernungen SET Entfernung=? "
                                                "WHERE ZüchterID=? AND OrtID=?"),
                                 {fall.meter[i], ids[i], reims});
        // RAISE(IGNORE) skips the affected row without raising an error. With both triggers
        // active, the one-site run believes it has replaced the distances, while the mean is taken
        // from the prepared ones.
        Datenbank->Ausführen(QStringLiteral("CREATE TEMP TRIGGER Festhalten BEFORE DELETE ON "
                                            "ZüchterEntfernungen BEGIN SELECT RAISE(IGNORE); END"));
        Datenbank->Ausführen(QStringLiteral("CREATE TEMP TRIGGER Behalten BEFORE INSERT ON "
                                            "ZüchterEntfernungen BEGIN SELECT RAISE(IGNORE); END"));
        EXPECT_TRUE(SchlagvermessungOrt(*Datenbank, reims));
        EXPECT_EQ(Mittel(reims), QString::fromLatin1(fall.mittel));
        // The triggers must go before the next case, since its full run has to delete and insert
        // real rows again.
        Datenbank->Ausführen(QStringLiteral("DROP TRIGGER Festhalten"));
        Datenbank->Ausführen(QStringLiteral("DROP TRIGGER Behalten"));
    }
}

TEST_F(Vermessung, a_coordinate_fault_stops_the_run_with_the_site_first_and_keeps_earlier_pairs)
{
    // 4601230 reads as 4 degrees and 60 minutes, one more than allowed. Müller is measured to
    // Reims first and meets this site second, hence the single row that is left.
    Datenbank->Ausführen(QStringLiteral("UPDATE Orte SET Länge=4601230 WHERE ID=?"), {brügge});
    // The value 7 is a marker that no real mean here would give. Still finding it afterwards shows
    // that a stopped run does not write the means.
    Datenbank->Ausführen(QStringLiteral("UPDATE Orte SET RVEntfernung=7"));

    Schlagvermessung(*Datenbank);

    EXPECT_EQ(Entfernungen().size(), 1); // Müller to Reims, before the faulty site
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Ort: Brügge\nLängenkoordinate ist falsch!\n"
                                         "Es dürfen nicht mehr als 59 Minuten sein!")});
    EXPECT_EQ(Mittel(reims), QStringLiteral("7"));

    // a fault of both in the first pair: the site's messages come first
    dialoge->meldungen.clear();
    Datenbank->Ausführen(QStringLiteral("UPDATE Züchter SET Breite=0 WHERE ID=?"), {a});
    // 49156030 has 60 in the place of the seconds. The run reports the faults of both partners
    // before it stops, instead of ending at the first.
    Datenbank->Ausführen(QStringLiteral("UPDATE Orte SET Breite=49156030 WHERE ID=?"), {reims});
    Schlagvermessung(*Datenbank);
    EXPECT_EQ(dialoge->texte(),
              QStringList({"Ort: Reims\nBreitenkoordinate ist falsch!\nEs dürfen nicht mehr als "
                           "59 Sekunden sein!",
                           "Züchter: 03 001 Müller\nBreitenkoordinate ist gleich Null!"}));
    // The pair kept by the first run is gone as well, because a new run clears the old distances
    // before it checks the first coordinates.
    EXPECT_TRUE(Entfernungen().isEmpty());
}

// Fanciers a (north of Reims) and b, sites Reims and Brügge, and a site at the south pole:
// against a fancier at the north pole its distance fails (-1).
class FehlendeEntfernung : public Vermessung
{
protected:
    void SetUp() override
    {
        Vermessung::SetUp();
        // From pole to pole the calculation returns -1 although each coordinate is valid by
        // itself. This reaches the branch for a failed distance, which the coordinate checks would
        // otherwise cut off.
        Datenbank->Ausführen(QStringLiteral("UPDATE Züchter SET Breite=90000000 WHERE ID=?"), {b});
        // Added last, so it comes after the other sites, and its pair with Janssen is the final
        // one of the run.
        südpol = Testverband(*Datenbank).Ort(QStringLiteral("Südpol"), 4021230, -90000000);
        Datenbank->Ausführen(QStringLiteral("UPDATE Orte SET RVEntfernung=7"));
        // Guards the fixture itself: if this distance could be calculated, the tests below would
        // no longer reach the failure they describe.
        ASSERT_EQ(Entfernung_berechnen(5123450, 90000000, 4021230, -90000000), -1);
    }

    static QString Fehlertext()
    {
        return QStringLiteral("Fehler bei der Entfernungsberechnung zwischen dem Züchter Janssen "
                              "und dem Ort Südpol !!!\nKoordinaten des Züchters oder des Ortes "
                              "sind falsch!\nPrüfen Sie beide Koordinaten in Stammdaten.");
    }

    qint32 südpol = 0;
};

TEST_F(FehlendeEntfernung, all_sites_ask_and_yes_stores_0_and_goes_on_while_no_stops)
{
    const qint32 aSüdpol = Entfernung_berechnen(7123456, 51012345, 4021230, -90000000);
    // Both answers run on the same data. The second pass expects 5 rows after the 6 of the first,
    // so it also shows that the earlier distances are removed at the start.
    for (const int antwort : {vbYes, vbNo}) {
        SCOPED_TRACE(antwort);
        dialoge->meldungen.clear();
        hauptfenster.läufe.clear();
        dialoge->Antworten({antwort});

        Schlagvermessung(*Datenbank);

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text,
                  Fehlertext() + "\n\nSoll die Schlagvermessung, ohne die fehlerhafte Einfernung "
                                 "zu berücksichtigen, weiter durchgeführt werden?");
        EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbCritical);
        EXPECT_TRUE(dialoge->meldungen[0].beschäftigt); // asked in the middle of the run
        // The failing pair is the last of 6: the bar is at 96 when the question comes.
        EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 17, 33, 49, 64, 80, 96, 100}));
        // The wait cursor must be taken back on both ways out, including the early stop after a
        // no.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        const QStringList entfernungen = Entfernungen();
        ASSERT_EQ(entfernungen.size(), antwort == vbYes ? 6 : 5);
        EXPECT_TRUE(entfernungen.contains(Paar(a, südpol, aSüdpol)));
        if (antwort == vbYes) {
            EXPECT_TRUE(entfernungen.contains(Paar(b, südpol, 0)));
            // b counts in the divisor although his pair holds 0.
            EXPECT_EQ(Mittel(südpol), QString::number(qRound(aSüdpol / 2000.0)));
            // Sets the marker again, because the first pass has overwritten the means and the pass
            // with no must show that they stay untouched.
            Datenbank->Ausführen(QStringLiteral("UPDATE Orte SET RVEntfernung=7"));
        } else {
            EXPECT_EQ(Mittel(südpol), QStringLiteral("7"));
            EXPECT_EQ(Mittel(reims), QStringLiteral("7"));
        }
    }
}

// Unlike the run over all sites, this one offers no choice: it reports the failure with a plain OK
// box, returns false and leaves the mean alone. Müller's distance, measured before the failure, is
// kept.
TEST_F(FehlendeEntfernung, one_site_stops_with_a_message_and_reports_it)
{
    const qint32 aSüdpol = Entfernung_berechnen(7123456, 51012345, 4021230, -90000000);

    EXPECT_FALSE(SchlagvermessungOrt(*Datenbank, südpol));

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text, Fehlertext());
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_FALSE(dialoge->meldungen[0].beschäftigt);
    EXPECT_EQ(Entfernungen(), QStringList{Paar(a, südpol, aSüdpol)});
    EXPECT_EQ(Mittel(südpol), QStringLiteral("7"));
    // Two pairs give 1 + 98/2 = 50 and 1 + 98 = 99, and the closing 100 is reported even though
    // the run failed.
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 50, 99, 100}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Vermessung,
       the_progress_runs_over_the_pairs_every_one_for_all_sites_each_percent_once_for_one)
{
    // All sites: 4 pairs, 1 + (pair x 95 / 4) rounded half to even (47.5 gives 48).
    Schlagvermessung(*Datenbank);
    // The share is rounded before the 1 is added: 23.75, 47.5, 71.25 and 95 become 24, 48, 71 and
    // 95, hence 25, 49, 72 and 96. Rounding the sum 48.5 to even would give 48 instead of 49.
    EXPECT_EQ(hauptfenster.läufe, QList<int>({0, 25, 49, 72, 96, 100}));
    EXPECT_EQ(hauptfenster.lauftexte, QStringList{"Schlagvermessung wird durchgeführt..."});

    // 200 fanciers. One site: 1 + (pair x 98 / 200), each value once, up to 99.
    {
        Transaktion transaktion(*Datenbank);
        Testverband v(*Datenbank);
        // 198 more join the two of the fixture. With 200 pairs each step is 0.49, less than one
        // percent, so no value between 1 and 99 is skipped.
        for (int i = 0; i < 198; ++i)
            v.Züchter(3, 10 + i, QStringLiteral("Z"), {{"Länge", 7000000}, {"Breite", 51000000}});
        transaktion.Bestätigen();
    }
    hauptfenster.läufe.clear();
    EXPECT_TRUE(SchlagvermessungOrt(*Datenbank, reims));
    QList<int> erwartet;
    for (int prozent = 0; prozent <= 100; ++prozent)
        erwartet.append(prozent);
    EXPECT_EQ(hauptfenster.läufe, erwartet);

    // All sites: 400 pairs, each reported though many give the same value.
    hauptfenster.läufe.clear();
    Schlagvermessung(*Datenbank);
    // One start value, one report for each of the 400 pairs and the closing 100. A step is 95/400
    // = 0.2375, so pairs 1 and 2 still round to 0 and report 1, while pair 3 at 0.7125 reports 2.
    ASSERT_EQ(hauptfenster.läufe.size(), 1 + 400 + 1);
    EXPECT_EQ(hauptfenster.läufe.mid(0, 4), QList<int>({0, 1, 1, 2}));
    EXPECT_EQ(hauptfenster.läufe.mid(399), QList<int>({96, 96, 100}));
}

TEST_F(Vermessung, nothing_to_measure_says_so)
{
    // A leftover distance for site 99, which is in none of the tests' site lists. It must vanish
    // although the run finds nothing to measure, so the clearing does not depend on there being
    // pairs.
    Datenbank->Ausführen(QStringLiteral("INSERT INTO ZüchterEntfernungen VALUES (1, 99, 5)"));
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Orte"));
    Schlagvermessung(*Datenbank);
    EXPECT_FALSE(SchlagvermessungOrt(*Datenbank, 42));
    EXPECT_EQ(dialoge->texte(),
              QStringList({"Es wurden keine aktive Züchter oder keine Auflaßorte in Stammdaten "
                           "gefunden !",
                           "Es wurden keine aktive Züchter in Stammdaten gefunden !"}));
    EXPECT_TRUE(Entfernungen().isEmpty());
}

TEST_F(Vermessung, one_site_replaces_only_its_own_distances)
{
    // The 5 metres are far from any real result, so finding them later proves that the Brügge row
    // was neither measured again nor deleted. The two new Reims rows bring the total to 3.
    Datenbank->Ausführen(QStringLiteral("INSERT INTO ZüchterEntfernungen VALUES (?, ?, 5)"),
                         {a, brügge});
    EXPECT_TRUE(SchlagvermessungOrt(*Datenbank, reims));
    EXPECT_EQ(Entfernungen().size(), 3);
    EXPECT_TRUE(Entfernungen().contains(Paar(a, brügge, 5)));
    EXPECT_EQ(Mittel(brügge), QStringLiteral("0"));
}

TEST_F(Vermessung, a_database_failure_is_reported_and_leaves_every_row)
{
    Datenbank->Ausführen(QStringLiteral("INSERT INTO ZüchterEntfernungen VALUES (?, ?, 5)"),
                         {a, brügge});
    // Only inserts for Janssen fail, so the run has already deleted the old row and stored
    // Müller's pairs when the error comes. The old 5 can only reappear if all of that is rolled
    // back together.
    Störung(*Datenbank, QStringLiteral("INSERT ON ZüchterEntfernungen WHEN NEW.ZüchterID=") +
                            QString::number(b));

    Schlagvermessung(*Datenbank);

    EXPECT_EQ(Entfernungen(), QStringList{Paar(a, brügge, 5)});
    EXPECT_EQ(dialoge->letzterText(),
              QStringLiteral("Fehler 3000 ist in der Prozedur 'Schlagvermessung' aufgetreten !\n"
                             "Die Datenbank konnte den Vorgang nicht ausführen."));
}

} // namespace
