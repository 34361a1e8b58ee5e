/*
 * Drives the main window by menu actions, shortcuts, list keys and buttons, and checks the view
 * code in ListeTag, the captions, the totals and the current row. The first tests walk from view
 * to view and check what each step selects. The parameterized suite enters the view of each
 * command in Zeilenbefehle with no row current and starts the command there, once after the load
 * and once after each focus change in Fokuswechsel; only the listed notices may appear. The last
 * test is the opposite case: after the same focus changes, a row picked by key or click has to be
 * the one used.
 */
#include "Abwarten.h"
#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Hauptliste.h"
#include "Tabellenstand.h"
#include "Testverein.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

using Hauptfensterliste = Fenstertest;

TEST_F(Hauptfensterliste, every_view_shows_from_its_menu_with_caption_heading_and_totals)
{
    struct Fall
    {
        // A member pointer, so the table names the action and the loop resolves it against the
        // fixture's window.
        QAction* FRMMAIN::*menü;
        const char* ansicht;
        // Counts all rows of the list, not only records: the 15 of VZ are 4 headings, 4 fanciers
        // and 7 blank rows.
        int zeilen;
        QString rahmen;
        QString summen;
    };
    const QList<Fall> fälle{
        {&FRMMAIN::mnuVZ, "VZ", 15, QStringLiteral("Stammdaten Vereine und Züchter"),
         QStringLiteral(" Gesamt: 4 Vereine   4 Züchter   4 Tauben")},
        {&FRMMAIN::mnuO, "O", 2, QStringLiteral("Stammdaten der Auflaßorte"),
         QStringLiteral("2 Auflaßort(e)")},
        {&FRMMAIN::mnuFlugleiter, "FF", 2, QStringLiteral("Flugleiter"),
         QStringLiteral("2 Flugleiter")},
        {&FRMMAIN::mnuReiseplan, "F", 7, QStringLiteral("Reiseplan"), QStringLiteral("7 Flug(e)")},
    };
    // The cases share one window, so each view also has to replace the frame title and totals left
    // by the one before it.
    for (const Fall& fall : fälle) {
        (fenster.get()->*fall.menü)->trigger();
        EXPECT_EQ(fenster->ListeTag, QString::fromLatin1(fall.ansicht));
        EXPECT_EQ(fenster->Liste->count(), fall.zeilen) << fall.ansicht;
        EXPECT_EQ(fenster->Frame->title(), fall.rahmen);
        EXPECT_EQ(fenster->StatusBar->text(), fall.summen);
        EXPECT_FALSE(fenster->Überschrift->text().isEmpty());
        EXPECT_FALSE(fenster->cmbOptional->isVisible());
    }
    // Relies on the race schedule being the last case. Row 6 is the last of its seven races, and
    // the number in its text has to agree with the key stored under UserRole.
    EXPECT_EQ(fenster->Liste->item(6)->text().left(8), QStringLiteral("99   Bor"));
    EXPECT_EQ(fenster->Liste->item(6)->data(Qt::UserRole).toInt(), 99);
}

TEST_F(Hauptfensterliste,
       from_a_race_to_a_fanciers_pigeons_and_back_selects_where_the_user_came_from)
{
    Wählen(QStringLiteral("1 "));
    fenster->mnuFZ->trigger();
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("FZ"));
    EXPECT_EQ(AktFlugnummer, 1);
    EXPECT_EQ(fenster->Frame->title(), QStringLiteral("Züchterflugdaten vom Flug 1"));
    EXPECT_TRUE(fenster->cmbOptional->isVisible());
    EXPECT_TRUE(fenster->OptionalÜberschrift->isVisible());
    EXPECT_TRUE(fenster->mnuFT->isEnabled());
    EXPECT_EQ(fenster->Liste->count(), 3);

    Wählen(QStringLiteral("07 001"));
    fenster->mnuFT->trigger();
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("FT"));
    EXPECT_EQ(AktZüchterID, weber);
    EXPECT_EQ(fenster->Frame->title(), QStringLiteral("Taubenflugdaten von: 07 001 Weber"));
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt 1 Tauben"));
    EXPECT_FALSE(fenster->cmbOptional->isVisible());

    // There is no race row to read in the pigeons' view, so the title shows that race 1 was kept,
    // and the fancier whose pigeons were listed has to be current again.
    fenster->mnuFZ->trigger();
    EXPECT_EQ(AktuelleZeile(), QStringLiteral("07 001    Weber                    1"));
    EXPECT_EQ(fenster->Frame->title(), QStringLiteral("Züchterflugdaten vom Flug 1"));

    // The race whose fanciers were shown is the current row on return, although another view lay
    // in between.
    fenster->mnuReiseplan->trigger();
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("F"));
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("1    Reims")));
}

