/*
 * Checks which clock sets a take-over writes to the table Uhren and which clock number a pigeon's
 * race record receives. The tests stage clock records, control-unit rows or terminal records, run
 * one variant of the take-over and read the tables back. The variants differ in what they do with
 * sets that already exist, so several tests run twice or add a set by hand between two runs.
 * Tables with several cases share one database, so each loop resets the rows that would carry
 * over.
 */
#include "Uebernahmeumgebung.h"

#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "MsgBox.h"
#include "Zeitdienst.h"

namespace {

using namespace Uebernahme;

class Uhren : public Uebernahmeumgebung
{
protected:
    void SetUp() override
    {
        Uebernahmeumgebung::SetUp();
        // One staged row for fancier 1 gives the control-unit variants something to take over for
        // him.
        auslesung->Bediengerät(zeile(1, 1));
    }

    // The staged clocks differ only in their transponder, which is how the tests tell afterwards
    // which record became which set.
    void stagen(const QString& transponder)
    {
        auslesung->Uhr(züchter(1), "13.05.2026 18:00:00", "16.05.2026 19:00:00", "19:00:00",
                       transponder);
    }

    // The query filters by neither race nor fancier, so it suits only tests in which all sets
    // belong to fancier 1.
    static QStringList transponder()
    {
        return Zeilen(*Datenbank, "SELECT Uhrnummer, transponder FROM Uhren ORDER BY Uhrnummer");
    }
};

TEST_F(Uhren, the_staged_clock_records_in_staging_order_also_after_a_compaction)
{
    for (const char* t : {"T1", "T2", "T3"})
        stagen(t);
    // The deletion leaves a gap at the front, and VACUUM may rewrite how the remaining rows are
    // stored. The numbers must still be counted afresh in staging order: T2 gets 1, T3 gets 2 and
    // the later T4 gets 3.
    Datenbank->Ausführen("DELETE FROM TmpUhr WHERE transponder='T1'");
    Datenbank->Ausführen("VACUUM");
    stagen("T4");

    uebernehmen(PlovaSammeln());

    EXPECT_EQ(transponder(), QStringList({"1|T2", "2|T3", "3|T4"}));
}

TEST_F(Uhren, the_collecting_window_keeps_every_set_once_set_1_exists)
{
    stagen("T1");
    uebernehmen(PlovaSammeln());
    verband->Einfügen(
        "Uhren",
        {{"Flugnummer", 1}, {"ZüchterID", züchter(1)}, {"Uhrnummer", 3}, {"transponder", "HAND"}});
    // Set 1 exists from the first run, so the second run neither adds a set for T2 nor removes the
    // hand-made set 3.
    stagen("T2");

    uebernehmen(PlovaSammeln());

    EXPECT_EQ(transponder(), QStringList({"1|T1", "3|HAND"}));
}

// Here the second run numbers the staged records from the start again, T1 as 1 and T2 as 2, and
// set 3 has no staged record to bring it back.
TEST_F(Uhren, the_real_time_window_rebuilds_them_and_a_hand_made_set_is_lost)
{
    stagen("T1");
    Rahmenfenster rahmen;
    Uebernahme::Uebernehmen(*Datenbank, PlovaEchtzeit(), "Alle", rahmen);
    verband->Einfügen(
        "Uhren",
        {{"Flugnummer", 1}, {"ZüchterID", züchter(1)}, {"Uhrnummer", 3}, {"transponder", "HAND"}});
    stagen("T2");

    Uebernahme::Uebernehmen(*Datenbank, PlovaEchtzeit(), "Alle", rahmen);

    EXPECT_EQ(transponder(), QStringList({"1|T1", "2|T2"}));
}

TEST_F(Uhren, the_two_line_reader_adds_set_1_only_when_missing)
{
    stagen("T1");
    verband->Einfügen(
        "Uhren",
        {{"Flugnummer", 1}, {"ZüchterID", züchter(2)}, {"Uhrnummer", 1}, {"transponder", "HAND"}});
    // Fancier 2 needs a staged row too, so that the run reaches him and has the chance to
    // overwrite his set. For fancier 1 the new set has an empty transponder although T1 is staged:
    // this variant does not use the staged clock.
    auslesung->Bediengerät(zeile(2, 1));

    uebernehmen(Basisgerät());

    EXPECT_EQ(Zeilen(*Datenbank, "SELECT ZüchterID, Uhrnummer, transponder FROM Uhren ORDER BY "
                                 "ZüchterID"),
              QStringList({"1|1|", "2|1|HAND"}));
}

TEST_F(Uhren, default_sets_lie_on_the_release_date_itself)
{
    // A race released before New Year and taken over after it, and one released on
    // 29 February taken over in a common year.
    const struct
    {
        QDateTime auflaß;
        const char* tag;
    } fälle[] = {{{{2025, 12, 30}, {7, 0}}, "2025-12-30 00:00:00"},
                 {{{2024, 2, 29}, {7, 0}}, "2024-02-29 00:00:00"}};
    // Now lies in another year than either release, so a date put together from the release's day
    // and month and the current year would be wrong; for 29 February it would not even exist in
    // 2026.
    Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.tag);
        // An existing set 1 is kept by this variant, so without the deletion the second case would
        // read the dates of the first.
        Datenbank->Ausführen("DELETE FROM Uhren");
        Datenbank->Ausführen("UPDATE Flüge SET Auflaß=?", {fall.auflaß});

