/*
 * Takes staged read-outs over into the flight tables and compares all that a run leaves behind:
 * protocol lines, boxes, progress, table rows and printed pages. The fixtures stage rows for the
 * control unit in PlovaDaten or for the terminal in TaurisDaten; `uebernehmen` or
 * `Uebernahme::Uebernehmen` then runs one variant over them. Staged rows survive a run, so a test
 * can run again over the same data. Answers are queued before the run and in the order in which
 * the questions come; the real-time variants ask some of them in their own frame instead of a box.
 */
#include "Uebernahmeumgebung.h"

#include "Ausleseprotokoll.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Fehler.h"
#include "Globale.h"
#include "Inifile.h"
#include "MsgBox.h"
#include "Pdftext.h"
#include "TaurisRingcode.h"
#include "Testdrucker.h"

#include <QDir>
#include <QFile>

namespace {

using namespace Uebernahme;

// Number and name as the protocol and the questions show them.
const QString Adler = QStringLiteral("01 001 Adler");
const QString Bussard = QStringLiteral("01 002 Bussard");
const QString Condor = QStringLiteral("01 003 Condor");

// A read-out of the three fanciers with every kind of row: fancier 1 two clock records
// (staged T2 before T1), his pigeon 1 clocked by unit T1, pigeon 2 under a changed PIN in the
// night, a ring unknown to him and a "$" row; fancier 2 pigeon 1 basketed with M and V and the
// action code 07, pigeon 2 clocked ("#") on day 13, which lies in June; fancier 3 pigeon 1
// clocked at hour 24, pigeon 2 a blank row.
class Plovaauslesung : public Uebernahmeumgebung
{
protected:
    void SetUp() override
    {
        Uebernahmeumgebung::SetUp();
        // Staged first, so it becomes clock set 1. The last time has a date here; the record below
        // gives the bare time 19:10:02, which is stored on the zero day 1899-12-30.
        auslesung->Uhr(züchter(1), "13.05.2026 18:00:00", "16.05.2026 19:00:00",
                       "16.05.2026 19:00:07", "T2");
        auslesung->Uhr(züchter(1), "13.05.2026 18:05:00", "16.05.2026 19:10:00", "19:10:02", "T1");
        // Apart from the unit the row keeps the helper's defaults, which arrive as 15.05.2026
        // 12:30:00. The unit T1 ties the pigeon to clock set 2.
        auto z = zeile(1, 1);
        z.transponder = "T1";
        auslesung->Bediengerät(z);
        // 22:30 lies in the night, so the arrival is stored as 05:00 of the 17th. The changed PIN
        // keeps the pigeon out of the clocked ones: it is taken over with clock number 0.
        z = zeile(1, 2, "V");
        z.tag = "16";
        z.uhrzeit = "223000";
        auslesung->Bediengerät(z);
        // Two rings that no pigeon has. The first one earns a protocol line; the second, under
        // status "$", is passed over without a word.
        z = zeile(1, 1);
        z.ring = "99999999FF";
        auslesung->Bediengerät(z);
        z.ring = "88888888FF";
        z.status = "$";
        auslesung->Bediengerät(z);
        z = zeile(2, 1, "*");
        // The stakes come out as Benennungen 129 and AktionSK 7. 129 is 128 for the medal plus 1
        // for VB; the limit checks further down take one of the two away.
        z.wettdaten = "1071" + QString(30, '0');
        auslesung->Bediengerät(z);
        z = zeile(2, 2, "#");
        z.tag = "13";
        z.uhrzeit = "080000";
        auslesung->Bediengerät(z);
        z = zeile(3, 1);
        // Hour 24 and minute 60: the pigeon is taken over and counted, but its arrival stays Null
        // and the protocol names the fault.
        z.uhrzeit = "246000";
        auslesung->Bediengerät(z);
        // The blank row brings neither a pigeon nor a protocol line; it still counts as one of the
        // eight steps of the progress display.
        auslesung->Bediengerät(zeile(3, 2, " "));
        // An open log entry; the run is expected to confirm it.
        AusleseProtokoll_schreiben(*Datenbank, "16.05", "19:30:00", "0000001001", 0, 0, true, true);
    }

    // Adler's first pigeon basketed as Bussard's: VB and medal.
    void AdlerBenennen()
    {
        // Changes the staged row and not the flight data, so it has to come before the run.
        Datenbank->Ausführen("UPDATE PlovaDaten SET Wettdaten=? WHERE Ring=?",
                             {"1071" + QString(30, '0'), ring(1, 1)});
    }

    // "TaubenID|Benennungen" of the first pigeons of Adler and Bussard.
    QStringList benannte() const
    {
        return Zeilen(*Datenbank,
                      QStringLiteral("SELECT TaubenID, Benennungen FROM Taubenflugdaten WHERE "
                                     "TaubenID IN (%1, %2) ORDER BY TaubenID")
                          .arg(taube(1, 1))
                          .arg(taube(2, 1)));
    }

    static QStringList erwartetesProtokoll(int tauben1, int konst1, int tauben2, int konst2,
                                           int tauben3)
    {
        // The fault lines are fixed and only the counts vary, because a repeated run reports the
        // same faults again but counts no pigeon. The changed-PIN line shows the ring without its
        // closing FF, the unknown ring is shown in full.
        return Block(Adler,
                     {"Fehler: Taube 06013 24   12w mit Ring 10000020 hat eine geänderte "
                      "Geheimzahl !!!",
                      "Fehler: Taube mit dem Ring 99999999FF nicht in Stammdaten vorhanden!"},
                     tauben1, konst1) +
               Block(Bussard, {}, tauben2, konst2) +
               Block(Condor,
                     {"Fehler: Taube 06013 24   31 hat fehlerhafte Ankunftsdaten: 15.05.26 "
                      "24:60:00"},
                     tauben3, 0);
    }