TEST_F(Hauptfensterliste, from_a_fancier_to_his_pigeons_and_back)
{
    fenster->mnuVZ->trigger();
    EXPECT_EQ(AktuelleZeile(), QString()); // the tag of the start selects nothing here
    Wählen(QStringLiteral("03 012"));
    fenster->mnuTauben->trigger();

    EXPECT_EQ(fenster->ListeTag, QStringLiteral("T"));
    EXPECT_EQ(AktZüchterID, müller);
    // The title repeats the fancier's list row without its leading blanks, coordinates and last
    // column included.
    EXPECT_EQ(fenster->Frame->title(),
              QStringLiteral("Tauben von 03 012 Müller, Hans           07°12'34,6\"  "
                             "51°01'23,4\"     1"));
    // Only one of the three counts as ringed, because the ring codes 0000000000 and FFFFFFFFFF are
    // not taken as rings.
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt : 3  Beringt: 1"));

    fenster->mnuVZ->trigger();
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("VZ"));
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("03 012 Müller, Hans")));
    // Current and selected are separate states in a Qt list, so the single selected row is checked
    // in addition to the current one.
    EXPECT_EQ(fenster->Liste->selectedItems().size(), 1);
}

TEST_F(Hauptfensterliste, the_pigeons_view_opens_only_from_the_clubs_view)
{
    // The window starts in the race schedule, which has no fancier rows, so the trigger must leave
    // the view code at F.
    fenster->mnuTauben->trigger();
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("F"));
}

TEST_F(Hauptfensterliste, the_fanciers_of_a_race_need_a_chosen_race)
{
    // Triggered straight from the start view, before any row was chosen.
    fenster->mnuFZ->trigger();

    EXPECT_EQ(dialoge->texte(), QStringList{QStringLiteral("Wählen Sie erst einen Flug aus.")});
    EXPECT_EQ(dialoge->meldungen.first().stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("F"));
}

TEST_F(Hauptfensterliste, the_sums_choice_adds_and_removes_the_nomination_sums)
{
    Wählen(QStringLiteral("1 "));
    fenster->mnuFZ->trigger();
    EXPECT_EQ(fenster->cmbOptional->currentIndex(), -1);

    fenster->cmbOptional->setCurrentIndex(0);
    // Qt emits a combo box's activated signal only for a user's choice, not for setCurrentIndex;
    // the test calls the handler itself after setting the index.
    fenster->cmbOptional_Click();
    EXPECT_EQ(fenster->OptionalÜberschrift->text(), QStringLiteral(" V W P M A B C D AS"));
    // The digits stand under the letters of the heading: one each for V, W, P, M, A and D, blanks
    // for B and C, then 2 distinct special actions.
    EXPECT_TRUE(fenster->Liste->item(0)->text().endsWith(QStringLiteral("1 1 1 1 1     1  2")));
    EXPECT_TRUE(fenster->StatusBar->text().endsWith(QStringLiteral("Gesamt Medaille: 2")));

    fenster->cmbOptional->setCurrentIndex(1);
    fenster->cmbOptional_Click();
    EXPECT_EQ(fenster->OptionalÜberschrift->text(), QString());
    // The second entry brings back the short total: 3 fanciers with 3, 1 and 2 basketed pigeons
    // make 6.
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Züchter gesamt: 3, Gesetzte gesamt: 6"));
}

TEST_F(Hauptfensterliste, a_reload_takes_the_keyboard_focus_unless_the_pigeon_dialog_is_open)
{
    // A second widget in the same window holds the focus first, so the two loads can show whether
    // the list takes it.
    QWidget anderes(fenster.get());
    anderes.setFocusPolicy(Qt::StrongFocus);
    anderes.show();

    anderes.setFocus();
    TaubeFormOffen = true;
    fenster->Liste_laden();
    EXPECT_FALSE(fenster->Liste->hasFocus());

    // Only the flag changes between the two loads; the focus is still outside the list, as the
    // check before has shown.
    TaubeFormOffen = false;
    fenster->Liste_laden();
    EXPECT_TRUE(fenster->Liste->hasFocus());
}

