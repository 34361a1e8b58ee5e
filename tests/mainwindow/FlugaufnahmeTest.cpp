/*
 * Drives the adding of fanciers and pigeons to a race through the real main window, from the
 * command to the rows in the database. The fixture sets the race and fancier globals, shows the
 * view, queues a scripted step for the pick dialog and puts doubles in place of the data dialogs.
 * All of that has to stand before a test triggers the command, because the checks follow as soon
 * as the command returns. The window's tag carries data between window and dialogs: "Neu" on the
 * way in, an ID or an empty string on the way out.
 */
#include "Flugaufnahme.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Datendialoge.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Listeninhalt.h"
#include "Testverein.h"
#include "Testzeile.h"
#include "frmSuchen.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Blanks that fill fixed columns. In a pick line the digits and the filler add up to 20: five
// digits with fünfzehn, ten digits with zehn.
const QString fünf(5, QLatin1Char(' '));
const QString zehn(10, QLatin1Char(' '));
const QString fünfzehn(15, QLatin1Char(' '));

class Aufnahme : public Fenstertest
{
protected:
    // The race's fanciers (view "FZ") or a fancier's pigeons in it (view "FT").
    void Anzeigen(const QString& ansicht, int flug, qint32 züchter = 0)
    {
        // Both globals are set before the view is switched, so the view is loaded for this race
        // and fancier. A züchter of 0 is what the "FZ" tests leave here.
        AktFlugnummer = static_cast<quint8>(flug);
        AktZüchterID = züchter;
        Ansicht(ansicht);
    }

    // The next pick dialog gets this step.
    void Auswahl(const std::function<void(frmSuchen&)>& schritt)
    {
        // The step is captured by value because it runs later, when the dialog appears. The cast
        // is unchecked and relies on the form name given here. Several calls queue up and are used
        // in order, one per dialog.
        führer.Erwarten(QStringLiteral("frmSuchen"),
                        [schritt](QWidget* w) { schritt(*static_cast<frmSuchen*>(w)); });
    }

    // A flight-data dialog double: records the tag and the main list's current row it found,
    // and leaves `ergebnis` in the tag.
    std::function<void()> Flugdatendialog(const QString& ergebnis)
    {
        // The window and its current row are read when the dialog is called, not when the double
        // is built. The tag is recorded before it is overwritten, and a list without a current row
        // leaves nothing after the bar.
        return [this, ergebnis] {
            const QListWidgetItem* zeile = fenster->Liste->currentItem();
            gefunden << fenster->Tag() + QLatin1Char('|') + (zeile ? zeile->text() : QString());
            fenster->TagSetzen(ergebnis);
        };
    }

    Dialogfuehrer führer;
    // One entry per opened flight-data dialog, so an empty list proves that the command ended
    // before it got there.
    QStringList gefunden;
};

// Compared as a whole with the message shown, so every letter and line break counts.
const QString voll = QStringLiteral(
    "Es können keine Tauben mehr erfasst werden!\nDie Anzahl erfaßten Tauben ist gleich der "
    "Anzahl gesetzten Tauben.\nSetzen Sie eventuell die Anzahl der gesetzten Tauben höher.");

// Fanciers.

TEST(Flugaufnahmezeilen, a_fanciers_name_starts_in_column_21_own_or_foreign)
{
    // An own fancier has no foreign club fields: club 5 gives "05" and number 21 gives "021", five
    // digits that are followed by 15 blanks.
    EXPECT_EQ(Flugaufnahme::Züchterzeile(Testzeile{{"VNr", 5},
                                                   {"KV", QVariant()},
                                                   {"RV", QVariant()},
                                                   {"FremdVerein", QVariant()},
                                                   {"ZNr", 21},
                                                   {"Name", "Weber, Hans"}}),
              QStringLiteral("05021") + fünfzehn + QStringLiteral("Weber, Hans"));
    // For a foreign fancier the number is built from KV 12, RV 4, FremdVerein 3 and ZNr 7 as
    // "012", "04", "03" and "007"; the VNr of 100 does not appear in it. A null name leaves the
    // filler at the end of the line.
    EXPECT_EQ(Flugaufnahme::Züchterzeile(Testzeile{{"VNr", 100},
                                                   {"KV", 12},
                                                   {"RV", 4},
                                                   {"FremdVerein", 3},
                                                   {"ZNr", 7},
                                                   {"Name", QVariant()}}),
              QStringLiteral("0120403007") + zehn);
}