    // Pigeon, fancier, arrival, clock number, Benennungen and AktionSK. Clock number 0 marks a
    // pigeon that does not count as clocked.
    const QStringList erwarteteFlugsätze{
        "1|1|2026-05-15 12:30:00|2|0|0", // clock set 2 carries the unit T1
        "2|1|2026-05-17 05:00:00|0|0|0", // 22:30 lies in the night; a changed PIN counts not
        "3|2|Null|0|129|7",
        "4|2|2026-06-13 08:00:00|1|0|0",
        "5|3|Null|0|0|0",
    };
    // Fanciers 2 and 3 have no staged clock record and get one set at midnight of 14.05.2026,
    // without a unit.
    const QStringList erwarteteUhren{
        "1|1|2026-05-13 18:00:00|2026-05-16 19:00:00|2026-05-16 19:00:07|T2",
        "1|2|2026-05-13 18:05:00|2026-05-16 19:10:00|1899-12-30 19:10:02|T1",
        "2|1|2026-05-14 00:00:00|2026-05-14 00:00:00|1899-12-30 00:00:00|",
        "3|1|2026-05-14 00:00:00|2026-05-14 00:00:00|1899-12-30 00:00:00|",
    };
};

TEST_F(Plovaauslesung, the_collecting_window_takes_every_fancier_over_with_his_protocol_block)
{
    // The one question of this run is whether to print the changed PIN; the other faults go to the
    // protocol without a box.
    dialoge->Antworten({vbNo});

    uebernehmen(PlovaSammeln());

    EXPECT_EQ(fenster.protokoll, erwartetesProtokoll(2, 1, 2, 1, 1));
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              "Züchter: 01 001 Adler\nBei der Taube 06013 24   12w mit dem Ring 10000020\n"
              "wurde eine geänderte Geheimzahl festgestellt!\nAnkunft: 16.05.26 22:30:00\n\n"
              "Wollen Sie diese Information drucken?");
    EXPECT_EQ(dialoge->meldungen[0].titel, "Abweichende Geheimzahl!");
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbCritical);
    EXPECT_EQ(flugsätze(), erwarteteFlugsätze);
    EXPECT_EQ(züchterflugsätze(), QStringList({"1|2", "2|2", "3|1"}));
    EXPECT_EQ(uhren(), erwarteteUhren);
    // Eight rows give eight steps, each cut to a whole number: 1 of 8 is 12.5 and shows 12, 3 of 8
    // is 37.5 and shows 37.
    EXPECT_EQ(
        fenster.anzeige,
        QStringList({"Beschäftigt", "Status PLOVA-Flugdaten für den Flug 1 werden übernommen...",
                     "Ein", "12", "25", "37", "50", "62", "75", "87", "100", "Aus", "Frei"}));
    // The staged rows stay after the run.
    EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 8);
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT UeberlaufB FROM LaufzeitBerechnungen"),
              QStringList({"1"}));
}

TEST_F(Plovaauslesung, a_repeat_counts_nothing_twice_and_changes_no_clock_set)
{
    // One answer for each run, since the repeat reads the changed PIN again and asks again.
    dialoge->Antworten({vbNo, vbNo});
    uebernehmen(PlovaSammeln());
    // A clock record that turns up between the runs: fancier 1 already has clock sets, so T3 must
    // not be added.
    auslesung->Uhr(züchter(1), "13.05.2026 18:09:00", "16.05.2026 19:20:00", "19:20:00", "T3");
    // With nothing new to count, the repeat must leave this Null alone and not write a 0.
    Datenbank->Ausführen("UPDATE Züchterflugdaten SET TGesetzt=NULL WHERE ZüchterID=3");
    fenster.protokoll.clear();

    uebernehmen(PlovaSammeln());

    EXPECT_EQ(fenster.protokoll, erwartetesProtokoll(0, 0, 0, 0, 0));
    EXPECT_EQ(flugsätze(), erwarteteFlugsätze);
    EXPECT_EQ(züchterflugsätze(), QStringList({"1|2", "2|2", "3|Null"}));
    EXPECT_EQ(uhren(), erwarteteUhren);
    EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 8);
}

TEST_F(Plovaauslesung, the_two_line_reader_passes_hash_over_and_gives_clock_number_one)
{
    // An empty TGesetzt counts as 0.
    verband->ZüchterImFlug(1, züchter(1));
    // Needs the row made just above. Counting from Null, the two pigeons must come out as 2.
    Datenbank->Ausführen("UPDATE Züchterflugdaten SET TGesetzt=NULL");
    dialoge->Antworten({vbNo});

    uebernehmen(Basisgerät());

    // Bussard loses his "#" pigeon in this variant: one pigeon taken over, none clocked, instead
    // of two and one.
    EXPECT_EQ(fenster.protokoll, erwartetesProtokoll(2, 1, 1, 0, 1));
    // Pigeon 1 has clock number 1 here, although its row names the unit T1, which the collecting
    // window resolves to set 2.
    EXPECT_EQ(flugsätze(),
              QStringList({"1|1|2026-05-15 12:30:00|1|0|0", "2|1|2026-05-17 05:00:00|0|0|0",
                           "3|2|Null|0|129|7", "5|3|Null|0|0|0"}));
    EXPECT_EQ(züchterflugsätze(), QStringList({"1|2", "2|1", "3|1"}));
    // Clock set 1 only: the staged clock records do not count here.
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT ZüchterID, Uhrnummer, Gestellt, transponder FROM Uhren"),
              QStringList({"1|1|2026-05-14 00:00:00|", "2|1|2026-05-14 00:00:00|",
                           "3|1|2026-05-14 00:00:00|"}));
}

