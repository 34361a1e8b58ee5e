/*
 * Checks the clean-up functions without the main window. Tables of cases drive the helpers that
 * work on plain values: release dates, pigeon lines, the status text and the progress value. A
 * fixture then adds a basketing in race 99, clocks and stakes, so that the stock update and the
 * resets have rows to delete and rows to spare. The last test takes the bulk commands one by one,
 * makes a trigger refuse a row, and compares snapshots of the tables to show that a failed command
 * leaves nothing half done.
 */
#include "Bereinigung.h"
#include "Datenbank.h"
#include "Tabellenstand.h"
#include "Testverein.h"

#include <gtest/gtest.h>

namespace {

// A date as the database layer hands it out: wall-clock time tagged UTC.
QDateTime zeit(int jahr, int monat, int tag, int stunde = 0, int minute = 0)
{
    // QDateTime compares points in time, so expected and computed values must carry the same time
    // specification to be equal.
    return QDateTime(QDate(jahr, monat, tag), QTime(stunde, minute), Qt::UTC);
}

TEST(Bereinigung, AuflaßImJahr_keeps_day_and_month_at_midnight_of_the_year)
{
    struct Fall
    {
        const char* name;
        QDateTime alt;
        int jahr;
        QDateTime neu;
    };
    // 2026 has no 29 February, so the day drops to the 28th instead of rolling over to 1 March;
    // 2028 is a leap year and keeps the 29th. The time of day is lost even when the year stays the
    // same.
    const Fall fälle[] = {
        {"last year at 09:30", zeit(2025, 5, 14, 9, 30), 2026, zeit(2026, 5, 14)},
        {"this year loses its time", zeit(2026, 1, 3, 7, 30), 2026, zeit(2026, 1, 3)},
        {"New Year's Eve", zeit(2019, 12, 31, 23, 59), 2026, zeit(2026, 12, 31)},
        {"29 February into a common year", zeit(2024, 2, 29, 10, 0), 2026, zeit(2026, 2, 28)},
        {"29 February into a leap year", zeit(2024, 2, 29, 10, 0), 2028, zeit(2028, 2, 29)},
        {"a later year moves back", zeit(2030, 8, 1, 6, 0), 2026, zeit(2026, 8, 1)},
        {"no date stays none", QDateTime(), 2026, QDateTime()},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Bereinigung::AuflaßImJahr(fall.alt, fall.jahr), fall.neu);
    }
}

// A pigeon line of the pigeon view with the given ring column.
QString taubenzeile(const QString& ring)
{
    // The text before the ring is 36 characters long, so the ring fills the ten positions from
    // index 36 and the ring info follows it. The helpers under test find the ring by position, so
    // this width has to match the list's lines.
    return QStringLiteral("  D     6013      21        123  w  ") + ring +
           QStringLiteral("       123/45 67.890");
}

TEST(Bereinigung, only_a_real_electronic_ring_counts_for_the_ring_delete)
{
    struct Fall
    {
        QString ring;
        bool hatRing;
    };
    // Leading zeros do not disqualify a ring, as "00000000AB" shows; only the column as a whole
    // being zeros, F's or blanks does.
    const Fall fälle[] = {
        {QStringLiteral("1A2B3C4D5E"), true},
        {QStringLiteral("00000000AB"), true},
        {QStringLiteral("FFFFFFFFFF"), false},
        {QStringLiteral("0000000000"), false}, // the list does not count it as ringed
        {QStringLiteral("          "), false}, // no ring stored at all
    };
    for (const Fall& fall : fälle)
        EXPECT_EQ(Bereinigung::ZeileHatRing(taubenzeile(fall.ring)), fall.hatRing)
            << fall.ring.toStdString();
    // An empty line has no ring column to look at and must give false.
    EXPECT_FALSE(Bereinigung::ZeileHatRing(QString()));
}

TEST(Bereinigung, a_line_without_its_ring_keeps_its_first_36_characters)
{
    // The ring column becomes ten F's, the mark for no ring, and the ring info behind it turns
    // into blanks, so the line keeps its width.
    EXPECT_EQ(Bereinigung::ZeileOhneRing(taubenzeile(QStringLiteral("1A2B3C4D5E"))),
              QStringLiteral("  D     6013      21        123  w  FFFFFFFFFF                    "));
}