// The row is written and the list reloaded before the flight-data dialog opens, and a cancelled
// dialog does not take the row back.
TEST_F(Aufnahme, a_picked_fancier_joins_the_race_and_the_reload_selects_him)
{
    Datendialog.frmFZ = Flugdatendialog(QString()); // cancelled without removing him
    Anzeigen(QStringLiteral("FZ"), 1);
    QStringList angeboten;
    Auswahl([&](frmSuchen& d) {
        // Read before anything is typed, since the search text narrows the list.
        angeboten = Zeilen(d.Liste);
        QTest::keyClicks(d.SuchText, "schm");
        d.cmdOK->click();
    });

    fenster->Cmd[0]->click();

    // The whole master data is offered, including Müller, who is already in race 1; that case is
    // caught after the pick.
    EXPECT_EQ(angeboten, QStringList({QStringLiteral("03004") + fünfzehn + "Schmidt",
                                      QStringLiteral("03012") + fünfzehn + "Müller, Hans",
                                      QStringLiteral("07001") + fünfzehn + "Weber",
                                      QStringLiteral("0123407008") + zehn + "Janssen"}));
    // The new fancier is already the current row when the dialog starts, which shows that the
    // reload came first.
    EXPECT_EQ(gefunden, QStringList{QStringLiteral("Neu|03 004") + fünf + "Schmidt"});
    EXPECT_EQ(Anzahl(*Datenbank, "Züchterflugdaten", "Flugnummer=1 AND ZüchterID=?", {schmidt}), 1);
    EXPECT_EQ(AktuellerSchlüssel(), schmidt);
    EXPECT_EQ(fenster->Liste->count(), 4);
}

TEST_F(Aufnahme, a_foreign_fancier_shows_grouped_while_his_flight_data_are_entered)
{
    Datendialog.frmFZ = [this] {
        // Records the tag and row like the plain double, then replaces the empty tag with his ID,
        // as a saved dialog would leave it.
        Flugdatendialog(QString())();
        fenster->TagSetzen(QString::number(janssen)); // saved
    };
    Anzeigen(QStringLiteral("FZ"), 2);
    Auswahl([](frmSuchen& d) {
        QTest::keyClicks(d.SuchText, "janss");
        // Return in the search field takes the pick just as the OK button does elsewhere.
        QTest::keyClick(d.SuchText, Qt::Key_Return);
    });

    QTest::keyClick(fenster->Liste, Qt::Key_Insert); // the new-record command of the view

    // The main list sets the parts of the number apart with blanks, while the pick dialog shows
    // the same number as "0123407008".
    EXPECT_EQ(gefunden, QStringList{QStringLiteral("Neu|012 34 07 008") + fünf + "Janssen"});
    EXPECT_EQ(AktuellerSchlüssel(), janssen);
    EXPECT_EQ(fenster->Liste->count(), 1);
}

TEST_F(Aufnahme, a_fancier_already_in_the_race_or_a_cancelled_pick_changes_nothing)
{
    Datendialog.frmFZ = Flugdatendialog(QString());
    Anzeigen(QStringLiteral("FZ"), 1);
    // Two steps are queued: the keypad plus uses the first, the button the second.
    Auswahl([](frmSuchen& d) {
        // Lower case on purpose: the search has to find "Müller, Hans" all the same.
        d.SuchText->setText(QStringLiteral("müller"));
        d.cmdOK->click();
    });
    Auswahl([](frmSuchen& d) { d.cmdAbbrechen->click(); });

    QTest::keyClick(fenster->Liste, Qt::Key_Plus, Qt::KeypadModifier);
    fenster->Cmd[0]->click();

    // Exactly one message for two picks, so the cancelled one says nothing.
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Züchter ist bereits in Flugdaten vorhanden !!!")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(Anzahl(*Datenbank, "Züchterflugdaten", "Flugnummer=1"), 3);
    EXPECT_TRUE(gefunden.isEmpty());
    // Anzeigen had put 0 here; after a pick that added nobody the global reads -1.
    EXPECT_EQ(AktZüchterID, -1);
    EXPECT_EQ(fenster->Liste->count(), 3);
}

