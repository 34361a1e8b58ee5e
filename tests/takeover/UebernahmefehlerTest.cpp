/*
 * Stages clock read-outs for three fanciers, runs the take-over into the flight tables and checks
 * what remains when it is disturbed. One fixture makes a single pigeon insert fail midway, the
 * other deletes a fancier after his rows were staged. The tests pick a variant (control unit or
 * terminal, collecting or real-time) and compare tables, protocol, messages and window state.
 * Answers to a question must be queued before the run starts, because they are consumed while it
 * is going on.
 */
#include "Uebernahmeumgebung.h"

#include "Ausleseprotokoll.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "MsgBox.h"

#include <stdexcept>

namespace {

using namespace Uebernahme;

// The same error text in two wrappings: this one is expected in the message, the next one as a
// line of the protocol. Both are built during static initialisation, so Fehlertext has to work
// before main starts.
const QString Störungstext = QStringLiteral("Fehler 3000 ist aufgetreten!\n") + Fehlertext(3000);
const QString Störungszeile = QStringLiteral("Laufzeitfehler 3000: ") + Fehlertext(3000);

// Three fanciers with both their pigeons clocked; the second pigeon of the second fancier fails
// to be written (Störung) in the middle of the run.
class Atomar : public Uebernahmeumgebung
{
protected:
    void SetUp() override
    {
        Uebernahmeumgebung::SetUp();
        for (int n = 1; n <= 3; ++n) {
            for (int k = 1; k <= 2; ++k) {
                // Every pigeon is staged twice, as a control unit row and as a terminal read-out,
                // so the same fixture serves both families of variants.
                auslesung->Bediengerät(zeile(n, k));
                Testauslesung::Terminalzeile t;
                t.züchter = züchter(n);
                // A clock number per pigeon gives each fancier two separate read-outs. That is why
                // a terminal run can keep fancier 2's first read-out, with pigeon 3, when the
                // second one fails.
                t.uhrNr = k;
                Testauslesung::Satz satz;
                satz.taube = taube(n, k);
                satz.tag = 15;
                satz.stunde = 9;
                t.sätze << satz;
                auslesung->Terminal(t);
            }
        }
        AusleseProtokoll_schreiben(*Datenbank, "16.05", "19:30:00", "0000001001", 0, 0, true, true);
        // The trigger fires for one TaubenID only. Pigeons count up across the fanciers, so this
        // is number 4: 1 to 3 are written before it, and 5 and 6 belong to the fancier after.
        Störung(*Datenbank,
                QStringLiteral("INSERT ON Taubenflugdaten WHEN NEW.TaubenID=%1").arg(taube(2, 2)));
    }

    // The staged rows and the confirmed log stay whatever the answer.
    void TearDown() override
    {
        // 3 fanciers times 2 pigeons gives 6 rows per staging table, whichever variant the test
        // took over.
        EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 6);
        EXPECT_EQ(Anzahl(*Datenbank, "TaurisDaten"), 6);
        EXPECT_EQ(Zeilen(*Datenbank, "SELECT UeberlaufB FROM LaufzeitBerechnungen"),
                  QStringList({"1"}));
        Uebernahmeumgebung::TearDown();
    }

    static QStringList tauben()
    {
        return Zeilen(*Datenbank, "SELECT TaubenID FROM Taubenflugdaten ORDER BY TaubenID");
    }
};

// Each step is committed before anything asks: Abbrechen keeps the fanciers finished before and
// the steps of the fancier in hand done before the failing one, his race record counting the
// pigeons kept, and nothing after.
TEST_F(Atomar, abbrechen_keeps_every_step_committed_before_the_question_and_nothing_after)
{
    dialoge->Antworten({vbAbort});

    uebernehmen(PlovaSammeln());

    EXPECT_EQ(tauben(), QStringList({"1", "2", "3"}));
    // The second number counts pigeons kept: fancier 2 stands at 1 because pigeon 3 went in before
    // 4 failed. Fancier 3 was never begun and has no row.
    EXPECT_EQ(züchterflugsätze(), QStringList({"1|2", "2|1"}));
    EXPECT_EQ(Anzahl(*Datenbank, "Uhren"), 2);
    // Fancier 2 gets his heading and the error line but no closing count, since the run ends
    // there.
    EXPECT_EQ(fenster.protokoll,
              Block("01 001 Adler", {}, 2, 2) +
                  QStringList({"Flugdaten des Züchters: 01 002 Bussard", Störungszeile}));
    // ASSERT rather than EXPECT, because the lines below index the first message and must not run
    // on an empty list.
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text, Störungstext);
    EXPECT_EQ(dialoge->meldungen[0].stil, vbAbortRetryIgnore | vbExclamation);
    EXPECT_EQ(fenster.anzeige.mid(fenster.anzeige.size() - 2), QStringList({"Aus", "Frei"}));
}

