/*
 * Tests the race picker dialog together with two helpers used without a window: the rule that
 * corrects a selection after a change, and the function that turns the schedule into list entries.
 * The dialog tests hand a step to Zeigen, which runs it on the open window and returns what Wählen
 * delivers. A result has two independent parts: flugnummer follows the current item, markiert the
 * selected ones. The fixture's list holds races 1 to 6, so steps count positions from 0 while
 * results carry race numbers: position 4 is race 5.
 */
#include "frmOrtFlug.h"
#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "Reiseplan.h"
#include "Reiseplantestumgebung.h"
#include "Testverband.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using Flugauswahl::Auswahl;
using Flugauswahl::Auswahlregel;
using Flugauswahl::Flugeintrag;

namespace {

TEST(Auswahlregel, keeps_the_last_selected_item_alone_unless_several_are_allowed)
{
    // One call of the rule. The state before it already includes the new click in markiert, while
    // letzterIndex still names the earlier item: with item 2 selected, a click on 5 gives {2, 5}
    // and 2.
    struct Fall
    {
        const char* name;
        Auswahl vorher;
        bool mehrfach;
        Auswahl nachher;
    };
    // In single mode the first marked position that differs from the last index wins: {0, 2, 4}
    // with 2 gives 0. With several allowed the marks stay as they are and just the index moves, so
    // {1, 3, 4} with 3 gives 1. With nothing marked the index keeps its value in both modes.
    const QList<Fall> fälle{
        {"item 2 selected, a click on 5", {{2, 5}, 2}, false, {{5}, 5}},
        {"item 5 selected, a click on 1", {{1, 5}, 5}, false, {{1}, 1}},
        {"the only selected item clicked again", {{}, 2}, false, {{}, 2}},
        {"one item, another last index", {{4}, 0}, false, {{4}, 4}},
        {"three selected, the first differing wins", {{0, 2, 4}, 2}, false, {{0}, 0}},
        {"several allowed: 1 and 3, then 4", {{1, 3, 4}, 3}, true, {{1, 3, 4}, 1}},
        {"several allowed: 1, then 3", {{1, 3}, 1}, true, {{1, 3}, 3}},
        {"several allowed: one item", {{3}, 1}, true, {{3}, 3}},
        {"several allowed: none selected", {{}, 3}, true, {{}, 3}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Auswahl nachher = Auswahlregel(fall.vorher, fall.mehrfach);
        EXPECT_EQ(nachher.markiert, fall.nachher.markiert);
        EXPECT_EQ(nachher.letzterIndex, fall.nachher.letzterIndex);
    }
}

// The fixture's three races and races 4 to 6 at Bordeaux, race 7 at a site that is gone.
class frmOrtFlugTest : public Reiseplantestumgebung
{
protected:
    void SetUp() override
    {
        Reiseplantestumgebung::SetUp();
        Testverband v(*Datenbank);
        // Stored out of order, so that insertion order cannot pass for number order. The dates
        // would not do either: race 2 flies on 20 August, race 4 on 4 July.
        for (int nummer : {6, 4, 5})
            v.Flug(nummer, bordeaux, QDateTime(QDate(2025, 7, nummer), QTime(6, 15)),
                   {{"Art", Reiseplan::Herbstreise}});
        // Site 999 matches no stored site, so this race must stay out of the list, which keeps six
        // entries.
        v.Flug(7, 999, QDateTime(QDate(2025, 7, 7), QTime(6, 0)));
    }

    // Takes the text from the same function that the list test pins down, so the dialog tests
    // compare whole entries without repeating the column layout. A number that is not listed gives
    // an empty string.
    static QString Zeile(int nummer)
    {
        for (const Flugeintrag& flug : Flugauswahl::Flugeinträge(*Datenbank))
            if (flug.nummer == nummer)
                return flug.text;
        return {};
    }

    // A click of the mouse on the item at `position`.
    static void Klicken(QListWidget* liste, int position)
    {
        // visualItemRect answers in viewport coordinates, so the click has to go to the viewport
        // and not to the list widget around it.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(liste->item(position)).center());
    }

    // Walks the list from the top, so the positions come back ascending whatever the order of the
    // clicks.
    static QList<int> Markiert(const QListWidget* liste)
    {
        QList<int> positionen;
        for (int i = 0; i < liste->count(); ++i)
            if (liste->item(i)->isSelected())
                positionen << i;
        return positionen;
    }

    // Shows the picker with one step for the user and returns the choice.
    static frmOrtFlug::Flugwahl Zeigen(frmOrtFlug& picker, const Dialogfuehrer::Schritt& schritt)
    {
        Dialogfuehrer führer; // one per showing: the same window comes back
        // The step has to be registered before Wählen, which does not return until the dialog is
        // closed. The check for open steps afterwards fails a test whose step never ran and whose
        // expectations were therefore never evaluated.
        führer.Erwarten(QStringLiteral("frmOrtFlug"), schritt);
        const frmOrtFlug::Flugwahl wahl = picker.Wählen();
        EXPECT_EQ(führer.offeneSchritte(), 0);
        return wahl;
    }

    // The cast is unchecked. It relies on the step having been registered for the window named
    // frmOrtFlug.
    static frmOrtFlug& Picker(QWidget* w) { return *static_cast<frmOrtFlug*>(w); }
};

} // namespace

TEST_F(frmOrtFlugTest, lists_the_races_with_a_site_in_number_order)
{
    const QList<Flugeintrag> flüge = Flugauswahl::Flugeinträge(*Datenbank);
    QList<int> nummern;
    for (const Flugeintrag& flug : flüge)
        nummern << flug.nummer;
    EXPECT_EQ(nummern, QList<int>({1, 2, 3, 4, 5, 6}));
    // The number fills five characters and the site twenty, which lines up the dates of Reims and
    // Bordeaux. The year is not part of the text.
    EXPECT_EQ(flüge[0].text, QStringLiteral("1    Reims               12. Mai  07:45  Hauptreise"));
    EXPECT_EQ(flüge[1].text,
              QStringLiteral("2    Bordeaux            20. Aug  08:00  Jungtierreise"));

    Datenbank->Ausführen(QStringLiteral("DELETE FROM Flüge"));
    EXPECT_TRUE(Flugauswahl::Flugeinträge(*Datenbank).isEmpty());
}

TEST_F(frmOrtFlugTest, opens_with_the_first_race_current_and_selected_and_ok_takes_it)
{
    frmOrtFlug picker;
    const frmOrtFlug::Flugwahl wahl = Zeigen(picker, [](QWidget* w) {
        frmOrtFlug& p = Picker(w);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Flug auswählen"));
        EXPECT_EQ(p.Label->text(),
                  QStringLiteral("Wählen Sie den entsprechenden Flug aus dem Reiseplan aus:"));
        EXPECT_EQ(p.Frame->title(), QStringLiteral("Reiseplan"));
        EXPECT_EQ(p.Ort->text(), QString());
        EXPECT_EQ(p.cmdOK->text(), QStringLiteral("&OK"));
        EXPECT_EQ(p.cmdAbbrechen->text(), QStringLiteral("&Daten nicht übernehmen"));
        // The columns are made of blanks: every character as wide as the next.
        const QFontMetricsF maße(p.Reiseplan->font());
        for (const QChar zeichen : QStringLiteral("1iMW.:äÜ"))
            EXPECT_EQ(maße.horizontalAdvance(zeichen), maße.horizontalAdvance(u' '))
                << QString(zeichen).toStdString();
        EXPECT_EQ(p.Reiseplan->count(), 6);
        // Current and selected are separate states in a QListWidget. Both must be set on opening,
        // or an immediate OK would lack either the number or the marked entry.
        EXPECT_EQ(p.Reiseplan->currentRow(), 0);
        EXPECT_EQ(Markiert(p.Reiseplan), QList<int>{0});
        EXPECT_TRUE(p.Reiseplan->hasFocus());
        QTest::keyClick(p.Reiseplan, Qt::Key_Return); // the default button
    });
    EXPECT_EQ(wahl.flugnummer, 1);
    EXPECT_EQ(wahl.markiert, QList<Flugeintrag>({{1, Zeile(1)}}));
}

TEST_F(frmOrtFlugTest, one_race_the_last_click_or_space_wins_and_the_current_item_is_chosen)
{
    frmOrtFlug picker;
    const frmOrtFlug::Flugwahl wahl = Zeigen(picker, [](QWidget* w) {
        frmOrtFlug& p = Picker(w);
        // Position 0 is selected on opening, so the very first click already has to drop another
        // selection.
        Klicken(p.Reiseplan, 4);
        EXPECT_EQ(Markiert(p.Reiseplan), QList<int>{4});
        Klicken(p.Reiseplan, 1);
        EXPECT_EQ(Markiert(p.Reiseplan), QList<int>{1});
        // the arrow keys move the current item only; the space bar selects it
        QTest::keyClick(p.Reiseplan, Qt::Key_Down);
        EXPECT_EQ(Markiert(p.Reiseplan), QList<int>{1});
        // The arrow key has moved the current item from 1 to 2, so the space bar marks 2 and the
        // rule then removes 1.
        QTest::keyClick(p.Reiseplan, Qt::Key_Space);
        EXPECT_EQ(Markiert(p.Reiseplan), QList<int>{2});
        // the only selected item clicked again: none selected, still the current item
        Klicken(p.Reiseplan, 2);
        EXPECT_EQ(Markiert(p.Reiseplan), QList<int>());
        EXPECT_EQ(p.Reiseplan->currentRow(), 2);
        QTest::mouseClick(p.cmdOK, Qt::LeftButton);
    });
    // Position 2 is still current, hence race 3, although no item is marked any more.
    EXPECT_EQ(wahl.flugnummer, 3);
    EXPECT_EQ(wahl.markiert, QList<Flugeintrag>());
}

TEST_F(frmOrtFlugTest, several_races_stay_selected_and_come_back_in_list_order)
{
    frmOrtFlug picker;
    picker.Mehrfachauswahl = true;
    const frmOrtFlug::Flugwahl wahl = Zeigen(picker, [](QWidget* w) {
        frmOrtFlug& p = Picker(w);
        Klicken(p.Reiseplan, 0); // the preselected first race off again
        // Clicked out of order on purpose: the marked races must come back as 2, 4, 5, while the
        // last click, on position 3, decides the number 4.
        for (int position : {4, 1, 3})
            Klicken(p.Reiseplan, position);
        EXPECT_EQ(Markiert(p.Reiseplan), QList<int>({1, 3, 4}));
        QTest::keyClick(&p, Qt::Key_O, Qt::AltModifier);
    });
    EXPECT_EQ(wahl.flugnummer, 4); // the item clicked last is current
    EXPECT_EQ(wahl.markiert, QList<Flugeintrag>({{2, Zeile(2)}, {4, Zeile(4)}, {5, Zeile(5)}}));
}

TEST_F(frmOrtFlugTest, a_double_click_takes_the_race_like_ok)
{
    frmOrtFlug picker;
    const frmOrtFlug::Flugwahl wahl = Zeigen(picker, [](QWidget* w) {
        frmOrtFlug& p = Picker(w);
        QListWidget* liste = p.Reiseplan;
        const QPoint ort = liste->visualItemRect(liste->item(5)).center();
        // Position 5 is race 6. The double click that follows must both take it and close the
        // dialog, with no press of OK.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ort);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ort);
    });
    EXPECT_EQ(wahl.flugnummer, 6);
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(frmOrtFlugTest, cancel_esc_and_the_close_box_choose_nothing)
{
    const QList<std::pair<const char*, Dialogfuehrer::Schritt>> wege{
        {"cancel button",
         [](QWidget* w) { QTest::mouseClick(Picker(w).cmdAbbrechen, Qt::LeftButton); }},
        {"its access key", [](QWidget* w) { QTest::keyClick(w, Qt::Key_D, Qt::AltModifier); }},
        {"Esc", [](QWidget* w) { QTest::keyClick(Picker(w).Reiseplan, Qt::Key_Escape); }},
        {"close box", [](QWidget* w) { w->close(); }},
    };
    for (const auto& [name, weg] : wege) {
        SCOPED_TRACE(name);
        frmOrtFlug picker;
        const frmOrtFlug::Flugwahl wahl = Zeigen(picker, [weg](QWidget* w) {
            // Makes a choice first, so that leaving has something to discard.
            Klicken(Picker(w).Reiseplan, 2);
            weg(w);
        });
        EXPECT_FALSE(wahl.flugnummer);
        EXPECT_TRUE(wahl.markiert.isEmpty());
        // Leaving without OK clears the current item but not the marks. The empty markiert in the
        // result therefore does not come from an empty selection.
        EXPECT_EQ(picker.Reiseplan->currentItem(), nullptr);
        EXPECT_EQ(Markiert(picker.Reiseplan), QList<int>{2}); // the selection stays
    }
}

TEST_F(frmOrtFlugTest, shown_again_it_keeps_its_list_and_choice_a_new_one_loads_afresh)
{
    frmOrtFlug picker;
    // Captions set by the caller before showing must survive the opening.
    picker.Ort->setText(QStringLiteral("Alle PLOVA-Daten"));
    picker.cmdAbbrechen->setText(QStringLiteral("Abbrechen"));
    EXPECT_EQ(Zeigen(picker,
                     [](QWidget* w) {
                         frmOrtFlug& p = Picker(w);
                         EXPECT_EQ(p.Ort->text(), QStringLiteral("Alle PLOVA-Daten"));
                         EXPECT_EQ(p.cmdAbbrechen->text(), QStringLiteral("Abbrechen"));
                         Klicken(p.Reiseplan, 3);
                         QTest::mouseClick(p.cmdOK, Qt::LeftButton);
                     })
                  .flugnummer,
              4);

    // a race added meanwhile shows in a new picker only; the old one preselects race 4
    Testverband(*Datenbank).Flug(8, reims, QDateTime(QDate(2025, 8, 1), QTime(7, 0)));
    EXPECT_EQ(Zeigen(picker,
                     [](QWidget* w) {
                         frmOrtFlug& p = Picker(w);
                         EXPECT_EQ(p.Reiseplan->count(), 6);
                         // Row 3 is race 4, the choice confirmed in the showing before.
                         EXPECT_EQ(p.Reiseplan->currentRow(), 3);
                         EXPECT_EQ(Markiert(p.Reiseplan), QList<int>{3});
                         QTest::mouseClick(p.cmdAbbrechen, Qt::LeftButton);
                     })
                  .flugnummer,
              std::nullopt);

    // after a cancel OK at once chooses nothing; a click chooses again
    EXPECT_EQ(Zeigen(picker, [](QWidget* w) { QTest::mouseClick(Picker(w).cmdOK, Qt::LeftButton); })
                  .flugnummer,
              std::nullopt);
    // The cancel had left no current item. This click sets one again, so OK delivers race 1.
    EXPECT_EQ(Zeigen(picker,
                     [](QWidget* w) {
                         frmOrtFlug& p = Picker(w);
                         Klicken(p.Reiseplan, 0);
                         QTest::mouseClick(p.cmdOK, Qt::LeftButton);
                     })
                  .flugnummer,
              1);

    frmOrtFlug neu;
    // Races 1 to 6 and the added race 8; race 7 still has no site. The new picker starts at row 0,
    // not at the choice made in the old one.
    EXPECT_EQ(neu.Reiseplan->count(), 7);
    EXPECT_EQ(neu.Reiseplan->currentRow(), 0);
}

TEST_F(frmOrtFlugTest, an_empty_schedule_offers_nothing_and_ok_chooses_nothing)
{
    // Removes the sites and leaves the races stored. A race without a site is not listed, so the
    // picker comes up empty.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Orte"));
    frmOrtFlug picker;
    const frmOrtFlug::Flugwahl wahl = Zeigen(picker, [](QWidget* w) {
        frmOrtFlug& p = Picker(w);
        EXPECT_EQ(p.Reiseplan->count(), 0);
        // With no item to act on, the space bar and OK must pass without a message and without a
        // choice.
        QTest::keyClick(p.Reiseplan, Qt::Key_Space);
        QTest::mouseClick(p.cmdOK, Qt::LeftButton);
    });
    EXPECT_FALSE(wahl.flugnummer);
    EXPECT_TRUE(wahl.markiert.isEmpty());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}
