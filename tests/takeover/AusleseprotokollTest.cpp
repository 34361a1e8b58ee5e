/*
 * Checks the log of read-outs kept in the table LaufzeitBerechnungen, by writing entries and
 * comparing the raw, coded columns. An entry starts open, with UeberlaufB 0; confirming sets it to
 * 1, discarding deletes the open ones, and purging deletes by day. The test clock supplies the
 * year for a date given without one, so it is set before the entries are written.
 */
#include "Ausleseprotokoll.h"

#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Zeitdienst.h"

namespace {

class Ausleseprotokoll : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        // Makes "14.05" mean 14.05.2026, day 46156, in the tests that leave the clock alone.
        Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 5, 14), QTime(18, 30)));
    }

    static QStringList protokoll()
    {
        // In the order of writing, so that a row can be matched to its call.
        return Zeilen(*Datenbank, "SELECT Bogen, RegisterA, RegisterB, Satz, Potenz, UeberlaufA, "
                                  "UeberlaufB FROM LaufzeitBerechnungen ORDER BY rowid");
    }
};

TEST_F(Ausleseprotokoll, a_record_is_coded_as_worked_out_by_hand)
{
    // Bogen: 01.01.2000 is day 36526 after 30.12.1899; 26 years with 7 leap days to 01.01.2026
    // give 46023, and 120 days to 01.05. and 13 more give 46156 for 14.05.2026.
    // RegisterA: each character XOR the key "Kelb" (4B 65 6C 62, repeating) XOR the pass 1:
    // "1" 31^4B^1=7B, "2" 32^65^1=56, ":" 3A^6C^1=57, "3" 33^62^1=50, "4" 34^4B^1=7E,
    // ":" 3A^65^1=5E, "5" 35^6C^1=58, "6" 36^62^1=55.
    // RegisterB for 0121201005: 7A 55 5F 52 78 54 5C 53 7A 51 the same way.
    AusleseProtokoll_schreiben(*Datenbank, "14.05", "12:34:56", "0121201005", 0, 3, false, true);

    EXPECT_EQ(protokoll(), QStringList({"46156|7B5657507E5E5855|7A555F5278545C537A51|0|9|0|0"}));
}

TEST_F(Ausleseprotokoll, the_kind_of_read_out_and_the_factor)
{
    // UeberlaufA tells the kind from the two flags: 1 for true and true, 0 for false and true, 2
    // for both false. The two numbers are stored times three, so -2 and -7 become -6 and -21.
    AusleseProtokoll_schreiben(*Datenbank, "14.05", "12:00:00", "0121201005", 0, 0, true, true);
    AusleseProtokoll_schreiben(*Datenbank, "14.05", "12:00:00", "0121201005", -2, -7, false, true);
    AusleseProtokoll_schreiben(*Datenbank, "14.05.2026", "12:00:00", "0121201005", 0, 0, false,
                               false);
    // A scaled value beyond 32 bits stays 0; a text that is no date leaves Bogen 0.
    AusleseProtokoll_schreiben(*Datenbank, "31.04", "12:00:00", "0121201005", 800000000, 1000000000,
                               false, true);

    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Bogen, Satz, Potenz, UeberlaufA FROM "
                                 "LaufzeitBerechnungen ORDER BY rowid"),
              QStringList({"46156|0|0|1", "46156|-6|-21|0", "46156|0|0|2", "0|0|0|0"}));
}

TEST_F(Ausleseprotokoll, commit_discard_and_purge_across_a_year_end)
{
    // 30.12.2026 is day 46386, 31.12. 46387, 01.01.2027 46388.
    Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 12, 30), QTime(10, 0)));
    // Each entry is written on its own day and confirmed before the clock moves on; the last two
    // stay open.
    AusleseProtokoll_schreiben(*Datenbank, "30.12", "10:00:00", "1", 0, 0, true, true);
    AusleseProtokoll_bestaetigen(*Datenbank);
    Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 12, 31), QTime(10, 0)));
    AusleseProtokoll_schreiben(*Datenbank, "31.12", "10:00:00", "2", 0, 0, true, true);
    AusleseProtokoll_bestaetigen(*Datenbank);
    AusleseProtokoll_bestaetigen(*Datenbank); // nothing left to commit
    Zeitdienst::JetztSetzen(QDateTime(QDate(2027, 1, 1), QTime(10, 0)));
    AusleseProtokoll_schreiben(*Datenbank, "01.01", "10:00:00", "3", 0, 0, true, true);
    // A full date keeps its own year, so this entry belongs to day 46386 although the clock is
    // already in 2027.
    AusleseProtokoll_schreiben(*Datenbank, "30.12.2026", "10:00:00", "4", 0, 0, false, false);

    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Bogen, UeberlaufB FROM LaufzeitBerechnungen"),
              QStringList({"46386|1", "46387|1", "46388|0", "46386|0"}));

    // On day 46388 the day before is still kept. Both entries of 46386 go, the confirmed one and
    // the open one.
    AusleseProtokoll_bereinigen(*Datenbank);
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Bogen, UeberlaufB FROM LaufzeitBerechnungen"),
              QStringList({"46387|1", "46388|0"}));

    AusleseProtokoll_verwerfen(*Datenbank);
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Bogen, UeberlaufB FROM LaufzeitBerechnungen"),
              QStringList({"46387|1"}));
}

TEST_F(Ausleseprotokoll, a_missing_table_is_swallowed_inside_a_transaction_too)
{
    Datenbank->Ausführen("DROP TABLE LaufzeitBerechnungen");
    Transaktion transaktion(*Datenbank);
    // A change is pending when the four calls below fail on the dropped table, so the commit after
    // them shows that the transaction is still usable.
    Datenbank->Ausführen("UPDATE RV SET Name='vorher'");

    AusleseProtokoll_schreiben(*Datenbank, "14.05", "12:00:00", "1", 0, 0, true, true);
    AusleseProtokoll_bestaetigen(*Datenbank);
    AusleseProtokoll_verwerfen(*Datenbank);
    AusleseProtokoll_bereinigen(*Datenbank);

    transaktion.Bestätigen();
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

} // namespace