// An error that is no run-time error (here the window's own) leaves the run at once: nothing of
// the run stays, and the window is still freed, its progress panel off.
TEST_F(Atomar, an_error_leaving_the_run_still_frees_the_window)
{
    class Brechendes : public Testfenster
    {
        // Throws at the first line the run logs, while the inherited recording of anzeige goes on
        // and can be checked afterwards.
        void Protokoll(const QString&) override { throw std::runtime_error("Fenster weg"); }
    } brechendes;

    // Called directly because the uebernehmen helper reports to the fixture's own fenster, and
    // this run needs the throwing window.
    EXPECT_THROW(Uebernehmen(*Datenbank, PlovaSammeln(), QStringLiteral("Alle"), brechendes, {}),
                 std::runtime_error);

    EXPECT_TRUE(tauben().isEmpty());
    EXPECT_EQ(brechendes.anzeige.first(), QStringLiteral("Beschäftigt"));
    EXPECT_EQ(brechendes.anzeige.mid(brechendes.anzeige.size() - 2), QStringList({"Aus", "Frei"}));
}

TEST_F(Atomar, ignorieren_loses_only_the_failing_pigeon)
{
    dialoge->Antworten({vbIgnore});

    uebernehmen(PlovaSammeln());

    EXPECT_EQ(tauben(), QStringList({"1", "2", "3", "5", "6"}));
    EXPECT_EQ(züchterflugsätze(), QStringList({"1|2", "2|1", "3|2"}));
    // Fancier 1's block takes entries 0 to 2, so fancier 2's begins at index 3. His closing line
    // counts 1 pigeon, as number 4 was skipped.
    EXPECT_EQ(fenster.protokoll.mid(3, 3),
              QStringList({"Flugdaten des Züchters: 01 002 Bussard", Störungszeile,
                           "Übernommen: 1 Tauben, davon 1 konstatiert."}));
}

TEST_F(Atomar, wiederholen_after_the_fault_is_mended_completes_the_run)
{
    // The real-time window asks in its frame; the clerk mends the fault before answering.
    Rahmenfenster rahmen;
    rahmen.fehlerantworten.enqueue(Fehlerantwort::Wiederholen);
    // Runs after the question is raised and before the queued answer is returned. With the trigger
    // still in place the retry would meet the same fault, and only one answer is queued.
    rahmen.vorFehlerantwort = [] { Datenbank->Ausführen("DROP TRIGGER Störung"); };

    Uebernahme::Uebernehmen(*Datenbank, PlovaEchtzeit(), "Alle", rahmen);

    EXPECT_EQ(tauben(), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(züchterflugsätze(), QStringList({"1|2", "2|2", "3|2"}));
    EXPECT_EQ(rahmen.rahmen, QStringList({Störungstext}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // The error line stays in the protocol although the retry succeeded, and the count then
    // includes pigeon 4.
    EXPECT_EQ(rahmen.protokoll.mid(3, 3),
              QStringList({"Flugdaten des Züchters: 01 002 Bussard", Störungszeile,
                           "Übernommen: 2 Tauben, davon 2 konstatiert."}));
}

TEST_F(Atomar, the_ok_only_traps_end_the_run_with_the_steps_before_kept)
{
    const struct
    {
        const char* name;
        Variante variante;
        QStringList tauben;
    } fälle[] = {
        {"two-line reader", Basisgerät(), {"1", "2", "3"}},
        // Fancier 2's first read-out is kept.
        {"terminal", TaurisSammeln(), {"1", "2", "3"}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Each case expects exactly one message and pigeons 1 to 3, so no results may carry over
        // from the case before, while the staged rows and the trigger must still be there.
        nächsterFall();

        uebernehmen(fall.variante);

        EXPECT_EQ(tauben(), fall.tauben);
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text, Störungstext);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
        // The line follows the message here.
        EXPECT_EQ(fenster.protokoll.last(), Störungszeile);
    }
}

// A fancier missing from `Züchter`, first, between two others, last: in each telling.
class Verschwunden : public Uebernahmeumgebung, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        Uebernahmeumgebung::SetUp();
        for (int n = 1; n <= 3; ++n) {
            auslesung->Bediengerät(zeile(n, 1, "*"));
            for (int uhr = 1; uhr <= 2; ++uhr) {
                Testauslesung::Terminalzeile t;
                t.züchter = züchter(n);
                t.uhrNr = uhr;
                // Day and hour are left unset, and the tests expect such a read-out to count as 1
                // pigeon taken over, 0 konstatiert.
                Testauslesung::Satz satz;
                satz.taube = taube(n, uhr);
                t.sätze << satz;
                auslesung->Terminal(t);
            }
        }
        // His pigeons go with him; his staged rows stay until the take-over finds them.
        Datenbank->Ausführen("DELETE FROM Züchter WHERE ID=?", {züchter(GetParam())});
    }

    const QString meldung = QStringLiteral("Flugdaten von nicht mehr existierenden Züchtern "
                                           "gefunden!\nDiese Daten werden gelöscht!");
    const QString fehler =
        QStringLiteral("Fehler: Flugdaten von nicht mehr existierenden Züchtern gefunden!");
    const QStringList namen{"01 001 Adler", "01 002 Bussard", "01 003 Condor"};
};

TEST_P(Verschwunden, control_units_give_him_a_fancier_end_with_zero_counts)
{
    // With parameter 2 this yields Adler's block, a block with an empty name, the error line and
    // counts 0 and 0, then Condor's block.
    QStringList erwartet;
    for (int n = 1; n <= 3; ++n)
        erwartet += n == GetParam() ? Block("", {fehler}, 0, 0) : Block(namen[n - 1], {}, 1, 0);
    const struct
    {
        const char* name;
        Variante variante;
        bool rahmen;
    } fälle[] = {{"collecting", PlovaSammeln(), false},
                 {"real-time", PlovaEchtzeit(), true},
                 {"two-line reader", Basisgerät(), false}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The run before deleted the missing fancier's staged row, so all three are staged afresh;
        // clearing first keeps the two surviving rows from being doubled.
        Datenbank->Ausführen("DELETE FROM PlovaDaten");
        for (int n = 1; n <= 3; ++n)
            auslesung->Bediengerät(zeile(n, 1, "*"));
        Datenbank->Ausführen("DELETE FROM Taubenflugdaten");
        dialoge->meldungen.clear();
        Rahmenfenster rahmen;
        // A reference, so the run writes into the very window checked below. The fixture's fenster
        // serves two of the cases, hence the clearing of its protocol.
        Testfenster& ziel = fall.rahmen ? rahmen : fenster;
        ziel.protokoll.clear();

        Uebernahme::Uebernehmen(*Datenbank, fall.variante, "Alle", ziel);

        EXPECT_EQ(ziel.protokoll, erwartet);
        if (fall.rahmen) {
            EXPECT_EQ(rahmen.rahmen, QStringList({meldung}));
            EXPECT_TRUE(dialoge->meldungen.isEmpty());
        } else {
            ASSERT_EQ(dialoge->meldungen.size(), 1);
            EXPECT_EQ(dialoge->meldungen[0].text, meldung);
            EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbCritical);
        }
        // Of three staged rows only the missing fancier's is removed. He gets no race record
        // either, although the protocol shows an end for him.
        EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 2);
        EXPECT_EQ(Anzahl(*Datenbank, "Züchterflugdaten", "ZüchterID=?", {züchter(GetParam())}), 0);
        EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten"), 2);
    }
}

