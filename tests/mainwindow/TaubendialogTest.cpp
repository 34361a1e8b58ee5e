// The pigeon dialog opened by the main window's record commands in the pigeon view.

#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Testverein.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Puts the main window into the pigeon view for the breeder müller, whose list starts with three
// pigeons; the counts expected in the tests build on that.
class Taubenansicht : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        // Set before the view changes, so that the view opens with this breeder already current.
        AktZüchterID = müller;
        Ansicht(QStringLiteral("T"));
    }

    void TearDown() override
    {
        // These globals outlive the fixture. Without the reset, the values left by one test would
        // still be there when the next one starts.
        LetztesLand = 0;
        LetzterJahrgang.clear();
        LetzterVerband.clear();
        AktZüchterID = 0;
        Fenstertest::TearDown();
    }

    // Fills in the ring number but presses nothing, so a test can set further fields, such as
    // "Bis", before it clicks. Entry 0 of "Land" is the one the list shows as "D".
    static void Ausfüllen(QWidget* dialog, const QString& verband, const QString& jahrgang,
                          const QString& nummer)
    {
        Steuerelement<QComboBox>(dialog, QStringLiteral("Land"))->setCurrentIndex(0);
        Steuerelement<QLineEdit>(dialog, QStringLiteral("Verband"))->setText(verband);
        Steuerelement<QLineEdit>(dialog, QStringLiteral("Jahrgang"))->setText(jahrgang);
        Steuerelement<QLineEdit>(dialog, QStringLiteral("Nummer"))->setText(nummer);
    }

    // Goes through the real button, and Qt ignores click() on a disabled one, so a button that is
    // wrongly disabled makes the test's later checks fail.
    static void Klicken(QWidget* dialog, const char* knopf)
    {
        Steuerelement<QPushButton>(dialog, QString::fromUtf8(knopf))->click();
    }

    Dialogfuehrer führer;
};

TEST_F(Taubenansicht, a_new_pigeon_is_selected_in_the_reloaded_list)
{
    EXPECT_TRUE(fenster->Cmd[0]->isEnabled());
    // The step is registered before the click that opens the dialog; offeneSchritte() being 0
    // afterwards shows that the dialog really came.
    führer.Erwarten(QStringLiteral("frmTaube"), [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Neue Taube(n) anlegen"));
        Ausfüllen(dialog, QStringLiteral("6013"), QStringLiteral("26"), QStringLiteral("77"));
        Klicken(dialog, "cmdOK");
    });

    fenster->Cmd[0]->click();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(fenster->Liste->count(), 4);
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("D     6013      26         77")))
        << AktuelleZeile().toStdString();
}

TEST_F(Taubenansicht, create_and_next_shows_each_pigeon_at_once_and_cancel_selects_the_last)
{
    führer.Erwarten(QStringLiteral("frmTaube"), [this](QWidget* dialog) {
        Ausfüllen(dialog, QStringLiteral("6013"), QStringLiteral("26"), QStringLiteral("80"));
        // "Nummer" 80 with "Bis" 81 creates two pigeons in one go, so the list grows from 3 to 5.
        Steuerelement<QLineEdit>(dialog, QStringLiteral("Bis"))->setText(QStringLiteral("81"));
        Klicken(dialog, "cmdAnlegen");
        EXPECT_EQ(fenster->Liste->count(), 5); // reloaded while the dialog is open
        EXPECT_NE(QApplication::focusWidget(), fenster->Liste);
        Klicken(dialog, "cmdAbbrechen");
    });

    fenster->Neu();

    // Cancelling takes back nothing already created: the selection ends on 81, the last of the
    // two.
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_FALSE(TaubeFormOffen);
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("D     6013      26         81")));
}

TEST_F(Taubenansicht, the_marked_pigeons_are_edited_together)
{
    // Each text is the beginning of a list row; the two mark two of the three pigeons.
    Markieren({QStringLiteral("D     6013      21"), QStringLiteral("D     6013      26")});
    führer.Erwarten(QStringLiteral("frmTaube"), [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(),
                  QStringLiteral("Taubendaten für 2 markirten Tauben ändern"));
        // Only the year is changed here, and one OK applies it to both marked pigeons.
        Steuerelement<QLineEdit>(dialog, QStringLiteral("Jahrgang"))->setText(QStringLiteral("24"));
        Klicken(dialog, "cmdOK");
    });

    fenster->Cmd[1]->click();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    // Reads the years back in ID order. The unmarked pigeon in the middle keeps its 5, which shows
    // that the change reached the marked rows alone.
    EXPECT_EQ(Datenbank
                  ->Einzelwert(QStringLiteral("SELECT group_concat(Jahrgang, '|') FROM (SELECT "
                                              "Jahrgang FROM Tauben WHERE ZüchterID=? ORDER BY "
                                              "ID)"),
                               {müller})
                  .toString(),
              QStringLiteral("24|5|24"));
}

} // namespace