TEST_F(Hauptfensterliste, an_unknown_view_empties_the_list_and_leaves_the_rest)
{
    // The list is emptied, while title and totals still belong to the race schedule the window
    // started with.
    Ansicht(QStringLiteral("X"));
    EXPECT_EQ(fenster->Liste->count(), 0);
    EXPECT_EQ(fenster->Frame->title(), QStringLiteral("Reiseplan"));
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("7 Flug(e)"));
}

// Counts the focus the list gains, so that a test sees the focus really come back.
class Fokuszaehler : public QObject
{
public:
    // Grows through the whole test without being reset; FokusZurück compares it with its own
    // earlier reading.
    int anzahl = 0;

protected:
    bool eventFilter(QObject*, QEvent* ereignis) override
    {
        if (ereignis->type() == QEvent::FocusIn)
            ++anzahl;
        // Returning false passes the event on, so the list handles its focus just as it would
        // without the counter.
        return false;
    }
};

// The main window in a view the clerk reached without choosing a row there, and the ways the
// focus leaves the list and comes back (the table below names them).
class ListeOhneWahl : public Fenstertest
{
public:
    // Public like the other two focus changes, because the table Fokuswechsel takes their
    // addresses outside the class.
    void AndereAnwendung()
    {
        QWidget andere;
        ASSERT_TRUE(AktivZeigen(&andere));
        andere.hide();
        ASSERT_TRUE(AktivZeigen(fenster.get()));
    }

    void MenüAufUndZu()
    {
        QMenuBar* leiste = fenster->menuBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {},
                          leiste->actionGeometry(fenster->mnuFlugdaten->menuAction()).center());
        // The popup has to be there before the next step, which sends Escape to whatever popup is
        // active at that moment.
        ASSERT_TRUE(AbwartenBis([] { return QApplication::activePopupWidget() != nullptr; }, true));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        // The menu bar keeps the keyboard until a second Escape.
        if (!fenster->Liste->hasFocus() && QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }

    void DialogZu()
    {
        Dialogfuehrer führer;
        // Registered before the action is triggered, so that the click on the button is in place
        // when the dialog opens.
        führer.Erwarten(QStringLiteral("frmAbout"), [](QWidget* dialog) {
            Steuerelement<QPushButton>(dialog, QStringLiteral("cmdok"))->click();
        });
        fenster->mnuÜber->trigger();
        // A step left over would mean that the expected dialog was not handled.
        EXPECT_EQ(führer.offeneSchritte(), 0);
        // What the window manager does when a dialog closes; the offscreen platform does not.
        ASSERT_TRUE(AktivZeigen(fenster.get()));
    }

protected:
    void SetUp() override
    {
        // Has to come first: the statements below already use the database and the window.
        Fenstertest::SetUp();
        // The first pigeon of each list carries a ring, so that a ring delete on it would ask.
        Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='1122334455' WHERE ID=?"),
                             {taubeD45});
        // Installed after the base set-up, so focus the list gained while the window came up is
        // not counted.
        fenster->Liste->installEventFilter(&fokus);
    }

    // From the race schedule, the start view.
    void AnsichtErreichen(const QString& ansicht)
    {
        // T is reached through VZ and FT through FZ, so each pair shares its first step. F matches
        // no branch, since the window is already there.
        if (ansicht == QLatin1String("VZ") || ansicht == QLatin1String("T")) {
            fenster->mnuVZ->trigger();
            if (ansicht == QLatin1String("T")) {
                Wählen(QStringLiteral("03 012"));
                QTest::keyClick(fenster->Liste, Qt::Key_Plus, Qt::KeypadModifier);
            }
        } else if (ansicht == QLatin1String("O")) {
            QTest::keyClick(fenster.get(), Qt::Key_O, Qt::ControlModifier);
        } else if (ansicht == QLatin1String("FZ") || ansicht == QLatin1String("FT")) {
            Wählen(QStringLiteral("1 "));
            QTest::keyClick(fenster.get(), Qt::Key_F11);
            if (ansicht == QLatin1String("FT")) {
                Wählen(QStringLiteral("03 012"));
                QTest::keyClick(fenster.get(), Qt::Key_F12);
            }
        }
        ASSERT_EQ(fenster->ListeTag, ansicht);
        // In an empty list a command would have no row to take wrongly, and the tests would prove
        // nothing.
        ASSERT_GT(fenster->Liste->count(), 0);
        // The row chosen on the way belongs to the view before. In the view reached none may be
        // current, which is the starting condition of the command tests.
        ASSERT_EQ(AktuellerSchlüssel(), -1);
    }

    // Runs the focus change; the list must have gained the focus again.
    void FokusZurück(void (ListeOhneWahl::*wechsel)())
    {
        // hasFocus alone would also be true if the focus had never left the list; the higher count
        // proves that it was gained anew.
        const int vorher = fokus.anzahl;
        (this->*wechsel)();
        ASSERT_TRUE(AbwartenBis([this] { return fenster->Liste->hasFocus(); }, true));
        ASSERT_GT(fokus.anzahl, vorher);
    }

