#include "Schlagvermessung.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Koordinaten.h"
#include "Testhauptfenster.h"
#include "Testverband.h"

namespace {

class Vermessung : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        Testverband v(*Datenbank);
        v.Verein(3, QStringLiteral("Adler"));
        v.Verein(100, QStringLiteral("Fremde"));
        a = v.Züchter(3, 1, QStringLiteral("Müller"),
                      {{"Länge", 7123456}, {"Breite", 51012345}, {"Aktiv", 0}});
        b = v.Züchter(100, 2, QStringLiteral("Janssen"),
                      {{"Länge", 5123450}, {"Breite", 52000000}, {"FremdVerein", 1}});
        reims = v.Ort(QStringLiteral("Reims"), 4021230, 49151230);
        brügge = v.Ort(QStringLiteral("Brügge"), 3132900, 51124500);
    }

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
        for (int i = 0; i < ids.size(); ++i)
            Datenbank->Ausführen(QStringLiteral("UPDATE ZüchterEntfernungen SET Entfernung=? "
                                                "WHERE ZüchterID=? AND OrtID=?"),
                                 {fall.meter[i], ids[i], reims});
        Datenbank->Ausführen(QStringLiteral("CREATE TEMP TRIGGER Festhalten BEFORE DELETE ON "
                                            "ZüchterEntfernungen BEGIN SELECT RAISE(IGNORE); END"));
        Datenbank->Ausführen(QStringLiteral("CREATE TEMP TRIGGER Behalten BEFORE INSERT ON "
                                            "ZüchterEntfernungen BEGIN SELECT RAISE(IGNORE); END"));
        EXPECT_TRUE(SchlagvermessungOrt(*Datenbank, reims));
        EXPECT_EQ(Mittel(reims), QString::fromLatin1(fall.mittel));
        Datenbank->Ausführen(QStringLiteral("DROP TRIGGER Festhalten"));
        Datenbank->Ausführen(QStringLiteral("DROP TRIGGER Behalten"));
    }
}

TEST_F(Vermessung, a_coordinate_fault_stops_the_run_with_the_site_first_and_keeps_earlier_pairs)
{
    Datenbank->Ausführen(QStringLiteral("UPDATE Orte SET Länge=4601230 WHERE ID=?"), {brügge});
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
    Datenbank->Ausführen(QStringLiteral("UPDATE Orte SET Breite=49156030 WHERE ID=?"), {reims});
    Schlagvermessung(*Datenbank);
    EXPECT_EQ(dialoge->texte(),
              QStringList({"Ort: Reims\nBreitenkoordinate ist falsch!\nEs dürfen nicht mehr als "
                           "59 Sekunden sein!",
                           "Züchter: 03 001 Müller\nBreitenkoordinate ist gleich Null!"}));
    EXPECT_TRUE(Entfernungen().isEmpty());
}

TEST_F(Vermessung, nothing_to_measure_says_so)
{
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
    Störung(*Datenbank, QStringLiteral("INSERT ON ZüchterEntfernungen WHEN NEW.ZüchterID=") +
                            QString::number(b));

    Schlagvermessung(*Datenbank);

    EXPECT_EQ(Entfernungen(), QStringList{Paar(a, brügge, 5)});
    EXPECT_EQ(dialoge->letzterText(),
              QStringLiteral("Fehler 3000 ist in der Prozedur 'Schlagvermessung' aufgetreten !\n"
                             "Die Datenbank konnte den Vorgang nicht ausführen."));
}

} // namespace