TEST(Bereinigung, the_ringed_count_of_the_status_text_is_lowered)
{
    struct Fall
    {
        QString vorher;
        int entfernt;
        QString nachher;
    };
    // Only the number after "Beringt:" is lowered, 20 - 3 = 17; the total before it stays, because
    // the pigeons themselves are kept. A status text without that count comes back unchanged.
    const Fall fälle[] = {
        {QStringLiteral("Gesamt : 25  Beringt: 20"), 3, QStringLiteral("Gesamt : 25  Beringt: 17")},
        {QStringLiteral("Jungtauben gesamt : 4  Beringt: 2"), 2,
         QStringLiteral("Jungtauben gesamt : 4  Beringt: 0")},
        {QStringLiteral("Gesamt : 3  Beringt: 1"), 1, QStringLiteral("Gesamt : 3  Beringt: 0")},
        {QStringLiteral("Gesamt : 3  Beringt: 1"), 0, QStringLiteral("Gesamt : 3  Beringt: 1")},
        {QStringLiteral("7 Flug(e)"), 2, QStringLiteral("7 Flug(e)")},
    };
    for (const Fall& fall : fälle)
        EXPECT_EQ(Bereinigung::BeringtVermindern(fall.vorher, fall.entfernt), fall.nachher);
}

TEST(Bereinigung, the_ring_delete_progress_counts_down_the_lines_rounding_halves_to_even)
{
    struct Fall
    {
        int i, n, prozent;
    };
    const Fall fälle[] = {
        {1, 2, 52}, // 52.5
        {0, 2, 100}, {3, 4, 29}, {2, 4, 52}, {1, 4, 76}, {2, 3, 37}, {199, 200, 5},
    };
    for (const Fall& fall : fälle)
        EXPECT_EQ(Bereinigung::Zeilenfortschritt(fall.i, fall.n), fall.prozent)
            << fall.i << " of " << fall.n;
}

class Bereinigungsdaten : public Testverein
{
protected:
    void SetUp() override
    {
        Testverein::SetUp();
        Testverband v(*Datenbank);
        // race 99, the basketing that the pigeon stock is compared with: Müller with one of
        // his three pigeons, Weber with one of two; Schmidt, whose number lies between
        // theirs, and Janssen are not in it
        weberZwei = v.Taube(weber, QStringLiteral("D"), 25, 6013, 8);
        schmidtTaube = v.Taube(schmidt, QStringLiteral("D"), 24, 6013, 9);
        janssenTaube = v.Taube(janssen, QStringLiteral("B"), 24, 0, 77);
        v.ZüchterImFlug(99, müller, 1);
        v.TaubeImFlug(99, müller, taubeD123);
        v.ZüchterImFlug(99, weber, 1);
        v.TaubeImFlug(99, weber, taubeWeber);
        // One clock row and one stake row in race 1 let the season reset test see that these
        // tables keep their contents.
        v.Einfügen(QStringLiteral("Uhren"),
                   {{"Flugnummer", 1}, {"ZüchterID", müller}, {"Uhrnummer", 1}});
        v.Einfügen(QStringLiteral("Geldsätze"),
                   {{"Flugnummer", 1}, {"ZüchterID", müller}, {"SpielNr", 1}});
    }

    QStringList Tauben()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT ID FROM Tauben ORDER BY ID"));
    }

    // The texts are compared position by position with a query sorted by ID, so callers list the
    // IDs in ascending order.
    static QStringList IDs(std::initializer_list<qint32> ids)
    {
        QStringList texte;
        for (qint32 id : ids)
            texte << QString::number(id);
        return texte;
    }

    qint32 weberZwei = 0, schmidtTaube = 0, janssenTaube = 0;
};

TEST_F(Bereinigungsdaten, the_stock_update_deletes_only_unbasketed_pigeons_of_basketed_fanciers)
{
    ASSERT_TRUE(Bereinigung::Flug99Vorhanden(*Datenbank));

    Bereinigung::Flug99Abgleichen(*Datenbank);

    // Three of the seven pigeons are gone: Müller's two unbasketed ones and Weber's second.
    EXPECT_EQ(Tauben(), IDs({taubeD123, taubeWeber, schmidtTaube, janssenTaube}));
    // the deleted pigeons' flight data of race 1 went with them
    EXPECT_EQ(
        Zeilen(*Datenbank, QStringLiteral("SELECT Flugnummer, TaubenID FROM "
                                          "Taubenflugdaten ORDER BY Flugnummer, TaubenID")),
        QStringList({QStringLiteral("1|%1").arg(taubeD123), QStringLiteral("1|%1").arg(taubeWeber),
                     QStringLiteral("99|%1").arg(taubeD123),
                     QStringLiteral("99|%1").arg(taubeWeber)}));
}

TEST_F(Bereinigungsdaten, without_race_99_data_the_stock_update_finds_nothing)
{
    // Resetting race 99 deletes its fancier and pigeon rows, and it is these that the presence
    // check goes by.
    Bereinigung::FlugZurücksetzen(*Datenbank, 99);
    EXPECT_FALSE(Bereinigung::Flug99Vorhanden(*Datenbank));
}

