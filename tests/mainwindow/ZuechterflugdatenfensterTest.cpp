/*
 * Drives the flight-data dialog through the main window's own controls and then compares the
 * database, the main list and the message boxes. Tests start on race 1 in view "FZ". The dialogs
 * open and close within the click or key press that calls them, so a test first queues its dialog
 * steps and its answers to message boxes, then triggers the command, and afterwards checks that no
 * step is left over.
 */
#include "Abwarten.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Datumzeitfeld.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Testverband.h"
#include "Testverein.h"
#include "frmFT.h"
#include "frmFZ.h"
#include "frmSuchen.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// The fancier flight-data dialog as the main window opens it, in the race's fancier view.

namespace {

// Asked when an added fancier's dialog is cancelled or closed. The tests compare the whole text,
// so a change to its wording or line break has to be made here too.
const QString entfernen =
    QStringLiteral("Sie haben noch keine Daten für einen neuen Züchter eingegeben!\n"
                   "Möchten Sie, daß der Züchter jetzt aus den Flugdaten gelöscht wird?");

class Zuechterflugdatenfenster : public Fenstertest
{
protected:
    // The "RV" row and the race number are in place before Ansicht switches the view, so the view
    // is entered with both set.
    void SetUp() override
    {
        Fenstertest::SetUp();
        Testverband(*Datenbank).Einfügen(QStringLiteral("RV"), {{"Uhrenkontrolle", 30}});
        AktFlugnummer = 1;
        Ansicht(QStringLiteral("FZ"));
    }

    // Schmidt picked in the pick dialog, then `schritt` on the flight-data dialog.
    void SchmidtHinzufügen(const std::function<void(frmFZ&)>& schritt)
    {
        // Steps are queued in the order in which the dialogs open: the pick first, the flight data
        // second. The number is typed without the space that the list row shows ("03 004").
        führer.Erwarten(QStringLiteral("frmSuchen"), [](QWidget* w) {
            auto* suchen = static_cast<frmSuchen*>(w);
            QTest::keyClicks(suchen->SuchText, "03004");
            suchen->cmdOK->click();
        });
        führer.Erwarten(QStringLiteral("frmFZ"),
                        [schritt](QWidget* w) { schritt(*static_cast<frmFZ*>(w)); });
        // Both dialogs have run when the click returns. A step still open would mean that one of
        // them never appeared.
        fenster->Cmd[0]->click();
        EXPECT_EQ(führer.offeneSchritte(), 0);
    }

    // One clock set on the race day, 3 May.
    static void Uhr(frmFZ& d)
    {
        // Only day and month are typed; the first test finds them stored with the year 2026. The
        // last box takes a time without a date.
        d.Uhrnummer[0]->setText(QStringLiteral("1"));
        d.GestelltD[0]->setText(QStringLiteral("03.05"));
        d.GestelltZ[0]->setText(QStringLiteral("06:00:00"));
        d.KontrolleD[0]->setText(QStringLiteral("03.05"));
        d.KontrolleZ[0]->setText(QStringLiteral("20:00:00"));
        d.Kontrollschlag[0]->setText(QStringLiteral("20:00:05"));
    }

    // Gives null both for a fancier taken out of the race and for one kept without a number, so
    // the tests look at the list's row count as well to tell the two apart.
    QVariant Gesetzt(qint32 züchter)
    {
        return Datenbank->Einzelwert(QStringLiteral("SELECT TGesetzt FROM Züchterflugdaten "
                                                    "WHERE Flugnummer=1 AND ZüchterID=?"),
                                     {züchter});
    }

    // Shared by SchmidtHinzufügen and the tests that queue further dialogs, so one count of open
    // steps covers them all.
    Dialogfuehrer führer;
};

} // namespace

TEST_F(Zuechterflugdatenfenster, an_added_fancier_gets_his_flight_data_and_his_line_selected)
{
    SchmidtHinzufügen([](frmFZ& d) {
        // The box shows 0 for a new fancier although the column is still null, as the test that
        // closes the dialog without saving finds.
        EXPECT_EQ(d.TGesetzt->text(), QStringLiteral("0"));
        d.TGesetzt->setText(QStringLiteral("4"));
        Uhr(d);
        d.Geldfeld(1, 0)->setText(QStringLiteral("10"));
        d.cmdok->click();
    });

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    EXPECT_EQ(Gesetzt(schmidt).toInt(), 4);
    // Appending '' makes the date columns plain text, so the stored form itself is compared. The
    // clock's stroke, typed as a time only, lies on the zero date 1899-12-30.
    EXPECT_EQ(Zeilen(*Datenbank,
                     QStringLiteral("SELECT Uhrnummer,Gestellt||'',Kontrolle||'',"
                                    "Kontrollschlag||'' FROM Uhren WHERE ZüchterID=?"),
                     {schmidt}),
              QStringList{"1|2026-05-03 06:00:00|2026-05-03 20:00:00|1899-12-30 20:00:05"});
    EXPECT_EQ(Datenbank
                  ->Einzelwert(QStringLiteral("SELECT K1 FROM Geldsätze WHERE ZüchterID=? AND "
                                              "Flugnummer=1 AND SpielNr=1"),
                               {schmidt})
                  .toInt(),
              10);
    // Three fanciers were in the race before; the added one is the fourth, and his row ends with
    // the 4 pigeons entered.
    EXPECT_EQ(fenster->Liste->count(), 4);
    EXPECT_EQ(AktuelleZeile(), QStringLiteral("03 004    Schmidt                  4"));
}