TEST_F(Aufnahme, without_its_flight_data_dialog_a_fancier_is_still_added)
{
    // An empty function means that there is no such dialog. The command has to stay enabled and
    // must not call it.
    Datendialog.frmFZ = {};
    Anzeigen(QStringLiteral("FZ"), 1);
    EXPECT_TRUE(fenster->Cmd[0]->isEnabled());
    Auswahl([](frmSuchen& d) {
        QTest::keyClicks(d.SuchText, "03004");
        d.cmdOK->click();
    });

    fenster->Neu();

    EXPECT_EQ(AktuellerSchlüssel(), schmidt);
    EXPECT_EQ(fenster->Liste->count(), 4);
}

TEST_F(Aufnahme, with_an_empty_master_data_no_pick_opens)
{
    // With no fancier left, the command has to stop at its message; no step is queued for a pick
    // dialog.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Züchter"));
    Anzeigen(QStringLiteral("FZ"), 1);

    fenster->Cmd[0]->click();

    EXPECT_EQ(dialoge->texte(), QStringList{QStringLiteral(
                                    "Auswahl ist nicht möglich, da der Züchterstamm leer ist!")});
}

// Pigeons.

TEST_F(Aufnahme, the_pigeons_set_limit_the_pigeons_added)
{
    // Müller has three pigeons in race 1; an unwritten number does not stop the command.
    const QList<QPair<QVariant, bool>> fälle{{3, false}, {0, false}, {4, true}, {QVariant(), true}};
    // Against Müller's three pigeons, 3 and 0 are reached or passed and give the message, while 4
    // leaves room for one more. A step is queued only where a pick is expected.
    for (const auto& [gesetzt, pick] : fälle) {
        SCOPED_TRACE(gesetzt.toString().toStdString());
        Datenbank->Ausführen(QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=? "
                                            "WHERE Flugnummer=1 AND ZüchterID=?"),
                             {gesetzt, müller});
        Anzeigen(QStringLiteral("FT"), 1, müller);
        dialoge->meldungen.clear();
        if (pick)
            Auswahl([](frmSuchen& d) { d.cmdAbbrechen->click(); });

        fenster->Cmd[0]->click();

        EXPECT_EQ(dialoge->texte(), pick ? QStringList() : QStringList{voll});
        // No step left over means that the pick did open in this round. The list of seen forms
        // after the loop shows that the two full rounds opened none.
        EXPECT_EQ(führer.offeneSchritte(), 0);
    }
    EXPECT_EQ(führer.gesehen, QStringList({"frmSuchen", "frmSuchen"}));
}

TEST_F(Aufnahme, the_race_type_decides_which_pigeons_are_offered)
{
    const QList<QPair<int, QList<qint32>>> fälle{
        {1, {taubeD45, taubeD123, taubeNL}}, // main race: all, by country and number
        {2, {taubeD123, taubeNL}},           // autumn race: no young birds
        {3, {taubeD45}},                     // young-bird race: only this year's
    };
    for (const auto& [flug, erwartet] : fälle) {
        SCOPED_TRACE(flug);
        // Müller is already in race 1, so there only his limit is raised; the other races have to
        // get him first. Ten leaves enough room that the limit does not stop the pick.
        if (flug != 1)
            Testverband(*Datenbank).ZüchterImFlug(flug, müller, 10);
        else
            Datenbank->Ausführen(
                QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=10 WHERE ZüchterID=?"),
                {müller});
        Anzeigen(QStringLiteral("FT"), flug, müller);
        QList<qint32> angeboten;
        Auswahl([&](frmSuchen& d) {
            QTest::keyClick(d.SuchText, Qt::Key_Asterisk, Qt::KeypadModifier);
            angeboten = IDs(d.Liste);
            d.cmdAbbrechen->click();
        });

        QTest::keyClick(fenster->Liste, Qt::Key_Insert);

        // Compares order as well as content.
        EXPECT_EQ(angeboten, erwartet);
    }
}