private:
    // Not owned by the list. Qt drops an event filter by itself once the filter object is
    // destroyed.
    Fokuszaehler fokus;
};

// Each entry pairs a trace text with the member that makes the change. The order matters little to
// a single entry, but all of them run one after another in the same window.
const std::pair<const char*, void (ListeOhneWahl::*)()> Fokuswechsel[] = {
    {"focus away to another window and back", &ListeOhneWahl::AndereAnwendung},
    {"a menu opened and closed", &ListeOhneWahl::MenüAufUndZu},
    {"a dialog closed", &ListeOhneWahl::DialogZu},
};

// A command that reads the list's current row, started in its view, and the notices it shows
// there without a chosen row.
struct Zeilenbefehl
{
    // Becomes part of the test's name, so it has to be unique and consist of letters, digits and
    // underscores only.
    const char* name;
    const char* ansicht;
    std::function<void(FRMMAIN&)> starten;
    // An empty list means that the command has to stay silent, not that its notices go unchecked.
    QStringList hinweise;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const Zeilenbefehl& befehl, std::ostream* aus)
{
    *aus << befehl.name;
}

// Has to stay above the table that copies it, since objects at namespace scope are initialised in
// the order of their definitions.
const QString FlugWählenHinweis = QStringLiteral("Wählen Sie erst einen Flug aus.");

// Three commands of the race schedule expect a notice, the others none. Some entries reach the
// same command by key and by button, and the target of a key differs: the window for Ctrl
// combinations, F11 and F12, the list for the rest.
const Zeilenbefehl Zeilenbefehle[] = {
    {"evaluation_run",
     "F",
     [](FRMMAIN& f) { QTest::keyClick(&f, Qt::Key_B, Qt::ControlModifier); },
     {QStringLiteral("Wählen Sie erst einen Flug aus dem Reiseplan aus")}},
    {"race_reset",
     "F",
     [](FRMMAIN& f) { QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier); },
     {FlugWählenHinweis}},
    {"fanciers_of_the_race",
     "F",
     [](FRMMAIN& f) { QTest::keyClick(&f, Qt::Key_F11); },
     {FlugWählenHinweis}},
    {"race_edit_by_enter", "F", [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Return); }, {}},
    {"race_edit_by_button", "F", [](FRMMAIN& f) { f.Cmd[1]->click(); }, {}},
    {"race_delete_by_key", "F", [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Delete); }, {}},
    {"race_delete_by_button", "F", [](FRMMAIN& f) { f.Cmd[2]->click(); }, {}},
    {"club_edit_by_enter", "VZ", [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Return); }, {}},
    {"club_delete_by_key", "VZ", [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Delete); }, {}},
    {"pigeon_edit_by_enter", "T", [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Return); }, {}},
    {"pigeon_delete_by_key", "T", [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Delete); }, {}},
    {"ring_delete_by_numpad_minus",
     "T",
     [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Minus, Qt::KeypadModifier); },
     {}},
    {"ring_delete_by_button", "T", [](FRMMAIN& f) { f.Cmd[5]->click(); }, {}},
    {"site_edit_by_enter", "O", [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Return); }, {}},
    {"site_delete_by_key", "O", [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Delete); }, {}},
    {"fancier_flight_data_by_enter",
     "FZ",
     [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Return); },
     {}},
    {"fancier_out_of_the_race_by_numpad_minus",
     "FZ",
     [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Minus, Qt::KeypadModifier); },
     {}},
    {"pigeons_of_the_race_fancier", "FZ", [](FRMMAIN& f) { QTest::keyClick(&f, Qt::Key_F12); }, {}},
    {"pigeon_flight_data_by_enter",
     "FT",
     [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Return); },
     {}},
    {"pigeon_out_of_the_race_by_numpad_minus",
     "FT",
     [](FRMMAIN& f) { QTest::keyClick(f.Liste, Qt::Key_Minus, Qt::KeypadModifier); },
     {}},
};

