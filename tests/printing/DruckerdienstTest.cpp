/*
 * Runs the printer check, the paper and page arithmetic, the font set-up and the set-up command
 * against a test printer instead of a real one. A test puts drucker or its dialog into a state,
 * calls the service and compares the outcome with the messages gathered in dialoge. Messages and
 * the printer's protocol pile up within a test, so a step that needs a fresh count clears them
 * first.
 */
#include "Druckerdienst.h"

#include "Fehler.h"
#include "Testdrucker.h"
#include "Testumgebung.h"

namespace {

class Druckerdienste : public Testumgebung
{
protected:
    // Must stay above drucker: members are initialised in the order they are declared, and the
    // reference binds to an object that druck holds.
    Testdruckerschutz druck;
    Testdrucker& drucker = *druck.drucker;
};

TEST_F(Druckerdienste, the_printer_check_fails_with_its_message_only_without_a_printer)
{
    EXPECT_TRUE(Druckerdienst::DruckerPrüfen(drucker));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());

    drucker.drucker = 0;
    EXPECT_FALSE(Druckerdienst::DruckerPrüfen(drucker));
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("Im System ist kein Drucker installiert!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    EXPECT_TRUE(drucker.protokoll.isEmpty());
}

TEST_F(Druckerdienste, the_paper_check_gives_50_lines_on_A4_55_on_fanfold_and_asks_on_other_paper)
{
    struct Fall
    {
        int papier;
        std::optional<int> antwort; // the answer to the question, none when none is asked
        std::optional<int> zeilen;
    };
    // Papers 1 and 8 stand for the other paper: Yes goes on with 55 lines, No gives an empty
    // result.
    const Fall fälle[] = {
        {9, std::nullopt, 50},   {40, std::nullopt, 55}, {1, vbYes, 55},
        {1, vbNo, std::nullopt}, {8, vbYes, 55},         {8, vbNo, std::nullopt},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.papier);
        dialoge->meldungen.clear();
        drucker.papier = fall.papier;
        if (fall.antwort)
            dialoge->Antworten({*fall.antwort});

        EXPECT_EQ(Druckerdienst::ZeilenProSeite(drucker), fall.zeilen);

        if (!fall.antwort) {
            EXPECT_TRUE(dialoge->meldungen.isEmpty());
            continue;
        }
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text,
                  QStringLiteral("Ungültiges Papierformat!\nMöchten Sie trotzdem fortfahren?"));
        EXPECT_EQ(dialoge->meldungen[0].knöpfe(), vbYesNo);
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
        // The second button is No, so a hasty Enter does not print on the wrong paper.
        EXPECT_EQ(dialoge->meldungen[0].standardknopf(), vbDefaultButton2);
    }
}

TEST_F(Druckerdienste, the_page_count_counts_a_page_begun)
{
    struct Fall
    {
        int datensätze;
        int zeilen;
        int seiten;
    };
    // 50 records at 50 lines fill one page and the 51st begins a second; no records give 0 pages,
    // not 1.
    const Fall fälle[] = {{50, 50, 1}, {51, 50, 2}, {110, 55, 2}, {111, 55, 3},
                          {1, 50, 1},  {0, 50, 0},  {100, 100, 1}};
    for (const Fall& fall : fälle)
        EXPECT_EQ(Druckerdienst::Seitenzahl(fall.datensätze, fall.zeilen), fall.seiten)
            << fall.datensätze << " / " << fall.zeilen;
}

TEST_F(Druckerdienste, the_font_set_up_takes_courier_new_at_10_points_or_leaves_the_font_silently)
{
    // Bold is on beforehand, yet the protocol may show nothing but the font change.
    drucker.fett = true;
    Druckerdienst::SchriftEinrichten(drucker);
    EXPECT_EQ(drucker.protokoll, QStringList({"Schrift Courier New 10"}));

    drucker.protokoll.clear();
    drucker.courierNew = false;
    drucker.schrift = QStringLiteral("Arial");
    Druckerdienst::SchriftEinrichten(drucker);
    EXPECT_TRUE(drucker.protokoll.isEmpty());
    EXPECT_EQ(drucker.schrift, QStringLiteral("Arial"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Druckerdienste, the_set_up_command_shows_the_set_up_dialog_or_its_own_no_printer_message)
{
    mnuDrucker_Click();
    EXPECT_EQ(druck.dialog->einrichtungen, 1);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());

    // A cancelled dialog passes without a message; a failing one took no printer and says so.
    druck.dialog->einrichtenAntwort = false;
    mnuDrucker_Click();
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // Calls so far: one confirmed, one cancelled. The throwing one still raises the count to 3, so
    // the dialog was reached before the error was reported.
    druck.dialog->beimEinrichten = [] { throw Fehler(482); };
    mnuDrucker_Click();
    EXPECT_EQ(druck.dialog->einrichtungen, 3);
    EXPECT_EQ(dialoge->texte(), QStringList{"Fehler 482 ist aufgetreten!\nDruckerfehler"});
    dialoge->meldungen.clear();

    // Without a printer the dialog is not opened at all: the count stays at 3.
    drucker.drucker = 0;
    mnuDrucker_Click();
    EXPECT_EQ(druck.dialog->einrichtungen, 3);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              QStringLiteral("In Ihrem System ist noch kein Drucker installiert!"));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
}

} // namespace