TEST_F(Plovaauslesung, a_site_code_takes_only_its_rows_and_the_empty_code_those_without_one)
{
    // Three groups of rows: Bussard's under 0005, Condor's without a code, and Adler's untouched,
    // which none of the runs below selects. That is why no changed-PIN question comes up.
    Datenbank->Ausführen("UPDATE PlovaDaten SET OrtsID='0005' WHERE ZüchterID=2");
    Datenbank->Ausführen("UPDATE PlovaDaten SET OrtsID=NULL WHERE ZüchterID=3");

    uebernehmen(PlovaSammeln(), "0005");
    EXPECT_EQ(fenster.protokoll, Block(Bussard, {}, 2, 1));
    fenster.protokoll.clear();

    uebernehmen(PlovaSammeln(), "");
    EXPECT_EQ(
        fenster.protokoll,
        Block(Condor,
              {"Fehler: Taube 06013 24   31 hat fehlerhafte Ankunftsdaten: 15.05.26 24:60:00"}, 1,
              0));
    fenster.protokoll.clear();

    // "alle" is a site code like any other, and so is a quote.
    uebernehmen(PlovaSammeln(), "alle");
    // The quote is part of the value looked for; it finds nothing and raises no error.
    uebernehmen(PlovaSammeln(), "0'01");
    EXPECT_TRUE(fenster.protokoll.isEmpty());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // Bussard's two pigeons and Condor's one.
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten"), 3);
}

