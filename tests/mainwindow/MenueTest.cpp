/*
 * Triggers menu entries of the main window and checks what they leave behind: rows in the
 * database, values in the program ini, message texts and the status text. Where a dialog is
 * expected, a step is queued with a Dialogfuehrer before the trigger; the step works the dialog's
 * controls by name and closes it, and offeneSchritte() being 0 afterwards shows that the step was
 * used up. The order matters because the checks follow the trigger directly.
 */
#include "Abwarten.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Programmordner.h"
#include "PseudoComPorts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class Menübefehle : public DatenbankTestumgebung
{
protected:
    // As a member, the window is built anew for every test, after the base part of the fixture and
    // before SetUp() runs, and is destroyed before the base part.
    FRMMAIN fenster;
};

TEST_F(Menübefehle, reorganising_empties_the_result_tables_keeps_a_copy_and_reopens)
{
    // One row makes the emptying visible: the count has to drop from 1 to 0, which an untouched
    // empty table could not show.
    Datenbank->Ausführen(QStringLiteral("INSERT INTO Preisliste (Eintrag) VALUES ('Seite 1')"));
    fenster.StatusTextSetzen(QStringLiteral("Reiseplan"));

    fenster.mnuReorg->trigger();

    // The global Datenbank is dereferenced in the next line, so the test has to stop here if the
    // database was not reopened.
    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Preisliste")), 0);
    EXPECT_TRUE(QFile::exists(Programmordner::Datei(QStringLiteral("Copy.mdb"))));
    EXPECT_EQ(fenster.StatusText(), QStringLiteral("Reiseplan"));
}

TEST_F(Menübefehle, repairing_keeps_the_result_tables_and_reopens)
{
    Datenbank->Ausführen(QStringLiteral("INSERT INTO Preisliste (Eintrag) VALUES ('Seite 1')"));

    fenster.mnuReparieren->trigger();

    ASSERT_TRUE(Datenbank);
    // The same single row as in the reorganising test, but here it has to survive.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Preisliste")), 1);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Menübefehle, the_info_entry_opens_the_about_window)
{
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmAbout"),
                    [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });

    fenster.mnuÜber->trigger();

    EXPECT_EQ(führer.offeneSchritte(), 0);
}

TEST_F(Menübefehle, the_evaluation_entry_opens_the_parameters_dialog_which_stores_on_ok)
{
    // The stored 750 differs from the 600 typed below, so reading 600 at the end proves that OK
    // wrote the value.
    Datenbank->Ausführen(QStringLiteral("INSERT INTO RV (Zeitverrechnung, Uhrendifferung, "
                                        "NZeitvon, NZeitbis) VALUES (750, 5, ?, ?)"),
                         {QTime(22, 0), QTime(6, 0)});
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmVerrechnungsparameter"), [](QWidget* dialog) {
        Steuerelement<QLineEdit>(dialog, QStringLiteral("Verrechnung"))
            ->setText(QStringLiteral("600"));
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdok"))->click();
    });

    fenster.mnuVerrechnungsparameter->trigger();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT Zeitverrechnung FROM RV")).toInt(), 600);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Menübefehle, the_nomination_and_money_game_entries_open_their_dialogs_which_store_on_ok)
{
    // Binds the global ProgrammIni before the dialogs open, so that the values they store can be
    // read back through the same object.
    ProgrammIni.File(Programmordner::Datei(QStringLiteral("Brevolux.ini")));
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmBenannte"), [](QWidget* dialog) {
        // No value is typed in this dialog, so the "4" expected for PPMax has to come from its
        // standard values.
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdStandard"))->click();
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdok"))->click();
    });
    führer.Erwarten(QStringLiteral("frmGeld"), [](QWidget* dialog) {
        Steuerelement<QLineEdit>(dialog, QStringLiteral("Toto"))->setText(QStringLiteral("1,50"));
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdok"))->click();
    });

    fenster.mnuBenennungsparameter->trigger();
    fenster.mnuGeldspielsätze->trigger();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(ProgrammIni.StringValue(QStringLiteral("Benennungen"), QStringLiteral("PPMax")),
              QStringLiteral("4"));
    EXPECT_EQ(ProgrammIni.StringValue(QStringLiteral("Geldspiel1"), QStringLiteral("Toto")),
              QStringLiteral("1,50"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Menübefehle, options_kommunikation_opens_the_communication_settings_which_store_on_ok)
{
    ProgrammIni.File(Programmordner::Datei(QStringLiteral("Brevolux.ini")));
    PseudoComPorts ports;
    // The dialog step below does not touch any port control; the "4" expected for PlovaCOM comes
    // from this attached port.
    ports.Anschließen(4);
    ASSERT_TRUE(AktivZeigen(&fenster));
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmKommunikation"), [](QWidget* dialog) {
        auto* timeout = Steuerelement<QLineEdit>(dialog, QStringLiteral("TimeoutLimit"));
        // A QLineEdit selects its whole text when it gets the focus by Tab, so the typed 45
        // replaces the old value instead of being added to it.
        timeout->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(timeout, "45");
        QTest::keyClick(timeout, Qt::Key_Return);
    });

    // Alt+O opens "&Optionen", K chooses "&Kommunikation".
    QTest::keyClick(&fenster, Qt::Key_O, Qt::AltModifier);
    // The next line sends a key to the popup and would pass a null pointer if the menu were not
    // open yet.
    ASSERT_TRUE(AbwartenBis([] { return QApplication::activePopupWidget() != nullptr; }, true));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_K);

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM")),
              QStringLiteral("4"));
    EXPECT_EQ(
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaTimeout")),
        QStringLiteral("45"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Menübefehle, the_result_viewer_entries_say_so_when_nothing_was_computed)
{
    struct Fall
    {
        // A pointer to member lets the table name the menu entries without a window; it is applied
        // to `fenster` in the loop.
        QAction* FRMMAIN::*eintrag;
        const char* meldung;
    };
    const Fall fälle[] = {
        {&FRMMAIN::mnuVorschau, "Es wurde noch keine Rangliste berechnet!"},
        {&FRMMAIN::mnuZL, "Es wurden noch keine Züchterzusammenfassung erstellt!"},
        {&FRMMAIN::mnuZZ, "Es wurden noch keine Züchterzettel erstellt!"},
    };
    Dialogfuehrer führer; // no window may open
    for (const Fall& fall : fälle)
        (fenster.*fall.eintrag)->trigger();

    // Comparing whole lists checks number and order too: three triggers, three texts, nothing in
    // between.
    QStringList erwartet;
    for (const Fall& fall : fälle)
        erwartet << QString::fromUtf8(fall.meldung);
    EXPECT_EQ(dialoge->texte(), erwartet);
}

} // namespace