TEST_F(Aufnahme, a_picked_young_bird_joins_a_young_bird_race)
{
    Testverband(*Datenbank).ZüchterImFlug(3, müller, 5);
    Datendialog.frmFT = Flugdatendialog(QString()); // cancelled: the row stays
    Anzeigen(QStringLiteral("FT"), 3, müller);
    // Starts at -1 so that the 0 expected below can come only from the step having run.
    int alteTaube = -1;
    Auswahl([&](frmSuchen& d) {
        QTest::keyClicks(d.SuchText, "123"); // of 2021: not found in this race
        alteTaube = d.Liste->count();
        // OK on an empty list leaves the dialog open; the step relies on this when it goes on
        // typing.
        d.cmdOK->click(); // nothing to pick
        d.SuchText->clear();
        QTest::keyClicks(d.SuchText, "45");
        d.cmdOK->click();
    });

    QTest::keyClick(fenster->Liste, Qt::Key_Plus, Qt::KeypadModifier);

    EXPECT_EQ(alteTaube, 0);
    EXPECT_EQ(gefunden,
              QStringList{QStringLiteral("Neu|D   6013   26        45       0000000000")});
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten", "Flugnummer=3 AND ZüchterID=? AND TaubenID=?",
                     {müller, taubeD45}),
              1);
    EXPECT_EQ(AktuellerSchlüssel(), taubeD45);
    EXPECT_EQ(fenster->Liste->count(), 1);
}

TEST_F(Aufnahme, a_pigeon_in_the_race_under_another_fancier_is_refused)
{
    // The pigeon belongs to Müller but is entered in race 1 under Weber. The check therefore has
    // to look at the race as a whole, not just at Müller's rows.
    const qint32 taube = Testverband(*Datenbank).Taube(müller, QStringLiteral("D"), 24, 6013, 99);
    Testverband(*Datenbank).TaubeImFlug(1, weber, taube);
    Datenbank->Ausführen(
        QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=10 WHERE ZüchterID=?"), {müller});
    Datendialog.frmFT = Flugdatendialog(QString());
    Anzeigen(QStringLiteral("FT"), 1, müller);
    Auswahl([](frmSuchen& d) {
        QTest::keyClicks(d.SuchText, "99");
        d.cmdOK->click();
    });

    fenster->Cmd[0]->click();

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Taube ist bereits für diesen Flug erfasst worden!!!")});
    // The five include the row entered above for Weber; the refused pick adds none.
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten", "Flugnummer=1"), 5);
    EXPECT_TRUE(gefunden.isEmpty());
}

TEST_F(Aufnahme, a_fancier_without_pigeons_is_offered_a_new_one_first)
{
    Testverband(*Datenbank).ZüchterImFlug(1, schmidt, 5);
    Datendialog.frmFT = Flugdatendialog(QString());
    QStringList taubendialog;
    QString neueTaube; // what the pigeon dialog leaves: "" cancelled, else the saved ID
    // neueTaube is switch and result in one: empty on entry plays a cancel, any other text makes
    // the double create a pigeon and replaces the text with its ID.
    Datendialog.frmTaube = [&] {
        taubendialog << fenster->Tag();
        if (!neueTaube.isEmpty())
            neueTaube = QString::number(
                Testverband(*Datenbank).Taube(schmidt, QStringLiteral("D"), 26, 6013, 77));
        fenster->TagSetzen(neueTaube);
    };
    Anzeigen(QStringLiteral("FT"), 1, schmidt);
    const QString frage =
        QStringLiteral("Auswahl ist nicht möglich, da der Taubenstamm leer ist!\nWollen Sie eine "
                       "neue Taube in Taubenstamm hinzufügen?");

    // Three rounds follow: the question declined, accepted with the pigeon dialog cancelled, and
    // accepted with a pigeon saved. Just the last one leads to a pick.
    dialoge->Antworten({vbNo});
    fenster->Cmd[0]->click();
    dialoge->Antworten({vbYes});
    fenster->Cmd[0]->click(); // the new pigeon is cancelled: no pick
    EXPECT_EQ(führer.gesehen, QStringList());

    neueTaube = QStringLiteral("neu");
    dialoge->Antworten({vbYes});
    Auswahl([](frmSuchen& d) {
        QTest::keyClicks(d.SuchText, "77");
        d.cmdOK->click();
    });
    fenster->Cmd[0]->click();

    EXPECT_EQ(dialoge->texte(), QStringList({frage, frage, frage}));
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbExclamation);
    // Two calls for three questions, as "No" does not open the pigeon dialog.
    EXPECT_EQ(taubendialog, QStringList({"Neu", "Neu"}));
    EXPECT_EQ(AktuellerSchlüssel(), neueTaube.toInt());
}