TEST_F(Plovaauslesung, the_real_time_window_takes_the_fancier_just_read_or_every_fancier)
{
    Rahmenfenster rahmen;
    // With a fancier given, only his rows are taken; "Alle" alone would take them all.
    Uebernahme::Uebernehmen(*Datenbank, PlovaEchtzeit(), "Alle", rahmen, züchter(2));
    EXPECT_EQ(rahmen.protokoll, Block(Bussard, {}, 2, 1));
    EXPECT_TRUE(rahmen.rahmen.isEmpty());

    rahmen.protokoll.clear();
    // No to the printing. This window is asked through its own queue, so `dialoge` needs no
    // answer.
    rahmen.geheimzahlantworten.enqueue(false);
    Uebernahme::Uebernehmen(*Datenbank, PlovaEchtzeit(), "Alle", rahmen);
    // Bussard's block shows 0 and 0 because the first run has already taken his pigeons over; the
    // fault lines of the others appear as usual.
    EXPECT_EQ(rahmen.protokoll, erwartetesProtokoll(2, 1, 0, 0, 1));
    // The changed-PIN question stands in the information frame, no message box is shown.
    ASSERT_EQ(rahmen.rahmen.size(), 1);
    EXPECT_TRUE(rahmen.rahmen[0].startsWith("Züchter: 01 001 Adler\nBei der Taube"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(flugsätze(), erwarteteFlugsätze);
}

TEST_F(Plovaauslesung, an_empty_selection_ends_quietly_after_the_log_is_confirmed)
{
    // No staged row belongs to fancier 99. The run still confirms the log entry and sets the
    // display free at the end.
    Uebernahme::Uebernehmen(*Datenbank, PlovaEchtzeit(), "Alle", fenster, 99);

    EXPECT_TRUE(fenster.protokoll.isEmpty());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT UeberlaufB FROM LaufzeitBerechnungen"),
              QStringList({"1"}));
    EXPECT_EQ(fenster.anzeige.last(), "Frei");
}

TEST_F(Plovaauslesung, the_limit_check_runs_per_fancier_with_the_races_medal_class)
{
    ProgrammIni.File(Datei("Brevolux.ini"));
    ProgrammIni.StringValue("Benennungen", "MEDCheck", "1");
    // Bussard has one pigeon with a medal. One is within the 5 of MEDMax but beyond the 0 of
    // Silber, so the question below can come only if the silver limit is the one applied.
    ProgrammIni.StringValue("Benennungen", "MEDMax", "5");
    ProgrammIni.StringValue("Benennungen", "Silber", "0");
    // A global left from elsewhere; the run must not rely on it but use the class of its own race.
    FlugMedaille = 0; // as the last other writer left it
    // In the order of the run: first the print question at Adler's pigeon, then the limit question
    // at Bussard's end.
    dialoge->Antworten({vbNo, vbYes});

    uebernehmen(PlovaSammeln());

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_EQ(dialoge->meldungen[1].text,
              "Bei dem Züchter 01 002 Bussard\nsind zuviele (1) Benannten im Medaillen-Feld!\n"
              "Sollen die Benennungen in diesem Feld gelöscht werden?");
    EXPECT_EQ(fenster.protokoll.mid(5, 3),
              QStringList({"Flugdaten des Züchters: 01 002 Bussard",
                           "Fehler: zuviele Benannten im Med-Feld! Benennungen werden gelöscht!",
                           "Übernommen: 2 Tauben, davon 1 konstatiert."}));
    // 129 less 128 for the medal leaves 1 for VB.
    EXPECT_EQ(flugsätze()[2], "3|2|Null|0|1|7");

    // The real-time window's limit check keeps its questions but writes no protocol line.
    Rahmenfenster rahmen;
    // The staged row still holds the medal, so the repeat brings it back and asks once more. The
    // third box is this question.
    dialoge->Antworten({vbYes});
    Uebernahme::Uebernehmen(*Datenbank, PlovaEchtzeit(), "Alle", rahmen, züchter(2));
    EXPECT_EQ(rahmen.protokoll, Block(Bussard, {}, 0, 0));
    EXPECT_EQ(dialoge->meldungen.size(), 3);
    EXPECT_EQ(flugsätze()[2], "3|2|Null|0|1|7");
}

// The limit check of VB on at `max`.
void VBGrenze(const QString& max)
{
    // Writes to the ini file in use, so `ProgrammIni.File` has to be set first.
    ProgrammIni.StringValue("Benennungen", "VBCheck", "1");
    ProgrammIni.StringValue("Benennungen", "VBMax", max);
}

QString VBFrage(const QString& züchter)
{
    return "Bei dem Züchter " + züchter +
           "\nsind zuviele (1) Benannten im Verbandsmeisterschaft-Feld!\n"
           "Sollen die Benennungen in diesem Feld gelöscht werden?";
}

// The limit check's questions among the texts shown.
QStringList Grenzfragen(const QStringList& texte)
{
    // Leaves out the print question, which goes through the same boxes and would otherwise disturb
    // the comparison.
    QStringList fragen;
    for (const QString& text : texte)
        if (text.startsWith("Bei dem Züchter"))
            fragen << text;
    return fragen;
}

// The limits a run applies reach each of its fanciers, and a limit the clerk changes before the
// next run counts there.
TEST_F(Plovaauslesung, each_run_applies_the_limits_as_they_stand_at_its_start)
{
    ProgrammIni.File(Datei("Brevolux.ini"));
    AdlerBenennen();
    // Adler and Bussard have one VB pigeon each. One does not exceed a limit of 1, so the first
    // run asks no limit question and keeps both at 129.
    VBGrenze("1");
    dialoge->Antworten({vbNo});

    uebernehmen(PlovaSammeln());

    EXPECT_EQ(Grenzfragen(dialoge->texte()), QStringList());
    EXPECT_EQ(benannte(), QStringList({"1|129", "3|129"}));

    // Now one exceeds 0, and both fanciers must be asked. A limit remembered from the first run
    // would ask neither.
    VBGrenze("0");
    dialoge->meldungen.clear();
    // Adler's print question comes while his rows are read, his limit question after them, then
    // Bussard's. Yes takes the 1 for VB from Adler's 129 and leaves 128; no keeps Bussard's 129.
    dialoge->Antworten({vbNo, vbYes, vbNo});

    uebernehmen(PlovaSammeln());

    EXPECT_EQ(Grenzfragen(dialoge->texte()), QStringList({VBFrage(Adler), VBFrage(Bussard)}));
    EXPECT_EQ(benannte(), QStringList({"1|128", "3|129"}));
}

// A limit check that fails is repeated from its start: the settings the clerk mended before
// Wiederholen are the ones it applies.
TEST_F(Plovaauslesung, a_limit_check_repeated_after_a_failure_applies_the_mended_settings)
{
    ProgrammIni.File(Datei("Brevolux.ini"));
    AdlerBenennen();
    // Beyond every whole number the check reads: an overflow at Adler's end.
    VBGrenze("99999999999");
    Rahmenfenster rahmen;
    rahmen.geheimzahlantworten.enqueue(false);
    rahmen.fehlerantworten.enqueue(Fehlerantwort::Wiederholen);
    // Runs before the queued answer is given, so the limit is already 0 when the check starts
    // again.
    rahmen.vorFehlerantwort = [] { VBGrenze("0"); };
    // Only the limit questions come as boxes here; the changed PIN and the error are asked in the
    // frame, as its two entries show.
    dialoge->Antworten({vbYes, vbNo});

    Uebernahme::Uebernehmen(*Datenbank, PlovaEchtzeit(), "Alle", rahmen);

    ASSERT_EQ(rahmen.rahmen.size(), 2);
    EXPECT_TRUE(rahmen.rahmen[1].startsWith("Fehler 6 ist aufgetreten!"))
        << rahmen.rahmen[1].toStdString();
    EXPECT_TRUE(rahmen.fehlerantworten.isEmpty());
    EXPECT_EQ(Grenzfragen(dialoge->texte()), QStringList({VBFrage(Adler), VBFrage(Bussard)}));
    EXPECT_EQ(benannte(), QStringList({"1|128", "3|129"}));
}

TEST_F(Plovaauslesung, the_young_bird_rule_uses_the_races_year)
{
    // A race of 2024 taken over in 2026: its pigeons of 2024 are its young birds.
    Datenbank->Ausführen("UPDATE Flüge SET Auflaß='2024-05-14 07:30:00'");
    // Pigeon 4 is Bussard's second. With year 23 he has one young and one old bird for a race of
    // 2024.
    Datenbank->Ausführen("UPDATE Tauben SET Jahrgang=23 WHERE ID=4");
    Datenbank->Ausführen("DELETE FROM PlovaDaten WHERE ZüchterID<>2");
    const struct
    {
        int art;
        QStringList zeilen;
        int tauben;
    } fälle[] = {
        {0, {}, 2},
        {1, {"Fehler: Taube 06013 24   21 ist eine Jungtaube!"}, 1},
        {2, {"Fehler: Taube 06013 23   22w ist keine Jungtaube!"}, 1},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.art);
        // The rows of the case before have to go, or they would be counted again below.
        Datenbank->Ausführen("DELETE FROM Taubenflugdaten");
        Datenbank->Ausführen("UPDATE Flüge SET Art=?", {fall.art});
        fenster.protokoll.clear();

        uebernehmen(PlovaSammeln());

        EXPECT_EQ(fenster.protokoll.mid(1, fall.zeilen.size()), fall.zeilen);
        EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten"), fall.tauben);
    }
}

TEST_F(Plovaauslesung, the_night_rule_at_both_bounds_and_without_bounds)
{
    // Leaves a single row, Bussard's "#" pigeon, whose day 13 means 13 June.
    Datenbank->Ausführen("DELETE FROM PlovaDaten WHERE ZüchterID<>2 OR Status='*'");
    const struct
    {
        const char* uhrzeit;
        bool fenster;
        const char* ankunft;
    } fälle[] = {
        {"210000", true, "2026-06-13 21:00:00"},  {"210001", true, "2026-06-14 05:00:00"},
        {"045959", true, "2026-06-13 05:00:00"},  {"050000", true, "2026-06-13 05:00:00"},
        {"223000", false, "2026-06-13 22:30:00"}, {"030000", false, "2026-06-13 03:00:00"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.uhrzeit);
        // Lasts for the rest of the loop, so the cases without bounds have to stand last.
        if (!fall.fenster)
            Datenbank->Ausführen("UPDATE RV SET NZeitvon=NULL, NZeitbis=NULL");
        // The flight data are not cleared between the cases: each run has to overwrite the arrival
        // of the one before.
        Datenbank->Ausführen("UPDATE PlovaDaten SET Uhrzeit=?", {fall.uhrzeit});

        uebernehmen(PlovaSammeln());

        EXPECT_EQ(Datenbank->Einzelwert("SELECT Ankunft FROM Taubenflugdaten WHERE TaubenID=4")
                      .toDateTime()
                      .toString("yyyy-MM-dd hh:mm:ss"),
                  fall.ankunft);
    }
}

