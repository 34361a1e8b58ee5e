/*
 * Works the race list of the real main window by button and key, then checks the list and the
 * database. Each test first gives the dialog driver a step for the form it expects, then triggers
 * the command, during which the step fills in or cancels the form. No step left open afterwards
 * shows that the form came up.
 */
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Datumzeitfeld.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Listeninhalt.h"
#include "Testverein.h"
#include "frmFlug.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// The race schedule kept from the main window with the real race dialog.

namespace {

class Reiseplanbefehle : public Fenstertest
{
protected:
    void FlugWählen(int nummer)
    {
        // indexOf gives -1 for a number not in the list, and row -1 selects nothing, so the key is
        // compared afterwards.
        fenster->Liste->setCurrentRow(IDs(fenster->Liste).indexOf(nummer));
        ASSERT_EQ(AktuellerSchlüssel(), nummer);
    }

    Dialogfuehrer führer;
};

} // namespace

TEST_F(Reiseplanbefehle, a_new_race_is_scheduled_and_selected_in_the_list)
{
    führer.Erwarten(QStringLiteral("frmFlug"), [](QWidget* w) {
        auto* d = static_cast<frmFlug*>(w);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("neuen Flug anlegen"));
        d->Nummer->setText(QStringLiteral("10"));
        d->Datum->setText(QStringLiteral("0107"));
        d->Orte->setCurrentIndex(d->Orte->findText(QStringLiteral("Bordeaux")));
        d->cmdOK->click();
    });
    fenster->Cmd[0]->click(); // "&Neu"

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(AktuellerSchlüssel(), 10);
    // Only day and month were typed: "0107" has to be stored as 1 July 2026, midnight.
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT Auflaß FROM Flüge WHERE Nummer=10"))
                  .toDateTime(),
              QDateTime(QDate(2026, 7, 1), QTime(0, 0), Qt::UTC));
}

TEST_F(Reiseplanbefehle, an_edited_race_is_selected_by_its_new_number)
{
    FlugWählen(4);
    führer.Erwarten(QStringLiteral("frmFlug"), [](QWidget* w) {
        auto* d = static_cast<frmFlug*>(w);
        EXPECT_EQ(d->Nummer->text(), QStringLiteral("4"));
        d->Nummer->setText(QStringLiteral("12"));
        d->Tage->setText(QStringLiteral("2")); // stored without clocking days
        d->cmdOK->click();
    });
    Taste(Qt::Key_Return);

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(AktuellerSchlüssel(), 12);
    // The edit has to renumber the row; a copy under 12 would leave race 4 standing.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Flüge"), QStringLiteral("Nummer=4")), 0);
}

TEST_F(Reiseplanbefehle, a_cancelled_edit_reloads_nothing)
{
    FlugWählen(4);
    // Rebuilding the list would overwrite this text, so finding it after the cancel shows the rows
    // were left alone.
    fenster->Liste->item(fenster->Liste->currentRow())->setText(QStringLiteral("unreloaded"));
    führer.Erwarten(QStringLiteral("frmFlug"),
                    [](QWidget* w) { static_cast<frmFlug*>(w)->cmdAbbrechen->click(); });
    fenster->Cmd[1]->click(); // "P&arameter"

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(fenster->Liste->currentItem()->text(), QStringLiteral("unreloaded"));
    EXPECT_EQ(fenster->Tag(), QString());
}