TEST_P(Verschwunden, terminals_show_the_message_per_read_out_and_give_him_no_end)
{
    // Two read-outs per fancier: with parameter 1 the list opens with heading and error line
    // twice, without counts, followed by two blocks each for Bussard and Condor.
    QStringList erwartet;
    for (int n = 1; n <= 3; ++n)
        for (int uhr = 1; uhr <= 2; ++uhr)
            erwartet += n == GetParam() ? QStringList({"Flugdaten des Züchters: ", fehler})
                                        : Block(namen[n - 1], {}, 1, 0);
    Rahmenfenster rahmen;

    Uebernahme::Uebernehmen(*Datenbank, TaurisEchtzeit(), "Alle", rahmen);

    EXPECT_EQ(rahmen.protokoll, erwartet);
    EXPECT_EQ(rahmen.rahmen, QStringList({meldung, meldung}));
    // 6 read-outs less his 2 leaves 4, and each of those brings one clock row and one pigeon.
    EXPECT_EQ(Anzahl(*Datenbank, "TaurisDaten"), 4);
    EXPECT_EQ(Anzahl(*Datenbank, "Uhren"), 4);
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten"), 4);

    // The collecting window: the same in message boxes (its rows are gone, so no message).
    uebernehmen(TaurisSammeln());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // One bare row for the missing fancier is enough to raise the message again, this time once.
    Datenbank->Ausführen("INSERT INTO TaurisDaten (ZüchterID, UhrNr) VALUES (?, 1)",
                         {züchter(GetParam())});
    fenster.protokoll.clear();

    uebernehmen(TaurisSammeln());

    // Counts whole entries, so only the heading with an empty name matches, not those of the named
    // fanciers.
    EXPECT_EQ(fenster.protokoll.count("Flugdaten des Züchters: "), 1);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text, meldung);
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbCritical);
    EXPECT_EQ(Anzahl(*Datenbank, "TaurisDaten"), 4);
}

// The parameter is the number of the fancier to delete; the generator turns it into a readable
// test name suffix, for instance 2 into between_two_others. Suffixes must stay unique and free of
// spaces for GoogleTest to accept them.
INSTANTIATE_TEST_SUITE_P(Uebernahme, Verschwunden, ::testing::Values(1, 2, 3),
                         [](const auto& info) {
                             return std::string(info.param == 1   ? "first"
                                                : info.param == 2 ? "between_two_others"
                                                                  : "last");
                         });

} // namespace