TEST_F(Plovaauslesung, all_zero_stakes_keep_hand_entered_values_and_a_read_out_replaces_them)
{
    verband->ZüchterImFlug(1, züchter(2));
    // Values entered by hand before the read-out, different in every column so that a mix-up would
    // show.
    verband->TaubeImFlug(1, züchter(2), taube(2, 1),
                         {{"Benennungen", 4},
                          {"AktionSK", 3},
                          {"Sonderserie", 9},
                          {"Klasse1", 5},
                          {"Klasse4", 6},
                          {"Klasse5", 7}});
    verband->TaubeImFlug(1, züchter(2), taube(2, 2), {{"Benennungen", 4}, {"Klasse1", 5}});
    Datenbank->Ausführen("DELETE FROM PlovaDaten WHERE ZüchterID<>2");

    uebernehmen(PlovaSammeln());

    // Pigeon 3 has stakes in its row: Benennungen, AktionSK and Klasse1 are replaced, Klasse1 even
    // by 0, while Sonderserie, Klasse4 and Klasse5 keep 9, 6 and 7. Pigeon 4 has none and keeps
    // its 4 and 5.
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT TaubenID, Benennungen, AktionSK, Sonderserie, Klasse1, "
                                 "Klasse4, Klasse5 FROM Taubenflugdaten ORDER BY TaubenID"),
              QStringList({"3|129|7|9|0|6|7", "4|4|0|0|5|0|0"}));
    // Both pigeons were in the race already, so neither counts as taken over, not even the one
    // that gets its arrival only now.
    EXPECT_EQ(fenster.protokoll, Block(Bussard, {}, 0, 0));
}

// Fancier 1's pigeons 1 and 2 in one terminal read-out, with a record of another flight, one
// of fancier 2's pigeon, one whose ring does not decode, and one of no pigeon.
class Terminalauslesung : public Uebernahmeumgebung
{
protected:
    void SetUp() override
    {
        Uebernahmeumgebung::SetUp();
        Testauslesung::Terminalzeile z;
        z.züchter = züchter(1);
        Testauslesung::Satz satz;
        satz.taube = taube(1, 1);
        satz.tag = 15;
        satz.stunde = 12;
        satz.minute = 30;
        // Expected as Benennungen 129, AktionSK 25, Sonderserie 3, Klasse1 3 and Poul1 1: the
        // second byte is read as two decimal digits, the last one split into its two.
        satz.wetten = QByteArray("\x90\x25\x03\x31", 4);
        z.sätze << satz;
        satz = {};
        satz.taube = taube(1, 2);
        satz.tag = 16;
        satz.stunde = 22;
        satz.minute = 30;
        satz.geheimzahl = true;
        z.sätze << satz;
        satz = {};
        satz.taube = taube(1, 1);
        // Same pigeon, other flight: this record must neither change the arrival of the first one
        // nor leave a protocol line.
        satz.flug = 2;
        z.sätze << satz;
        satz = {};
        satz.taube = taube(2, 1);
        z.sätze << satz;
        auslesung->Terminal(z);
        // Bytes 4 to 6 with a federation digit group below 27 do not decode; a pigeon whose
        // running number no pigeon has is not found.
        QByteArray sätze =
            Datenbank->Einzelwert("SELECT Taubenflugdaten FROM TaurisDaten").toByteArray();
        // A long record has 39 bytes, so both damaged records are copies of the first, each with
        // one byte changed.
        QByteArray kaputt = sätze.left(39);
        kaputt[4] = 1;
        QByteArray fremd = sätze.left(39);
        fremd[1] = static_cast<char>(0x99);
        // Appended to the staged bytes, which makes six records in one read-out.
        Datenbank->Ausführen("UPDATE TaurisDaten SET Taubenflugdaten=?", {sätze + kaputt + fremd});
    }
};

TEST_F(Terminalauslesung, the_collecting_window_takes_a_read_out_over_record_by_record)
{
    // An empty TGesetzt counts as 0 here too.
    verband->ZüchterImFlug(1, züchter(1));
    Datenbank->Ausführen("UPDATE Züchterflugdaten SET TGesetzt=NULL");
    dialoge->Antworten({vbNo});

    uebernehmen(TaurisSammeln());

    // The terminal's texts differ from the control unit's: the pigeon's number is not padded and
    // the ring keeps its FF. The record of flight 2 leaves no line.
    EXPECT_EQ(fenster.protokoll,
              Block(Adler,
                    {"Fehler: Taube 06013 24 12w mit Ring 10000020FF hat eine geänderte "
                     "Geheimzahl !!!",
                     "Fehler: Taube 06013 24 21 gehört bereits einem anderen Züchter!",
                     "Fehler beim Ermitteln der Verbandsnummer!",
                     "Fehler: Taube 06013 24 881 nicht in Stammdaten vorhanden!"},
                    2, 1));
    EXPECT_EQ(dialoge->meldungen[0].titel, "Falsche Ringcodierung!");
    // The changed PIN and the night rule act as they do for the control unit: clock number 0, and
    // 22:30 on the 16th becomes 05:00 on the 17th.
    EXPECT_EQ(flugsätze(),
              QStringList({"1|1|2026-05-15 12:30:00|1|129|25", "2|1|2026-05-17 05:00:00|0|0|0"}));
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT Sonderserie, Klasse1, Poul1 FROM Taubenflugdaten WHERE "
                                 "TaubenID=1"),
              QStringList({"3|3|1"}));
    EXPECT_EQ(züchterflugsätze(), QStringList({"1|2"}));
    // The last clock time is again a bare time on the zero day, and the unit is empty.
    EXPECT_EQ(uhren(), QStringList({"1|1|2026-05-14 06:00:00|2026-05-16 18:00:00|1899-12-30 "
                                    "18:00:05|"}));
}