        uebernehmen(Basisgerät());

        EXPECT_EQ(Zeilen(*Datenbank, "SELECT Gestellt, Kontrolle, Kontrollschlag FROM Uhren"),
                  QStringList({QString(fall.tag) + "|" + fall.tag + "|1899-12-30 00:00:00"}));
    }
}

TEST_F(Uhren, the_clock_number_of_a_clocked_row)
{
    // The staging order makes T1 set 1 and T2 set 2, which is why a match on T2 is expected to
    // give 2 and a failed match falls back to 1.
    stagen("T1");
    stagen("T2");
    const struct
    {
        const char* name;
        const char* status;
        const char* transponder;
        const char* uhrzeit;
        const char* uhrnummer;
    } fälle[] = {
        {"the set with the row's transponder", "!", "T2", "123000", "2"},
        {"the same in another case", "#", "t2", "123000", "2"},
        {"no set with it", "!", "T9", "123000", "1"},
        {"no transponder", "!", "", "123000", "1"},
        {"a quote from the device", "!", "T'2", "123000", "1"},
        {"a changed PIN", "V", "T2", "123000", "0"},
        {"a faulty arrival", "!", "T2", "123060", "0"},
        {"basketed only keeps what it had", "*", "T2", "123000", "7"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The 7 is a number that no staged set has, so a result of 7 shows that the run left the
        // field alone. On the first pass there is no record to update yet; the last case relies on
        // the record that the earlier ones created.
        Datenbank->Ausführen("UPDATE Taubenflugdaten SET Uhrnummer=7");
        Datenbank->Ausführen("UPDATE PlovaDaten SET Status=?, transponder=?, Uhrzeit=?",
                             {fall.status, fall.transponder, fall.uhrzeit});
        // Status V raises a question, and its answer has to be queued before the run.
        if (QString(fall.status) == "V")
            dialoge->Antworten({vbNo});

        uebernehmen(PlovaSammeln());

        EXPECT_EQ(Datenbank->Einzelwert("SELECT Uhrnummer FROM Taubenflugdaten").toString(),
                  fall.uhrnummer);
    }
}

TEST_F(Uhren, a_terminal_read_out_gives_its_clock_number_and_set)
{
    const struct
    {
        const char* name;
        quint8 tag;
        bool geheimzahl;
        const char* ankunft;
        const char* uhrnummer;
    } fälle[] = {
        {"clocked", 15, false, "2026-05-15 12:00:00", "2"},
        {"a changed PIN", 15, true, "2026-05-15 12:00:00", "0"},
        {"the flag without a day: no arrival, no question", 0, true, "Null", "7"},
    };
    verband->ZüchterImFlug(1, züchter(1));
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen("DELETE FROM TaurisDaten");
        Datenbank->Ausführen("DELETE FROM Taubenflugdaten");
        // The record exists with clock number 7 before the run, so the case without a day can show
        // that the number is kept.
        verband->TaubeImFlug(1, züchter(1), taube(1, 1), {{"Uhrnummer", 7}});
        Testauslesung::Terminalzeile t;
        t.züchter = züchter(1);
        t.uhrNr = 2;
        Testauslesung::Satz satz;
        satz.taube = taube(1, 1);
        satz.tag = fall.tag;
        satz.stunde = 12;
        satz.geheimzahl = fall.geheimzahl;
        t.sätze << satz;
        auslesung->Terminal(t);
        dialoge->meldungen.clear();
        // Only a changed PIN together with a day leads to a question; the count of messages below
        // checks the same condition.
        if (fall.geheimzahl && fall.tag)
            dialoge->Antworten({vbNo});

        uebernehmen(TaurisSammeln());

        EXPECT_EQ(Zeilen(*Datenbank, "SELECT Ankunft, Uhrnummer FROM Taubenflugdaten"),
                  QStringList({QString(fall.ankunft) + "|" + fall.uhrnummer}));
        EXPECT_EQ(dialoge->meldungen.size(), fall.geheimzahl && fall.tag ? 1 : 0);
    }
    // Uhren is not emptied between the cases, so a single row shows that repeated runs reuse set 2
    // instead of adding another.
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Uhrnummer FROM Uhren"), QStringList({"2"}));
}