TEST_F(Aufnahme, the_picks_new_button_opens_the_pigeon_dialog_of_the_fancier)
{
    Datenbank->Ausführen(
        QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=10 WHERE ZüchterID=?"), {müller});
    Datendialog.frmFT = Flugdatendialog(QString());
    qint32 neueTaube = 0;
    Datendialog.frmTaube = [&] {
        neueTaube = Testverband(*Datenbank).Taube(müller, QStringLiteral("D"), 26, 6013, 500);
        fenster->TagSetzen(QString::number(neueTaube));
    };
    Anzeigen(QStringLiteral("FT"), 1, müller);
    Auswahl([](frmSuchen& d) {
        // Insert opens the pigeon dialog from within the pick. The new number 500 can be found
        // straight afterwards only if the pick has reloaded its list.
        QTest::keyClick(d.SuchText, Qt::Key_Insert);
        QTest::keyClicks(d.SuchText, "500");
        d.cmdOK->click();
    });

    fenster->Cmd[0]->click();

    EXPECT_EQ(AktuellerSchlüssel(), neueTaube);
    EXPECT_EQ(fenster->Liste->count(), 4);
}

// The pigeon search of the pigeon view.

TEST_F(Aufnahme, the_pigeon_search_marks_the_picked_pigeon)
{
    fenster->mnuVZ->trigger();
    Wählen(QStringLiteral("03 012"));
    fenster->mnuTauben->trigger();
    // Rows are looked up by ID, so the test does not depend on how the view sorts.
    const int d45 = static_cast<int>(IDs(fenster->Liste).indexOf(taubeD45));
    const int d123 = static_cast<int>(IDs(fenster->Liste).indexOf(taubeD123));
    // Makes this row current and the only marked one, the starting point for both searches.
    fenster->Liste->setCurrentRow(d45, QItemSelectionModel::ClearAndSelect);

    Auswahl([](frmSuchen& d) { d.cmdAbbrechen->click(); });
    QTest::keyClick(fenster->Liste, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(AktuellerSchlüssel(), taubeD45); // cancelled: nothing moved

    Auswahl([](frmSuchen& d) {
        QTest::keyClicks(d.SuchText, "123");
        d.cmdOK->click();
    });
    fenster->Cmd[3]->click();

    EXPECT_EQ(AktuellerSchlüssel(), taubeD123);
    EXPECT_FALSE(fenster->Liste->item(d45)->isSelected()); // the one mark moved
    EXPECT_TRUE(fenster->Liste->item(d123)->isSelected());
    EXPECT_EQ(fenster->Tag(), QString());
    // The focus has to be back in the list so that the keyboard goes on working there.
    EXPECT_EQ(fenster->focusWidget(), fenster->Liste);
}

TEST_F(Aufnahme, the_pigeon_search_keeps_several_marks_and_follows_the_young_birds_option)
{
    fenster->mnuVZ->trigger();
    Wählen(QStringLiteral("03 012"));
    fenster->mnuTauben->trigger();
    fenster->Liste->selectAll();
    // Leaves the last row as the one unmarked row. The count below grows by one only because the
    // pigeon picked is that row.
    fenster->Liste->item(fenster->Liste->count() - 1)->setSelected(false);
    const int markiert = static_cast<int>(fenster->Liste->selectedItems().size());

    Auswahl([](frmSuchen& d) {
        QTest::keyClicks(d.SuchText, "4567"); // the last four digits of 1234567
        d.cmdOK->click();
    });
    fenster->Cmd[3]->click();
    EXPECT_EQ(AktuellerSchlüssel(), taubeNL);
    EXPECT_EQ(fenster->Liste->selectedItems().size(), markiert + 1);

    // With the option on, the search is limited to young birds, so a number found before now
    // yields nothing.
    fenster->mnuJungtauben->trigger();
    QList<qint32> gefundenJung;
    Auswahl([&](frmSuchen& d) {
        QTest::keyClicks(d.SuchText, "123");
        gefundenJung = IDs(d.Liste);
        d.cmdAbbrechen->click();
    });
    fenster->Cmd[3]->click();
    EXPECT_TRUE(gefundenJung.isEmpty()); // 123 is of 2021
}

} // namespace