TEST_F(Terminalauslesung, the_flight_filter_takes_the_arguments_number)
{
    const struct
    {
        const char* argument;
        int sätze;
        bool frage; // the changed-PIN record of flight 1 is among them
    } fälle[] = {{"1", 2, true}, {"2", 1, false}, {"alle", 0, false}, {"Alle", 2, true}};
    // "Alle" takes the same two records as "1". The spelling counts: "alle" in small letters takes
    // none.
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.argument);
        Datenbank->Ausführen("DELETE FROM Taubenflugdaten");
        // An answer is queued only where the question comes up, so that none is left over for the
        // next case.
        if (fall.frage)
            dialoge->Antworten({vbNo});

        uebernehmen(TaurisSammeln(), fall.argument);

        EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten"), fall.sätze);
    }
}

TEST_F(Terminalauslesung, a_pigeon_with_a_short_country_code_is_found)
{
    Datenbank->Ausführen("UPDATE Tauben SET Land='NL', Verband=0 WHERE ID=1");
    // The record staged by `SetUp` was made from the pigeon's old country, so it is dropped and
    // staged anew after the change.
    Datenbank->Ausführen("DELETE FROM TaurisDaten");
    Testauslesung::Terminalzeile z;
    z.züchter = züchter(1);
    Testauslesung::Satz satz;
    satz.taube = taube(1, 1);
    z.sätze << satz;
    auslesung->Terminal(z);

    // A country of two letters must still match after decoding; otherwise the pigeon would be
    // reported as not in the master data.
    uebernehmen(TaurisSammeln());

    EXPECT_EQ(fenster.protokoll, Block(Adler, {}, 1, 0));
}

TEST_F(Terminalauslesung, a_short_record_is_read_from_the_same_bytes_as_a_long_one)
{
    // The short record's bytes 7 to 9 are its flight, day and hour; its ring decodes from bytes
    // 0 to 9 like a long one's, so the pigeon it names is the one those bytes give.
    Datenbank->Ausführen("DELETE FROM TaurisDaten");
    Testauslesung::Satz satz;
    satz.taube = taube(1, 1);
    satz.tag = 15;
    satz.stunde = 12;
    satz.wetten = QByteArray("\x90\x25\x03\x31", 4);
    // Built the same way as the staged record further down, so the ring decoded from these bytes
    // is the one the run will see.
    const QByteArray bytes = auslesung->Terminalsatz(satz, false);
    Terminalring ring;
    ASSERT_TRUE(TaurisRingDekodieren(bytes, ring));
    // The decoded country may carry padding, hence the trimming before this pigeon is entered. It
    // has to exist before the run, or the record would name a pigeon nobody owns.
    const qint32 kurz =
        verband->Taube(züchter(1), ring.land.trimmed(), ring.jahrgang, ring.verband, ring.lfdNr);
    Testauslesung::Terminalzeile z;
    z.züchter = züchter(1);
    z.lang = false;
    z.sätze << satz;
    auslesung->Terminal(z);

    uebernehmen(TaurisSammeln());

    EXPECT_EQ(Zeilen(*Datenbank, "SELECT TaubenID, Ankunft, Uhrnummer, Benennungen, AktionSK, "
                                 "Sonderserie, Klasse1, Poul1 FROM Taubenflugdaten"),
              QStringList({QString::number(kurz) + "|2026-05-15 12:00:00|1|129|25|3|3|1"}));
}

TEST_F(Terminalauslesung, a_repeat_counts_nothing_twice)
{
    dialoge->Antworten({vbNo, vbNo});
    uebernehmen(TaurisSammeln());
    fenster.protokoll.clear();

    uebernehmen(TaurisSammeln());

    // Heading and count only: the fault lines between them come again on every run and are checked
    // above.
    EXPECT_EQ(fenster.protokoll.at(0), "Flugdaten des Züchters: 01 001 Adler");
    EXPECT_EQ(fenster.protokoll.at(fenster.protokoll.size() - 2),
              "Übernommen: 0 Tauben, davon 0 konstatiert.");
    EXPECT_EQ(züchterflugsätze(), QStringList({"1|2"}));
    EXPECT_EQ(Anzahl(*Datenbank, "Uhren"), 1);
    // The read-out stays staged, which is what lets the second run happen at all.
    EXPECT_EQ(Anzahl(*Datenbank, "TaurisDaten"), 1);
}

// The changed-PIN report of each telling on the recording printer.
class Geheimzahlbericht : public Uebernahmeumgebung
{
protected:
    void SetUp() override
    {
        Uebernahmeumgebung::SetUp();
        // The same event is staged twice, as a control unit row and as a terminal record, so that
        // each variant finds it in its own table.
        auto z = zeile(1, 2, "V");
        z.tag = "16";
        z.uhrzeit = "223000";
        auslesung->Bediengerät(z);
        Testauslesung::Terminalzeile t;
        t.züchter = züchter(1);
        Testauslesung::Satz satz;
        satz.taube = taube(1, 2);
        satz.tag = 16;
        satz.stunde = 22;
        satz.minute = 30;
        satz.geheimzahl = true;
        t.sätze << satz;
        auslesung->Terminal(t);
        // The pigeon's ring and the staged row have to change together; otherwise the row would
        // name an unknown ring and no report would be made.
        Datenbank->Ausführen("UPDATE Tauben SET ERing='ABCDEF12FF' WHERE ID=2");
        Datenbank->Ausführen("UPDATE PlovaDaten SET Ring='ABCDEF12FF'");
    }