// Adds the parameter by interface because the base is already a test fixture, which the
// unparameterized test below uses too.
class OhneGewaehlteZeile : public ListeOhneWahl, public testing::WithParamInterface<Zeilenbefehl>
{
};

TEST_P(OhneGewaehlteZeile, the_command_takes_no_row_the_clerk_did_not_choose)
{
    const Zeilenbefehl& befehl = GetParam();
    AnsichtErreichen(QString::fromLatin1(befehl.ansicht));
    // Taken once, after the view is reached, and compared in each round, so a change to the data
    // in one round shows there and in the later ones.
    const QStringList vorher = Tabellenstand(*Datenbank);
    auto prüfen = [&] {
        Dialogfuehrer führer; // no window may open
        befehl.starten(*fenster);
        EXPECT_EQ(dialoge->texte(), befehl.hinweise);
        EXPECT_TRUE(führer.gesehen.isEmpty());
        EXPECT_EQ(fenster->ListeTag, QString::fromLatin1(befehl.ansicht));
        EXPECT_EQ(AktuellerSchlüssel(), -1);
        EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
        // Cleared so that the next round compares only the notices of its own start.
        dialoge->meldungen.clear();
    };
    {
        SCOPED_TRACE("right after the reload");
        prüfen();
    }
    for (const auto& [name, wechsel] : Fokuswechsel) {
        SCOPED_TRACE(name);
        FokusZurück(wechsel);
        // Qt's item views can make the first row current on their own when they gain the focus
        // without a current one. A command would then act on a row nobody chose.
        EXPECT_EQ(AktuellerSchlüssel(), -1);
        prüfen();
    }
}

INSTANTIATE_TEST_SUITE_P(Hauptfensterliste, OhneGewaehlteZeile, testing::ValuesIn(Zeilenbefehle),
                         [](const testing::TestParamInfo<Zeilenbefehl>& fall) {
                             // Without this function the instances would be told apart by index
                             // only.
                             return std::string(fall.param.name);
                         });

using GewaehlteZeile = ListeOhneWahl;

// After every focus change, a row the clerk makes current by key or click is the one the
// commands take, marked or not.
TEST_F(GewaehlteZeile, a_row_made_current_by_key_or_click_is_the_one_the_commands_take)
{
    struct Fall
    {
        const char* name;
        std::function<void(QListWidget*)> wählen;
        // The race number the command has to pick up, not a row index.
        int flug;
    };
    const Fall fälle[] = {
        {"arrow down", [](QListWidget* l) { QTest::keyClick(l, Qt::Key_Down); }, 1},
        {"typing the start of its line", [](QListWidget* l) { QTest::keyClick(l, Qt::Key_9); }, 99},
        {"ctrl and arrow down, moving without a mark",
         [](QListWidget* l) {
             // With no row current, the first press lands on race 1 and the second on race 2. With
             // Ctrl held, the current row moves while the selection stays as it is.
             QTest::keyClick(l, Qt::Key_Down, Qt::ControlModifier);
             QTest::keyClick(l, Qt::Key_Down, Qt::ControlModifier);
         },
         2},
        {"click",
         [](QListWidget* l) {
             // Sent to the viewport, because visualItemRect gives viewport coordinates. Index 2 is
             // the third row, race 3.
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                               l->visualItemRect(l->item(2)).center());
         },
         3},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Back in the race schedule through the clubs, so that no race is selected.
        QTest::keyClick(fenster.get(), Qt::Key_F2);
        // Going straight back from the fanciers would select the race last shown, and the case
        // would start with a row already chosen.
        QTest::keyClick(fenster.get(), Qt::Key_F9);
        ASSERT_EQ(AktuellerSchlüssel(), -1);
        for (const auto& [name, wechsel] : Fokuswechsel)
            FokusZurück(wechsel);

        fall.wählen(fenster->Liste);
        // F11 stands in for the commands that read the current row: it shows a notice without one,
        // and otherwise leaves the race it read in AktFlugnummer.
        QTest::keyClick(fenster.get(), Qt::Key_F11);

        EXPECT_TRUE(dialoge->meldungen.isEmpty());
        EXPECT_EQ(fenster->ListeTag, QStringLiteral("FZ"));
        EXPECT_EQ(AktFlugnummer, fall.flug);
    }
}

} // namespace