TEST_F(Zuechterflugdatenfenster, cancelling_an_added_fancier_takes_him_out_of_the_race_on_yes)
{
    // The answers are used in order: No for the first cancel, Yes for the second.
    dialoge->Antworten({vbNo, vbYes});
    SchmidtHinzufügen([](frmFZ& d) {
        d.cmdabbrechen->click(); // No: the dialog stays
        EXPECT_TRUE(d.isVisible());
        d.cmdabbrechen->click();
    });

    EXPECT_EQ(dialoge->texte(), QStringList({entfernen, entfernen}));
    EXPECT_TRUE(Gesetzt(schmidt).isNull());
    EXPECT_EQ(fenster->Liste->count(), 3);
}

TEST_F(Zuechterflugdatenfenster, closing_an_added_fanciers_dialog_with_no_keeps_him_in_the_race)
{
    dialoge->Antworten({vbNo});
    // After close(), No keeps him in the race and the dialog still goes. After the cancel button,
    // No leaves the dialog open.
    SchmidtHinzufügen([](frmFZ& d) { d.close(); });

    EXPECT_EQ(dialoge->texte(), QStringList{entfernen});
    EXPECT_TRUE(Gesetzt(schmidt).isNull()); // his pigeons set were never given
    EXPECT_EQ(fenster->Liste->count(), 4);
    EXPECT_EQ(fenster->Tag(), QStringLiteral("Neu"));
}

TEST_F(Zuechterflugdatenfenster, a_fancier_kept_without_his_flight_data_can_be_given_pigeons)
{
    // The last argument, 9, is what the pigeon pick below is searched by.
    const qint32 taube = Testverband(*Datenbank).Taube(schmidt, QStringLiteral("D"), 26, 6013, 9);
    dialoge->Antworten({vbNo});
    SchmidtHinzufügen([](frmFZ& d) { d.close(); });
    // His pigeons in the race, through the race schedule as the clerk gets there.
    fenster->mnuReiseplan->trigger();
    Wählen(QStringLiteral("1 "));
    fenster->mnuFZ->trigger();
    Wählen(QStringLiteral("03 004"));
    // Keys reach only an active window, so the test stops here if it can't be activated.
    ASSERT_TRUE(AktivZeigen(fenster.get())); // back from the dialog
    Taste(Qt::Key_F12);
    führer.Erwarten(QStringLiteral("frmSuchen"), [](QWidget* w) {
        auto* suchen = static_cast<frmSuchen*>(w);
        QTest::keyClicks(suchen->SuchText, "9");
        suchen->cmdOK->click();
    });
    // Cancelling here doesn't take the pigeon out again: its flight-data row is found below all
    // the same.
    führer.Erwarten(QStringLiteral("frmFT"),
                    [](QWidget* w) { static_cast<frmFT*>(w)->cmdAbbrechen->click(); });

    fenster->Cmd[0]->click();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(dialoge->texte(), QStringList{entfernen});
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten", "Flugnummer=1 AND ZüchterID=? AND TaubenID=?",
                     {schmidt, taube}),
              1);
}

TEST_F(Zuechterflugdatenfenster,
       edit_opens_the_current_rows_fancier_and_the_reload_shows_the_change)
{
    // Stored before the dialog opens, so that it has a clock to load. The stroke carries the zero
    // date, and the box shows only its time, 21:00:20.
    Testverband(*Datenbank)
        .Einfügen(QStringLiteral("Uhren"),
                  {{"Flugnummer", 1},
                   {"ZüchterID", weber},
                   {"Uhrnummer", 3},
                   {"Gestellt", QDateTime(QDate(2026, 5, 3), QTime(5, 0))},
                   {"Kontrolle", QDateTime(QDate(2026, 5, 3), QTime(21, 0))},
                   {"Kontrollschlag", QDateTime(QDate(1899, 12, 30), QTime(21, 0, 20))}});
    Wählen(QStringLiteral("07 001"));
    führer.Erwarten(QStringLiteral("frmFZ"), [](QWidget* w) {
        auto* d = static_cast<frmFZ*>(w);
        EXPECT_EQ(d->Überschrift->text(), QStringLiteral("07 001    Weber"));
        EXPECT_EQ(d->TGesetzt->text(), QStringLiteral("1"));
        EXPECT_EQ(d->Uhrnummer[0]->text(), QStringLiteral("3"));
        EXPECT_EQ(d->Kontrollschlag[0]->text(), QStringLiteral("21:00:20"));
        d->TGesetzt->setText(QStringLiteral("6"));
        d->cmdok->click();
    });

    // Return on the list row opens the dialog directly, with no pick dialog before it.
    Taste(Qt::Key_Return);

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    EXPECT_EQ(Gesetzt(weber).toInt(), 6);
    // The row is still the current one after the reload, and its last column has gone from 1 to 6.
    EXPECT_EQ(AktuelleZeile(), QStringLiteral("07 001    Weber                    6"));
}