    static QStringList bericht(const QString& einzug, const QString& eRing, const QString& ring)
    {
        QStringList zeilen{"",
                           "",
                           "Brevolux (R) V1.0",
                           "Ausdruck vom: 16.05.2026, 20:00 Uhr",
                           "",
                           "ABWEICHENDE GEHEIMZAHL",
                           "======================",
                           "",
                           "Flugnummer: 1",
                           "Züchter: 01 001 Adler",
                           "Taube: " + ring,
                           "",
                           "Bei der Taube " + ring,
                           "mit der elektronischen Ringnummer " + eRing,
                           "wurde eine geänderte Geheimzahl festgestellt!",
                           "",
                           "Ankunft: 16.05.26 22:30:00"};
        // Empty lines stay empty; the indent goes only before lines that have text.
        for (QString& zeile : zeilen)
            if (!zeile.isEmpty())
                zeile.prepend(einzug);
        return zeilen;
    }

    // Holds the recording printer for the length of a test; the pages and calls of a job are read
    // from it.
    Testdruckerschutz drucker;
};

TEST_F(Geheimzahlbericht, each_telling_prints_its_page_on_yes)
{
    // The control unit's telling pads the pigeon's number, the terminal's does not, and the report
    // keeps the difference.
    const QString plova = "06013 24   12w";
    const QString tauris = "06013 24 12w";
    const struct
    {
        const char* name;
        Variante variante;
        QStringList seite;
    } fälle[] = {
        {"collecting, control unit", PlovaSammeln(), bericht("", "ABCDEF12FF", plova)},
        {"two-line reader", Basisgerät(), bericht("    ", "ABCDEF12FF", plova)},
        {"collecting, terminal", TaurisSammeln(), bericht("", "ABCDEF12FF", tauris)},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->Antworten({vbYes});

        uebernehmen(fall.variante);

        // One sheet, not a growing pile: the recorder shows the sheets of the last job.
        ASSERT_EQ(drucker.drucker->blätter.size(), 1);
        EXPECT_EQ(drucker.drucker->blätter[0], fall.seite);
        EXPECT_EQ(drucker.drucker->protokoll.last(), "DokumentBeenden");
    }
    // The real-time windows ask in their frame and print the same page.
    for (const Variante& variante : {PlovaEchtzeit(), TaurisEchtzeit()}) {
        Rahmenfenster rahmen;
        rahmen.geheimzahlantworten.enqueue(true);
        Uebernahme::Uebernehmen(*Datenbank, variante, "Alle", rahmen);
        // The indent and the spelling of the pigeon follow the variant, not the window.
        EXPECT_EQ(drucker.drucker->blätter[0],
                  bericht(variante.berichtEingerückt ? "    " : "", "ABCDEF12FF",
                          variante.quelle == Quelle::Terminal ? tauris : plova));
    }
}

TEST_F(Geheimzahlbericht, no_printer_gives_the_message_and_the_protocol_line_still)
{
    // No printer at all. Yes to printing then leads to a message, and the run goes on.
    drucker.drucker->drucker = 0;
    dialoge->Antworten({vbYes});

    uebernehmen(PlovaSammeln());

    EXPECT_EQ(dialoge->letzterText(), "Im System ist kein Drucker installiert!");
    EXPECT_TRUE(drucker.drucker->blätter.isEmpty());
    // The protocol shortens the ring to ABCDEF12, while the report prints ABCDEF12FF.
    EXPECT_EQ(fenster.protokoll.at(1),
              "Fehler: Taube 06013 24   12w mit Ring ABCDEF12 hat eine geänderte Geheimzahl !!!");

    Rahmenfenster rahmen;
    rahmen.geheimzahlantworten.enqueue(true);
    Uebernahme::Uebernehmen(*Datenbank, TaurisEchtzeit(), "Alle", rahmen);
    // The real-time window shows the same message in its frame.
    EXPECT_EQ(rahmen.rahmen.last(), "Im System ist kein Drucker installiert!");
}

TEST_F(Geheimzahlbericht, the_report_reaches_a_pdf_file)
{
    // Takes the recording printer away, so that the report goes through the program's own printing
    // and into the file named in the ini.
    DruckerSetzen(nullptr);
    ProgrammIni.File(Datei("Brevolux.ini"));
    ProgrammIni.StringValue("Drucker", "PDFDatei", "bericht.pdf");
    dialoge->Antworten({vbYes});

    uebernehmen(PlovaSammeln());

    ASSERT_TRUE(QFile::exists(Datei("bericht.pdf")));
    const QStringList seiten = PdfSeiten(Datei("bericht.pdf"), 6);
    ASSERT_EQ(seiten.size(), 1);
    EXPECT_TRUE(seiten[0].contains("ABWEICHENDE GEHEIMZAHL"));
    EXPECT_TRUE(seiten[0].contains("mit der elektronischen Ringnummer ABCDEF12FF"));
}