TEST_F(Bereinigungsdaten, the_season_reset_empties_the_flight_data_and_keeps_clocks_and_stakes)
{
    Bereinigung::AlleFlügeZurücksetzen(*Datenbank, 2027);

    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT Count(*) FROM Züchterflugdaten")),
              QStringList{"0"});
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT Count(*) FROM Taubenflugdaten")),
              QStringList{"0"});
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT Count(*) FROM Uhren")), QStringList{"1"});
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT Count(*) FROM Geldsätze")),
              QStringList{"1"});
    // The year is the one passed in, not the current one: race 1 lands on 3 May 2027 at midnight.
    // Race 6 has no release date and keeps its Null.
    EXPECT_EQ(
        Zeilen(*Datenbank, QStringLiteral("SELECT Nummer, Auflaß FROM Flüge WHERE Nummer IN (1, 6) "
                                          "ORDER BY Nummer")),
        QStringList({"1|2027-05-03 00:00:00", "6|Null"}));
}

// Each bulk command against a failure in its middle: SQLite refuses one row after others
// have gone, and the command must leave every row as it was.
TEST_F(Bereinigungsdaten, a_failure_in_the_middle_of_a_bulk_command_leaves_every_row_in_place)
{
    struct Fall
    {
        const char* name;
        // The event, table and row condition of the trigger that Störung creates; the condition
        // picks the single row that is refused.
        QString störung;
        std::function<void()> befehl;
    };
    // The lambdas hold this reference, so they all work on the fixture's connection while the
    // table of cases is in use.
    Datenbankverbindung& db = *Datenbank;
    const QList<Fall> fälle{
        {"season reset, on the last race's date",
         QStringLiteral("UPDATE ON Flüge WHEN OLD.Nummer=99"),
         [&] { Bereinigung::AlleFlügeZurücksetzen(db, 2026); }},
        {"season reset, on a pigeon's flight data",
         QStringLiteral("DELETE ON Taubenflugdaten WHEN OLD.TaubenID=%1").arg(taubeWeber),
         [&] { Bereinigung::AlleFlügeZurücksetzen(db, 2026); }},
        {"all pigeons", QStringLiteral("DELETE ON Tauben WHEN OLD.ID=%1").arg(taubeWeber),
         [&] { Bereinigung::AlleTaubenLöschen(db, false); }},
        {"all young birds", QStringLiteral("DELETE ON Tauben WHEN OLD.ID=%1").arg(taubeWeber),
         [&] { Bereinigung::AlleTaubenLöschen(db, true); }},
        {"race 99 stock update", QStringLiteral("DELETE ON Tauben WHEN OLD.ID=%1").arg(weberZwei),
         [&] { Bereinigung::Flug99Abgleichen(db); }},
        {"unringed pigeons",
         QStringLiteral("DELETE ON Taubenflugdaten WHEN OLD.TaubenID=%1").arg(taubeNL),
         [&] { Bereinigung::UnberingteLöschen(db, müller, false); }},
        {"race reset",
         QStringLiteral("DELETE ON Taubenflugdaten WHEN OLD.TaubenID=%1").arg(taubeWeber),
         [&] { Bereinigung::FlugZurücksetzen(db, 1); }},
        {"ring delete of marked lines",
         QStringLiteral("UPDATE ON Tauben WHEN OLD.ID=%1").arg(taubeD123),
         [&] {
             // from the last line up: the second ring goes before the first one fails
             Bereinigung::RingeLöschen(
                 db,
                 {{taubenzeile(QStringLiteral("1A2B3C4D5E")), taubeD123, true},
                  {taubenzeile(QStringLiteral("ABCDEF0123")), weberZwei, true}},
                 [](int) {});
         }},
    };
    // Gives Weber's second pigeon the ring its line shows, ahead of the snapshots, so that the
    // ring delete has a second ring to remove before it fails.
    db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing='ABCDEF0123' WHERE ID=?"), {weberZwei});
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const QStringList vorher = Tabellenstand(db);
        Störung(db, fall.störung);
        // The command has to pass the error on to its caller; 0 would mean that none was raised.
        EXPECT_NE(FehlerBei(fall.befehl), 0);
        // A depth of 0 shows that the command has closed its own transaction on the way out, so
        // later statements do not run inside it.
        EXPECT_EQ(db.Transaktionstiefe(), 0);
        EXPECT_EQ(Tabellenstand(db), vorher);
        // The trigger has to go first, or the run below would be refused as well.
        db.Ausführen(QStringLiteral("DROP TRIGGER temp.Störung"));
        // without the failure the command changes rows (undone for the next case)
        db.TransaktionBeginnen();
        fall.befehl();
        // If the command changed nothing even when undisturbed, the unchanged tables after the
        // failure would prove nothing.
        EXPECT_NE(Tabellenstand(db), vorher);
        db.TransaktionZurücknehmen();
    }
}

} // namespace