TEST_F(Uhren, faulty_terminal_times_are_replaced_with_their_lines_in_order)
{
    // Released 14.05.2026; an existing clock set of the same number is overwritten.
    verband->ZüchterImFlug(1, züchter(1));
    verband->Einfügen("Uhren", {{"Flugnummer", 1},
                                {"ZüchterID", züchter(1)},
                                {"Uhrnummer", 1},
                                {"transponder", "BLEIBT"},
                                {"Faktor", 2.5}});
    Testauslesung::Terminalzeile t;
    t.züchter = züchter(1);
    // Each text fails in its own way: a day that February lacks, an empty text, and an hour above
    // 23.
    t.gestellt = "31.02.26 06:00:00";
    t.kontrolle = "";
    t.kontrollschlag = "16.05.26 25:00:00";
    auslesung->Terminal(t);

    uebernehmen(TaurisSammeln());

    // Entry 0 is the heading of the fancier's block, so the six expected lines start at entry 1.
    EXPECT_EQ(fenster.protokoll.mid(1, 6),
              QStringList({"Fehler: Fehlerhafte Stellzeit 31.02.26 06:00:00 !",
                           "Stellzeit wurde durch 14.05.26 00:00:00 ersetzt!",
                           "Fehler: Fehlerhafte Kontrollzeit  !",
                           "Kontrollzeit wurde durch 14.05.26 00:00:00 ersetzt!",
                           "Fehler: Fehlerhafte Kontrollschlagzeit 16.05.26 25:00:00 !",
                           "Kontrollschlagzeit wurde durch 00:00:00 ersetzt!"}));
    // The times are replaced while transponder and Faktor keep their values, so the existing row
    // is updated and not deleted and written anew.
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Uhrnummer, Gestellt, Kontrolle, Kontrollschlag, "
                                 "transponder, Faktor FROM Uhren"),
              QStringList({"1|2026-05-14 00:00:00|2026-05-14 00:00:00|1899-12-30 00:00:00|"
                           "BLEIBT|2.5"}));

    // Valid texts: the control strike is the time of day of its last eight characters.
    Datenbank->Ausführen("UPDATE TaurisDaten SET Gestellt='14.05.26 05:59:58', "
                         "Kontrolle='16.05.26 18:00:00', Kontrollschlag='16.05.26 18:02:07'");
    fenster.protokoll.clear();

    uebernehmen(TaurisSammeln());

    // With valid texts the block has no lines between heading and count, and the counts are 0
    // because the terminal row holds no pigeon records.
    EXPECT_EQ(fenster.protokoll, Block("01 001 Adler", {}, 0, 0));
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Gestellt, Kontrolle, Kontrollschlag FROM Uhren"),
              QStringList({"2026-05-14 05:59:58|2026-05-16 18:00:00|1899-12-30 18:02:07"}));
}

} // namespace