// The report is printed after the pigeon's step is committed: a printer failure there is asked
// about on its own. Whatever the answer, the pigeon stays taken over and counted once, in the
// protocol and in `TGesetzt`; Wiederholen prints the report again as a job of its own, the one
// the failure left open being ended; the terminal's OK-only trap ends the run.
TEST_F(Geheimzahlbericht, a_printer_failure_is_asked_about_alone_and_keeps_the_pigeon_counted)
{
    const QString ausfall = QStringLiteral("Auf dem Drucker \"Test\" kann nicht gedruckt werden.");
    const QString frage = QStringLiteral("Fehler 482 ist aufgetreten!\n") + ausfall;
    const QString laufzeitfehler = QStringLiteral("Laufzeitfehler 482: ") + ausfall;
    const QString plova = "Fehler: Taube 06013 24   12w mit Ring ABCDEF12 hat eine geänderte "
                          "Geheimzahl !!!";
    const QString tauris = "Fehler: Taube 06013 24 12w mit Ring ABCDEF12FF hat eine geänderte "
                           "Geheimzahl !!!";
    // The two empty lines before the failure.
    const QList<QStringList> angefangen{{"", ""}};
    const struct
    {
        const char* name;
        Variante variante;
        int antwort; // to the error question; 0 for the OK-only box
        QStringList protokoll;
        // After a retry this is the whole report; in the other cases the two empty lines that were
        // printed before the failure.
        QList<QStringList> blätter; // of the last job
    } fälle[] = {
        {"Wiederholen",
         PlovaSammeln(),
         vbRetry,
         Block(Adler, {plova, laufzeitfehler}, 1, 0),
         {bericht("", "ABCDEF12FF", "06013 24   12w")}},
        {"Ignorieren", PlovaSammeln(), vbIgnore, Block(Adler, {plova, laufzeitfehler}, 1, 0),
         angefangen},
        {"Abbrechen",
         PlovaSammeln(),
         vbAbort,
         {"Flugdaten des Züchters: " + Adler, plova, laufzeitfehler},
         angefangen},
        {"terminal",
         TaurisSammeln(),
         0,
         {"Flugdaten des Züchters: " + Adler, tauris, laufzeitfehler},
         angefangen},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The expected counts hold only for a pigeon not yet taken over, so each case has to start
        // afresh.
        nächsterFall();
        bool kaputt = true;
        int zeilen = 0;
        drucker.drucker->eingriff = [&](const QString& aufruf) {
            // Strikes at the third printed line, after the report's two empty ones. Once `kaputt`
            // is false nothing is counted or thrown any more, and the repeated job runs through.
            if (aufruf == "Drucken" && kaputt && ++zeilen == 3)
                throw Fehler(Fehlernummer::Druckerfehler, ausfall);
        };
        // The clerk mends the printer before he answers.
        dialoge->vorAntwort = [&](const QString& text) {
            // Only the error question mends the printer. Mending it at the print question, which
            // comes first, would prevent the failure.
            if (text == frage)
                kaputt = false;
        };
        // The OK-only box of the terminal gets no scripted answer; the print question needs its
        // yes in either case.
        if (fall.antwort != 0)
            dialoge->Antworten({vbYes, fall.antwort});
        else
            dialoge->Antworten({vbYes});

        uebernehmen(fall.variante);

        ASSERT_EQ(dialoge->meldungen.size(), 2);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbCritical);
        EXPECT_EQ(dialoge->meldungen[1].text, frage);
        EXPECT_EQ(dialoge->meldungen[1].stil,
                  (fall.antwort != 0 ? vbAbortRetryIgnore : vbOKOnly) | vbExclamation);
        // The failure stands in the protocol even when the repeat succeeds. Aborting and the
        // terminal's box leave out the closing count, since the run ends there.
        EXPECT_EQ(fenster.protokoll, fall.protokoll);
        EXPECT_EQ(drucker.drucker->blätter, fall.blätter);
        // The failed job must be ended in every case, or it would stay open on the printer.
        EXPECT_FALSE(drucker.drucker->läuft);
        EXPECT_EQ(Zeilen(*Datenbank, "SELECT TaubenID, ZüchterID, Uhrnummer FROM "
                                     "Taubenflugdaten"),
                  QStringList({"2|1|0"}));
        // Counted once, even where the run was aborted and the protocol shows no count.
        EXPECT_EQ(züchterflugsätze(), QStringList({"1|1"}));
        EXPECT_EQ(fenster.anzeige.mid(fenster.anzeige.size() - 2), QStringList({"Aus", "Frei"}));
    }
}

// Through the program's own printer: a PDF file in a folder that does not exist fails; the
// clerk makes the folder and Wiederholen prints the report into it.
TEST_F(Geheimzahlbericht, a_pdf_file_that_cannot_be_written_is_printed_on_wiederholen)
{
    DruckerSetzen(nullptr);
    ProgrammIni.File(Datei("Brevolux.ini"));
    ProgrammIni.StringValue("Drucker", "PDFDatei", "fehlt/bericht.pdf");
    const QString ausfall = "In die Datei \"" +
                            QDir::toNativeSeparators(Datei("fehlt/bericht.pdf")) +
                            "\" kann nicht gedruckt werden.";
    // The folder is made when the error question appears, before its scripted answer vbRetry is
    // used, so the second attempt finds it.
    dialoge->vorAntwort = [&](const QString& text) {
        if (text.startsWith("Fehler 482"))
            QDir().mkpath(Datei("fehlt"));
    };
    dialoge->Antworten({vbYes, vbRetry});

    uebernehmen(PlovaSammeln());

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_EQ(dialoge->meldungen[1].text, "Fehler 482 ist aufgetreten!\n" + ausfall);
    // The error line remains although the report was printed in the end; the pigeon counts as
    // taken over, but not as clocked.
    EXPECT_EQ(fenster.protokoll,
              Block(Adler,
                    {"Fehler: Taube 06013 24   12w mit Ring ABCDEF12 hat eine geänderte "
                     "Geheimzahl !!!",
                     "Laufzeitfehler 482: " + ausfall},
                    1, 0));
    ASSERT_TRUE(QFile::exists(Datei("fehlt/bericht.pdf")));
    const QStringList seiten = PdfSeiten(Datei("fehlt/bericht.pdf"), 6);
    ASSERT_EQ(seiten.size(), 1);
    EXPECT_TRUE(seiten[0].contains("ABWEICHENDE GEHEIMZAHL"));
    EXPECT_EQ(züchterflugsätze(), QStringList({"1|1"}));
}

} // namespace
