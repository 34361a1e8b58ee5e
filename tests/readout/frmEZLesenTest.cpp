/*
 * Drives the frmEZLesen window through its load, closing, keyboard, colours, layout and in-window
 * questions, against a database and settings prepared for the purpose. The fixture owns one
 * window; a test first writes its rows and settings, because the load reads them, then calls
 * Laden() and checks widgets, tables and flags. One window object serves several loads within a
 * test, so leftovers of an earlier load are part of what is checked. A question asked in the
 * window's frame holds its caller until it is answered, so the answer is queued with a zero timer
 * before the call. The global EZLesenAktiv and the recorded message boxes in dialoge are shared
 * state and are reset between uses.
 */
#include "frmEZLesen.h"
#include "Bediengeraetlesen.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Echtzeitlayout.h"
#include "Farbschema.h"
#include "Fehleranzeige.h"
#include "Geheimzahlbericht.h"
#include "Globale.h"
#include "Infofrage.h"
#include "Lesetestumgebung.h"
#include "MsgBox.h"
#include "Plovaverbindung.h"
#include "Portzuordnung.h"
#include "Protokollmitschnitt.h"
#include "Terminalblock.h"
#include "Testdrucker.h"
#include "Verbindungsaufbau.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>

namespace {

// The window is a member, so it is constructed before SetUp() runs and destroyed after TearDown().
// Nothing in a test may count on the window's constructor having seen the environment that SetUp()
// prepares.
class Echtzeitfenster : public Lesetestumgebung
{
protected:
    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        // A global outlives the fixture. It is cleared here and in TearDown(), so a test that ends
        // with an open window, or stops at a failed ASSERT, can't hand the flag to the next one.
        EZLesenAktiv = false;
    }
    void TearDown() override
    {
        // Hidden while the database and the settings of the base class still stand, since the base
        // TearDown() comes last.
        fenster.hide();
        EZLesenAktiv = false;
        Lesetestumgebung::TearDown();
    }

    // Loads the window and, unless the load unloaded it, shows it as the reading command does,
    // as after its first activation: these tests look at the window without its session.
    bool Laden()
    {
        // The result is false when the load unloaded the window, as after Cancel at the pending
        // question. An exception from the load passes straight through to the test.
        const bool geladen = fenster.Form_Load();
        if (geladen) {
            // Must be set before show(): the activation comes with the showing, and by then the
            // window has to count as already activated.
            fenster.Aktiviert = true;
            fenster.show();
            // An EXPECT, not an ASSERT, because an ASSERT needs a function returning void. Waiting
            // here matters for the callers, which check visibility, focus and geometry right after
            // the call.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        }
        return geladen;
    }

    // One object for the whole test: controls, colours and FortsetzenAntwort survive from one
    // Laden() to the next.
    frmEZLesen fenster;
};

} // namespace

// Runs through no staging, unit rows, terminal rows and both. The answer decides what is left: Yes
// keeps the staged row, No empties the staging, Cancel keeps both rows but the load reports false
// and the window stays closed.
TEST_F(Echtzeitfenster, the_pending_question_comes_for_either_staging_and_its_answer_is_kept)
{
    struct Fall
    {
        const char* name;
        bool plova;
        bool tauris;
        // Also steers the case: with 0 no answer is queued and no message box may appear,
        // otherwise exactly one must. This works because the vb answers are not 0.
        int antwort; // 0: no question
        bool geladen;
        // Rows left after the load, not rows staged. In "terminal data only, No resets" one
        // terminal row goes in and 0 are expected.
        qint64 plovaZeilen;
        qint64 taurisZeilen;
    };
    const Fall fälle[] = {
        {"nothing staged", false, false, 0, true, 0, 0},
        {"unit data, Yes keeps", true, false, vbYes, true, 1, 0},
        {"terminal data only, No resets", false, true, vbNo, true, 0, 0},
        {"both, Cancel unloads", true, true, vbCancel, false, 1, 1},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Both tables start empty in each round. Otherwise the unit row kept by Yes in the second
        // case would still lie there in the third, which would then no longer be about terminal
        // data only.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM TaurisDaten"));
        Stagen(fall.plova, fall.tauris);
        // Taken before the load, as the load may overwrite it. In a case without a question the
        // old value must still be there afterwards.
        const int vorher = fenster.FortsetzenAntwort;
        // The record of message boxes grows over the loads; emptied here, its size counts this
        // load alone.
        dialoge->meldungen.clear();
        if (fall.antwort)
            dialoge->Antworten({fall.antwort});
        EXPECT_EQ(Laden(), fall.geladen);
        // The flag and the visibility go with the load's result: after Cancel all three are false.
        EXPECT_EQ(EZLesenAktiv, fall.geladen);
        EXPECT_EQ(fenster.isVisible(), fall.geladen);
        EXPECT_EQ(dialoge->texte().size(), fall.antwort ? 1 : 0);
        if (fall.antwort) {
            EXPECT_EQ(dialoge->texte().value(0),
                      QStringLiteral("Es sind noch Daten vom  vorhanden!\n\nJa     : Auslesen "
                                     "fortsetzten.\nNein : Daten zurücksetzen. Neuer Flug."));
            EXPECT_EQ(dialoge->meldungen.value(0).standardknopf(), vbDefaultButton2);
        }
        // Without a question the last answer stands.
        EXPECT_EQ(fenster.FortsetzenAntwort, fall.antwort ? fall.antwort : vorher);
        EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), fall.plovaZeilen);
        EXPECT_EQ(Anzahl(*Datenbank, "TaurisDaten"), fall.taurisZeilen);
        // Needed for the Cancel case: were the window still open from the round before,
        // isVisible() would say true although this load showed nothing.
        fenster.hide();
    }
}

// Checks the list's lines after the load and then what Zaehler_anzeigen() makes of them. The
// fancier Adler is not created here; he comes with the environment, so the list has three lines
// for two added fanciers.
TEST_F(Echtzeitfenster, the_load_lists_every_fancier_unread_and_the_counters_mark_the_race)
{
    verband->Verein(100, QStringLiteral("Fremde"));
    // The three extra fields reappear in his line: number 8 in club 100 with KV 12, RV 3 and
    // FremdVerein 45 is shown as "012 03 45 008", without the 100.
    const qint32 fremder = verband->Züchter(100, 8, QStringLiteral("Bussa"),
                                            {{"KV", 12}, {"RV", 3}, {"FremdVerein", 45}});
    const qint32 ort = verband->Ort(QStringLiteral("Hannover"), 5200000, 9700000);
    const QDateTime auflass(QDate(2024, 5, 18), QTime(7, 0, 0));
    verband->Flug(1, ort, auflass);
    verband->ZüchterImFlug(1, fremder);
    verband->TaubeImFlug(1, fremder, verband->Taube(fremder, "D", 24, 123, 1));
    // The second pigeon alone gets an arrival, one hour after the 7:00 release. Hence two pigeons
    // entered and one clocked in for the counters below.
    verband->TaubeImFlug(1, fremder, verband->Taube(fremder, "D", 24, 123, 2),
                         {{QStringLiteral("Ankunft"), auflass.addSecs(3600)}});
    // The first word has 24 characters, the blank is the 25th, so "West" is cut off and the line
    // ends in that blank.
    verband->Züchter(5, 123, QStringLiteral("Brieftaubenzüchterverein West"));
    // Set before the load and the counting, so that both refer to the race that was just created.
    AktFlugnummer = 1;
    ASSERT_TRUE(Laden());
    // One line each, ordered by club and number, the read marker last.
    const struct
    {
        const char* fall;
        QString zeile;
    } fälle[] = {
        {"a club of its own", " 05 007 " + QString("Adler").leftJustified(25)},
        {"a name cut to its 25 characters", QStringLiteral(" 05 123 Brieftaubenzüchterverein ")},
        {"club 100 with the fancier's own association and club",
         " 012 03 45 008 " + QString("Bussa").leftJustified(25)},
    };
    // Keeps the lines without their marker, so the later checks can put "--" or "Ja" behind the
    // same text.
    QStringList zeilen;
    // An ASSERT, because the loop reads items 0 to 2 and item() gives null for a row that does not
    // exist.
    ASSERT_EQ(fenster.Liste->count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(fälle[i].fall);
        // The names are padded to 25 characters before the marker. Club 100 comes last although
        // its line begins with " 012", which as text would sort before " 05": the order follows
        // the club number, not the line shown.
        EXPECT_EQ(fenster.Liste->item(i)->text(), fälle[i].zeile + "--");
        zeilen << fälle[i].zeile;
    }
    // After the load the total still stands at 0; the call of Zaehler_anzeigen() below brings it
    // to 1.
    EXPECT_EQ(fenster.GesamtZüchter->text(), QStringLiteral("0"));

    // Names the current fancier before the counting. Afterwards his line, row 2, is the selected
    // one.
    AktZüchterID = fremder;
    fenster.Zaehler_anzeigen();
    EXPECT_EQ(fenster.GesamtZüchter->text(), QStringLiteral("1"));
    EXPECT_EQ(fenster.TaubenGesetzt->text(), QStringLiteral("2"));
    EXPECT_EQ(fenster.TaubenKonstatiert->text(), QStringLiteral("1"));
    EXPECT_EQ(fenster.Liste->item(0)->text(), zeilen[0] + "--");
    // Only the fancier with an arrival in the race has changed to "Ja"; Adler in row 0 has no
    // pigeon in it and keeps "--".
    EXPECT_EQ(fenster.Liste->item(2)->text(), zeilen[2] + "Ja");
    EXPECT_EQ(fenster.Liste->currentRow(), 2);
    // A terminal just read is marked before its take-over.
    Stagen(false, true);
    fenster.Zaehler_anzeigen();
    // The staged terminal row is enough for the marker: Adler still has no pigeon in the race, yet
    // his line now reads "Ja".
    EXPECT_EQ(fenster.Liste->item(0)->text(), zeilen[0] + "Ja");
}

// Loads once without and once with club striking, then works the mode button. Of the two files in
// the folder, the load with club striking may remove A01.d00 but has to leave A01.txt alone.
TEST_F(Echtzeitfenster, the_load_with_club_striking_clears_the_transfer_files_and_shows_the_toggle)
{
    ASSERT_TRUE(QDir().mkpath(Datei(QStringLiteral("Clubabschlag"))));
    const QString übergabe = Datei(QStringLiteral("Clubabschlag/A01.d00"));
    const QString anderes = Datei(QStringLiteral("Clubabschlag/A01.txt"));
    // Opening for writing creates an empty file, which the destructor closes at the end of each
    // round. Existence is what counts later, not content.
    for (const QString& name : {übergabe, anderes}) {
        QFile datei(name);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    }
    // The order matters: the load without club striking must find the transfer file and leave it.
    // Run the other way round, the file would already be gone for that check.
    for (bool klub : {false, true}) {
        SCOPED_TRACE(klub ? "club striking" : "own link");
        // Written before Laden(), since the load takes the setting over into KlubabschlagEin and
        // the mode.
        Einstellen("Klubabschlag", QString::number(klub ? 1 : 0));
        ASSERT_TRUE(Laden());
        EXPECT_EQ(fenster.KlubabschlagEin, klub);
        EXPECT_EQ(fenster.cmdClubEsa->isVisible(), klub);
        EXPECT_EQ(fenster.Modus(), QString::fromLatin1(klub ? "Club" : "Esa"));
        EXPECT_EQ(QFile::exists(übergabe), !klub);
        EXPECT_TRUE(QFile::exists(anderes));
        // The starting mode set by the load does not count as a change; a click on the button
        // does.
        EXPECT_FALSE(fenster.ModusGewechselt);
        fenster.hide();
    }
    // Two clicks before the session's next turn: the marker back, the change still pending.
    QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
    // The last round left the mode at "Club", so the first click gives "Esa" and the second leads
    // back to "Club".
    EXPECT_EQ(fenster.Modus(), QStringLiteral("Esa"));
    EXPECT_TRUE(fenster.ModusGewechselt);
    QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
    EXPECT_EQ(fenster.Modus(), QStringLiteral("Club"));
    // Still true although the mode is the same as before the two clicks: the flag records that the
    // button was used, not that the mode differs.
    EXPECT_TRUE(fenster.ModusGewechselt);
    // While the session switches, a click changes nothing.
    fenster.ModusGewechselt = false;
    // The flag was cleared just before, so a click that got through would show twice, in the mode
    // and in the flag.
    fenster.UmschaltungLaeuft = true;
    QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
    EXPECT_EQ(fenster.Modus(), QStringLiteral("Club"));
    EXPECT_FALSE(fenster.ModusGewechselt);
}

// All three ways must end alike: Abbruch is set, the status line announces the disconnecting, and
// the window remains open with EZLesenAktiv still true. For close() this means that the close
// event is refused.
TEST_F(Echtzeitfenster, esc_the_close_box_and_the_button_ask_to_close_and_keep_the_window)
{
    // Three lambdas have three different types; std::function gives them one, so that they fit
    // into an array.
    const std::function<void()> wege[] = {
        [this] { QTest::keyClick(&fenster, Qt::Key_Escape); },
        [this] { fenster.close(); },
        [this] { QTest::mouseClick(fenster.cmdSchließen, Qt::LeftButton); },
    };
    for (const auto& weg : wege) {
        ASSERT_TRUE(Laden());
        // Flag and status line are reset after the load, so each way has to set them itself and
        // can't pass on what the previous one left.
        fenster.Abbruch = false;
        fenster.StatusBar->clear();
        weg();
        EXPECT_TRUE(fenster.Abbruch);
        EXPECT_EQ(fenster.StatusBar->text(),
                  QStringLiteral("Mögliche Verbindungen werden getrennt..."));
        EXPECT_TRUE(fenster.isVisible());
        EXPECT_TRUE(EZLesenAktiv);
        fenster.hide();
    }
    EXPECT_FALSE(fenster.chkTauris->isVisible());
    EXPECT_FALSE(fenster.chkTauris->isChecked());
    EXPECT_FALSE(fenster.lstProtokoll->isVisible());
}

// Arrow down leaves lstFlugdaten at its end for the first line of lstLetzten, arrow up leaves
// lstLetzten at its start for the last line of lstFlugdaten. Anywhere else the key moves inside
// its own list.
TEST_F(Echtzeitfenster, the_arrow_keys_run_from_one_live_list_into_the_other)
{
    struct Fall
    {
        const char* name;
        int oben;      // lines of lstFlugdaten
        int unten;     // lines of lstLetzten
        bool vonOben;  // arrow down from lstFlugdaten, else arrow up from lstLetzten
        int start;     // the row selected before the key
        bool wechselt; // the focus moves to the other list
        int ziel;      // the row selected after the key in the list with the focus
    };
    // Rows count from 0 and -1 means none. With 3 lines above and 2 below, down from row 2 lands
    // on row 0 below, and up from row 0 below lands on row 2 above. Entering an empty list moves
    // the focus all the same and leaves -1.
    const Fall fälle[] = {
        {"down on the last line", 3, 2, true, 2, true, 0},
        {"down inside the list", 3, 2, true, 0, false, 1},
        {"down in an empty list", 0, 2, true, -1, true, 0},
        {"down into an empty list", 1, 0, true, 0, true, -1},
        {"up on the first line", 3, 2, false, 0, true, 2},
        {"up inside the list", 3, 2, false, 1, false, 0},
        // The list's own key effect selects its first line.
        {"up without a selection", 3, 2, false, -1, false, 0},
        {"up into an empty list", 0, 1, false, 0, true, -1},
    };
    ASSERT_TRUE(Laden());
    fenster.activateWindow();
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        for (auto [liste, zeilen] : {std::pair{fenster.lstFlugdaten, fall.oben},
                                     std::pair{fenster.lstLetzten, fall.unten}}) {
            liste->clear();
            for (int i = 0; i < zeilen; ++i)
                liste->addItem(QString::number(i));
            // Both lists start without a current row, so a row found after the key was set by this
            // case and not by the one before.
            liste->setCurrentRow(-1);
        }
        // The key's direction fixes the pair: down starts in the upper list, up in the lower one.
        QListWidget* von = fall.vonOben ? fenster.lstFlugdaten : fenster.lstLetzten;
        QListWidget* nach = fall.vonOben ? fenster.lstLetzten : fenster.lstFlugdaten;
        von->setFocus();
        // After setFocus(), not before it: an item view that gets the focus without a current row
        // may make its first line current, which would spoil the cases that start at -1.
        von->setCurrentRow(fall.start);
        QTest::keyClick(von, fall.vonOben ? Qt::Key_Down : Qt::Key_Up);
        QListWidget* fokus = fall.wechselt ? nach : von;
        // Asks the window for its own focus widget. That answer holds even when the desktop has
        // not made the window the active one, unlike QApplication::focusWidget().
        EXPECT_EQ(fenster.focusWidget(), fokus);
        // The row is checked just in the list that has the focus now; the row left behind in the
        // other one is not compared.
        EXPECT_EQ(fokus->currentRow(), fall.ziel);
    }
}

// Two parts: loads with various settings, then the check box worked by hand. In the first the load
// may only read the setting, in the second each change must be written back.
TEST_F(Echtzeitfenster, the_tv_view_and_its_font_size_come_from_the_settings)
{
    struct Fall
    {
        const char* name;
        const char* tv; // null: no key
        // The size counts only together with the TV view: "20,5" gives 20.5 points with it and
        // 15.75 without. Blanks or an empty entry also end at 15.75.
        const char* schrift;
        bool dunkel;
        double punkte;
    };
    // The light openings follow a dark one: the window object keeps its controls.
    const Fall fälle[] = {
        {"tv view with a comma size", "1", "20,5", true, 20.5},
        {"tv view, size only blanks", "1", "  ", true, 15.75},
        {"no tv view, size set", "0", "20,5", false, 15.75},
        {"tv view again", "1", "", true, 15.75},
        {"no key", nullptr, "20,5", false, 15.75},
    };
    // With two arguments StringValue() reads, with a third it writes, as for the font size below.
    // This reader is used to see what the load and the check box left in the settings.
    const auto tvAnsicht = [] {
        return ProgrammIni.StringValue(QStringLiteral("Kommunikation"),
                                       QStringLiteral("TVAnsicht"));
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // A missing key is a case of its own, different from "0". Clearing the whole section
        // removes it, whatever an earlier round has written there.
        if (fall.tv)
            Einstellen("TVAnsicht", QString::fromLatin1(fall.tv));
        else
            ProgrammIni.ClearSection(QStringLiteral("Kommunikation"));
        ProgrammIni.StringValue(QStringLiteral("TV"), QStringLiteral("Schrift"),
                                QString::fromLatin1(fall.schrift));
        ASSERT_TRUE(Laden());
        EXPECT_EQ(fenster.chkDunkel->isChecked(), fall.dunkel);
        if (fall.dunkel) {
            EXPECT_EQ(fenster.lstFlugdaten->palette().color(QPalette::Base), QColor(Qt::black));
            EXPECT_EQ(fenster.palette().color(QPalette::Window), Farbschema::Dunkelrot);
        }
        // Without the tv view the window keeps its design colours.
        for (QWidget* element :
             QList<QWidget*>{&fenster, fenster.chkDunkel, fenster.lstFlugdaten, fenster.Frame[1]}) {
            // Qt sets this attribute on a widget that was given a palette of its own and drops it
            // when the default palette is put back. False after a dark round therefore shows that
            // the dark colours were withdrawn, not painted over with light ones.
            EXPECT_EQ(element->testAttribute(Qt::WA_SetPalette), fall.dunkel)
                << element->objectName().toStdString();
        }
        // The load writes nothing: the key stays as it was.
        EXPECT_EQ(tvAnsicht(), QString::fromLatin1(fall.tv ? fall.tv : ""));
        for (QListWidget* liste : {fenster.lstFlugdaten, fenster.lstLetzten})
            EXPECT_DOUBLE_EQ(liste->font().pointSizeF(), fall.punkte);
        // Closed before the next round, so each case loads and shows the window anew.
        fenster.hide();
    }
    // The clerk ticks the box with the mouse and clears it with the space key: each change
    // switches the scheme, per control, and is kept for the next opening.
    ASSERT_TRUE(Laden());
    // Ticking and clearing go through real input events, so the path from the check box to the
    // colours and the settings runs as in use.
    const std::function<void()> wege[] = {
        [this] { QTest::mouseClick(fenster.chkDunkel, Qt::LeftButton); },
        [this] {
            fenster.chkDunkel->setFocus();
            QTest::keyClick(fenster.chkDunkel, Qt::Key_Space);
        },
    };
    // Starts at false because the last round had no key and the load after it finds none either,
    // so the box is clear.
    bool dunkel = false;
    for (const auto& weg : wege) {
        weg();
        dunkel = !dunkel;
        SCOPED_TRACE(dunkel ? "ticked" : "cleared");
        EXPECT_EQ(fenster.chkDunkel->isChecked(), dunkel);
        EXPECT_EQ(tvAnsicht(), QString::fromLatin1(dunkel ? "1" : "0"));
        // Goes by object names: each control is compared with what the scheme gives for its name
        // and the current state. A control renamed without the scheme would no longer find its
        // entry.
        for (QWidget* element : fenster.findChildren<QWidget*>()) {
            const Farbschema::Farben farben = Farbschema::Für(element->objectName(), dunkel);
            // The scheme need not give a text colour for a name; such controls are passed over
            // here.
            if (farben.text) {
                EXPECT_EQ(element->palette().color(QPalette::WindowText), *farben.text)
                    << element->objectName().toStdString();
            }
        }
        // The window itself is not among its own children, so its background needs this separate
        // check.
        EXPECT_EQ(fenster.palette().color(QPalette::Window),
                  *Farbschema::Für(QStringLiteral("frmEZLesen"), dunkel).hintergrund);
    }
}

// Compares real geometry with the result of Echtzeitlayout::Berechnen() for the same outer size,
// at the minimum and 60 pixels beyond it. The calculation works in twips; the scale object
// converts in both directions, so the rounding is the same on both sides.
TEST_F(Echtzeitfenster, the_controls_sit_where_the_layout_pass_puts_them)
{
    ASSERT_TRUE(Laden());
    const Echtzeitlayout::Maßstab maßstab = fenster.Maßstab();
    for (int mehr : {0, 60}) {
        SCOPED_TRACE(mehr);
        // resize() takes the size without the title bar and border, while the layout is reckoned
        // from the outer size. This difference links the two.
        const QSize rand = fenster.frameGeometry().size() - fenster.size();
        fenster.resize(fenster.minimumSize() + QSize(mehr, mehr));
        // Lets the resize and any change of the frame reach the window before anything is
        // measured.
        QCoreApplication::processEvents();
        const QRect außen = fenster.frameGeometry();
        EXPECT_EQ(außen.size(), fenster.minimumSize() + rand + QSize(mehr, mehr));
        const auto plätze =
            Echtzeitlayout::Berechnen(maßstab.Twips(außen.width()), maßstab.Twips(außen.height()));
        for (const char* name : {"lstFlugdaten", "lstLetzten", "frmInfo", "Frame_1", "StatusBar"}) {
            auto* element = fenster.findChild<QWidget*>(QString::fromUtf8(name));
            // Ends the test at a name that is not found, before the pointer is used.
            ASSERT_NE(element, nullptr) << name;
            EXPECT_EQ(element->geometry(), maßstab.Pixel(plätze.value(QString::fromUtf8(name))))
                << name;
        }
    }
    // The window's minimum is the design's at the scale of its font.
    EXPECT_EQ(fenster.minimumSize(), QSize(maßstab.Pixel(Echtzeitlayout::MindestBreite),
                                           maßstab.Pixel(Echtzeitlayout::MindestHöhe)));
}

namespace {

// A caption's width in the control's font, an access key's "&" not counted.
int Textbreite(const QWidget* element, const QString& text)
{
    // Uses the control's own font, so the width follows the font the control really has. Without
    // the flag an "&" for the access key would be counted as a drawn character.
    return element->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// The controls' captions, each with the room its control needs around it.
QList<std::pair<QWidget*, int>> Beschriftungen(QWidget& fenster)
{
    // Gathers the needed widths for comparison with the real ones. What surrounds the text depends
    // on the kind of control, and is asked of the style instead of being assumed.
    QList<std::pair<QWidget*, int>> liste;
    for (QWidget* element : fenster.findChildren<QWidget*>()) {
        const QStyle* stil = element->style();
        if (auto* beschriftung = qobject_cast<QLabel*>(element)) {
            // A wrapped label has no single line whose width could be required, and an empty one
            // shows no text, as with the picture labels.
            if (beschriftung->text().isEmpty() || beschriftung->wordWrap())
                continue;
            const QMargins r = beschriftung->contentsMargins();
            // margin() lies on each side of the text, so it counts twice; the contents margins are
            // already given per side.
            liste.append({element, Textbreite(element, beschriftung->text()) + r.left() +
                                       r.right() + 2 * beschriftung->margin()});
        } else if (auto* kästchen = qobject_cast<QCheckBox*>(element)) {
            if (kästchen->objectName() == QStringLiteral("chkTauris"))
                continue; // never shown
            // The text of a check box shares the width with its square and the gap between the
            // two.
            liste.append({element, Textbreite(element, kästchen->text()) +
                                       stil->pixelMetric(QStyle::PM_IndicatorWidth) +
                                       stil->pixelMetric(QStyle::PM_CheckBoxLabelSpacing)});
        } else if (auto* knopf = qobject_cast<QPushButton*>(element)) {
            if (knopf->text().isEmpty())
                continue;
            liste.append({element, Textbreite(element, knopf->text()) +
                                       stil->pixelMetric(QStyle::PM_ButtonMargin) +
                                       2 * stil->pixelMetric(QStyle::PM_DefaultFrameWidth)});
        } else if (auto* rahmen = qobject_cast<QGroupBox*>(element)) {
            liste.append({element, Textbreite(element, rahmen->title())});
        }
    }
    return liste;
}

// Where the visible controls show text, in the window's coordinates: labels, check boxes,
// buttons and lists whole, a frame its title.
QList<std::pair<QWidget*, QRect>> Textflächen(QWidget& fenster)
{
    // Collects rectangles in one common coordinate system, since pictures and texts can sit in
    // different frames and their own geometry() values could not be compared.
    QList<std::pair<QWidget*, QRect>> flächen;
    for (QWidget* element : fenster.findChildren<QWidget*>()) {
        // A hidden control covers nothing and can't be covered.
        if (!element->isVisible())
            continue;
        const QRect platz(element->mapTo(&fenster, QPoint()), element->size());
        if (auto* rahmen = qobject_cast<QGroupBox*>(element)) {
            // Filled by hand because the group box's own initStyleOption() is protected. The style
            // needs title, alignment and the label part to work out where the title is drawn.
            QStyleOptionGroupBox option;
            option.initFrom(rahmen);
            option.text = rahmen->title();
            option.textAlignment = rahmen->alignment();
            option.subControls = QStyle::SC_GroupBoxLabel;
            // Only the title counts as text, not the whole frame: a picture is allowed inside a
            // frame. The style answers relative to the group box, so the result is shifted by the
            // frame's place in the window.
            const QRect titel = rahmen->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                                QStyle::SC_GroupBoxLabel, rahmen);
            flächen.append({element, titel.translated(platz.topLeft())});
        } else if ((qobject_cast<QLabel*>(element) &&
                    !qobject_cast<QLabel*>(element)->text().isEmpty()) ||
                   qobject_cast<QAbstractButton*>(element) || qobject_cast<QListWidget*>(element)) {
            flächen.append({element, platz});
        }
    }
    return flächen;
}

} // namespace

// Measures captions, pictures, headings, counters and buttons at the smallest size and at 1280 by
// 900 outside. All link pictures are shown together, the tightest situation for the text around
// them.
TEST_F(Echtzeitfenster, every_caption_shows_whole_and_no_picture_covers_text_at_any_size)
{
    ASSERT_TRUE(Laden());
    // Every link picture shown, as the session may show them.
    const QList<QLabel*> bilder{fenster.Computer, fenster.Ein, fenster.Aus, fenster.BG,
                                fenster.Terminal};
    for (QLabel* bild : bilder)
        bild->show();
    // Taken once before the loop and used both ways: added to the minimum to name an outer size,
    // subtracted again for resize().
    const QSize rand = fenster.frameGeometry().size() - fenster.size();
    for (const QSize außen : {fenster.minimumSize() + rand, QSize(1280, 900)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(außen.width()).arg(außen.height()).toStdString());
        fenster.resize(außen - rand);
        QCoreApplication::processEvents();
        // If the window did not take the size, the measurements below would be about some other
        // one, so the test stops here.
        ASSERT_EQ(fenster.frameGeometry().size(), außen);

        for (const auto& [element, breite] : Beschriftungen(fenster)) {
            EXPECT_LE(breite, element->width()) << element->objectName().toStdString();
            // A caption can also be cut off in height; the font's full line height must fit, not
            // just the letters in use.
            EXPECT_LE(element->fontMetrics().height(), element->height())
                << element->objectName().toStdString();
        }
        for (QLabel* bild : bilder) {
            const QRect platz(bild->mapTo(&fenster, QPoint()), bild->size());
            EXPECT_TRUE(fenster.rect().contains(platz)) << bild->objectName().toStdString();
            // The pictures are labels without text, so Textflächen() leaves them out and none is
            // compared with itself.
            for (const auto& [element, fläche] : Textflächen(fenster))
                EXPECT_FALSE(platz.intersects(fläche))
                    << bild->objectName().toStdString() << " over "
                    << element->objectName().toStdString();
        }
        // The headings and the pictures below their frame's title and edge, above the list.
        for (auto [rahmen, liste] : {std::pair{fenster.frmFlugdaten, fenster.lstFlugdaten},
                                     std::pair{fenster.frmVereine, fenster.lstVereine}}) {
            // Direct children only: their y() is relative to the frame, like that of the list, so
            // the values can be compared without mapping.
            for (QLabel* kopf : rahmen->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                EXPECT_GE(kopf->y(), rahmen->contentsRect().top())
                    << kopf->objectName().toStdString();
                // Reckoned as y plus height, because QRect::bottom() is one pixel less. A heading
                // may touch the list but not reach into it.
                EXPECT_LE(kopf->y() + kopf->height(), liste->y())
                    << kopf->objectName().toStdString();
            }
        }
        // Each counter right after its own label, on its line, before the next label.
        const QStringList zeile{"Label_0",       "GesamtZüchter", "Label_1",
                                "TaubenGesetzt", "Label_2",       "TaubenKonstatiert"};
        // The names alternate label and counter, so the odd places 1, 3 and 5 are the counters, i
        // - 1 is a counter's own label and i + 1 the next one. After the last counter there is no
        // next label.
        for (int i = 1; i < zeile.size(); i += 2) {
            SCOPED_TRACE(zeile[i].toStdString());
            const QRect zähler = fenster.findChild<QWidget*>(zeile[i])->geometry();
            const QRect beschriftung = fenster.findChild<QWidget*>(zeile[i - 1])->geometry();
            // right() is the last pixel of the label itself, so the counter has to begin at least
            // one pixel further.
            EXPECT_GT(zähler.left(), beschriftung.right());
            EXPECT_EQ(zähler.top(), beschriftung.top());
            if (i + 1 < zeile.size()) {
                EXPECT_LT(zähler.left(), fenster.findChild<QWidget*>(zeile[i + 1])->x());
            }
        }
        // The button row stands clear of the frames beside and above it.
        for (QWidget* knopf :
             QList<QWidget*>{fenster.cmdClubEsa, fenster.chkDunkel, fenster.cmdSchließen}) {
            for (QWidget* rahmen : QList<QWidget*>{fenster.Frame[1], fenster.frmInfo}) {
                EXPECT_FALSE(knopf->geometry().intersects(rahmen->geometry()))
                    << knopf->objectName().toStdString() << " on "
                    << rahmen->objectName().toStdString();
            }
        }
    }
}

// Sends message styles through Meldung() and presses one button for each. The same button stands
// for different answers: cmdInfoOk returns vbOK, vbRetry or vbIgnore according to the style, and
// its caption changes along with it.
TEST_F(Echtzeitfenster, the_readers_messages_and_questions_are_answered_in_the_frame)
{
    struct Fall
    {
        const char* name;
        int stil;
        const char* okText;             // the caption of cmdInfoOk while the frame waits
        // A pointer to member, so that the table can name a button before there is an object to
        // take it from; it is resolved with the frame when clicked.
        QPushButton* Infofrage::*knopf; // the answer
        int antwort;
        // Expected for vbCritical and for vbExclamation. The two retry cases show that it depends
        // on the icon and not on the buttons: the one without an icon stays plain.
        bool rot;
    };
    const Fall fälle[] = {
        {"message", vbOKOnly | vbInformation, "OK", &Infofrage::cmdInfoOk, vbOK, false},
        {"critical message", vbOKOnly | vbCritical, "OK", &Infofrage::cmdInfoOk, vbOK, true},
        {"retry", vbRetryCancel | vbExclamation, "Wiederholen", &Infofrage::cmdInfoOk, vbRetry,
         true},
        {"retry cancelled", vbRetryCancel, "Wiederholen", &Infofrage::cmdInfoCancel, vbCancel,
         false},
        {"ok or cancel", vbOKCancel, "OK", &Infofrage::cmdInfoOk, vbOK, false},
        {"yes or no", vbYesNo, "Ja", &Infofrage::cmdInfoCancel, vbNo, false},
        {"three answers, ignore", vbAbortRetryIgnore, "Ignorieren", &Infofrage::cmdInfoOk, vbIgnore,
         false},
        {"three answers, abort", vbAbortRetryIgnore, "Ignorieren", &Infofrage::cmdInfoCancel,
         vbAbort, false},
        {"three answers, retry", vbAbortRetryIgnore, "Ignorieren", &Infofrage::cmdInfoWieder,
         vbRetry, false},
    };
    ASSERT_TRUE(Laden());
    Infofrage* rahmen = fenster.frmInfo;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // A reader's command frame has the window disabled; the frame must still answer.
        fenster.FreigebenSetzen(false);
        QString text, okText;
        bool rot = false;
        // Meldung() returns only after the click, so the click has to be queued first. The timer
        // fires in the event loop that runs while the frame waits.
        QTimer::singleShot(0, &fenster, [&] {
            // Text, caption and colour are copied while the question stands; after the answer the
            // frame is emptied again, as checked below.
            text = rahmen->lblGeräteInfo->text();
            okText = rahmen->cmdInfoOk->text();
            rot = !rahmen->lblGeräteInfo->styleSheet().isEmpty();
            QTest::mouseClick(rahmen->*fall.knopf, Qt::LeftButton);
        });
        // Called through Leseanzeige, the type by which the reading functions get to know the
        // window.
        EXPECT_EQ(static_cast<Leseanzeige&>(fenster).Meldung(QStringLiteral("Zeile"), fall.stil),
                  fall.antwort);
        EXPECT_EQ(text, QStringLiteral("Zeile"));
        EXPECT_EQ(okText, QString::fromLatin1(fall.okText));
        EXPECT_EQ(rot, fall.rot);
        // The question had to let input through for its answer, and afterwards must put back the
        // disabled state it found.
        EXPECT_FALSE(fenster.isEnabled());
        EXPECT_TRUE(rahmen->lblGeräteInfo->text().isEmpty());
        EXPECT_FALSE(rahmen->cmdInfoCancel->isVisible());
        EXPECT_FALSE(rahmen->cmdInfoWieder->isVisible());
    }
    // Undoes the disabling from the loop, so the window does not end the test locked.
    fenster.FreigebenSetzen(true);
}

// Covers the second interface of the window, the one for the take-over: its questions appear in
// the same frame as the readers' messages, while its log lines go into a list that is not shown.
TEST_F(Echtzeitfenster, the_take_over_asks_in_the_frame_and_writes_into_the_hidden_protocol)
{
    ASSERT_TRUE(Laden());
    Uebernahmefenster& übernahme = fenster.Uebernahme();
    Infofrage* rahmen = fenster.frmInfo;
    const auto antworten = [&](QPushButton* Infofrage::*knopf) {
        // Captures both pointers by value: the lambda runs only after antworten() has returned,
        // when its parameter no longer exists.
        QTimer::singleShot(0, &fenster,
                           [rahmen, knopf] { QTest::mouseClick(rahmen->*knopf, Qt::LeftButton); });
    };
    // The order of the buttons in the three-answer question: cancel aborts, OK ignores, the third
    // one repeats.
    const std::pair<QPushButton * Infofrage::*, Fehlerantwort> drei[] = {
        {&Infofrage::cmdInfoCancel, Fehlerantwort::Abbrechen},
        {&Infofrage::cmdInfoOk, Fehlerantwort::Ignorieren},
        {&Infofrage::cmdInfoWieder, Fehlerantwort::Wiederholen},
    };
    for (auto [knopf, antwort] : drei) {
        antworten(knopf);
        EXPECT_EQ(übernahme.Fehlerfrage(QStringLiteral("Fehler"), true), antwort);
    }
    antworten(&Infofrage::cmdInfoOk);
    // With false there is no choice: the same OK button that meant Ignorieren above now yields
    // Abbrechen.
    EXPECT_EQ(übernahme.Fehlerfrage(QStringLiteral("Fehler"), false), Fehlerantwort::Abbrechen);
    antworten(&Infofrage::cmdInfoOk);
    EXPECT_TRUE(übernahme.Geheimzahlfrage(QStringLiteral("Titel"), QStringLiteral("PIN?")));
    antworten(&Infofrage::cmdInfoCancel);
    EXPECT_FALSE(übernahme.Geheimzahlfrage(QStringLiteral("Titel"), QStringLiteral("PIN?")));
    Testdrucker drucker;
    // No click is queued here, so a ready printer has to be accepted without a question; a waiting
    // frame would find nobody to answer it.
    EXPECT_TRUE(übernahme.DruckerBereit(drucker));
    // Now the printer list is empty, and the same call must ask in the frame and report false.
    drucker.drucker = 0;
    QString gezeigt;
    QTimer::singleShot(0, &fenster, [&] {
        gezeigt = rahmen->lblGeräteInfo->text();
        QTest::mouseClick(rahmen->cmdInfoOk, Qt::LeftButton);
    });
    EXPECT_FALSE(übernahme.DruckerBereit(drucker));
    EXPECT_EQ(gezeigt, QStringLiteral("Im System ist kein Drucker installiert!"));
    // None of the questions above went to a message box; they were answered in the frame.
    EXPECT_TRUE(dialoge->texte().isEmpty());

    übernahme.Protokoll(QStringLiteral("Zeile 1"));
    übernahme.Status(QStringLiteral("Übernahme..."));
    EXPECT_EQ(fenster.lstProtokoll->count(), 1);
    EXPECT_FALSE(fenster.lstProtokoll->isVisible());
    EXPECT_EQ(fenster.StatusBar->text(), QStringLiteral("Übernahme..."));
}

// One fault, two outcomes. With club striking the load passes over the failing step and opens the
// window, with an empty list; without it the exception reaches the caller, and neither flag nor
// window may remain.
TEST_F(Echtzeitfenster, a_failing_load_goes_on_with_club_striking_and_unloads_without)
{
    // Renaming the table makes queries on it fail without losing its rows, so the old state can be
    // put back at the end.
    Datenbank->Ausführen(QStringLiteral("ALTER TABLE Züchter RENAME TO ZüchterWeg"));
    Einstellen("Klubabschlag", QStringLiteral("1"));
    ASSERT_TRUE(Laden());
    EXPECT_TRUE(EZLesenAktiv);
    EXPECT_EQ(fenster.Liste->count(), 0);
    fenster.hide();

    Einstellen("Klubabschlag", QStringLiteral("0"));
    // Form_Load() is called directly, as nothing is to be shown after a failure.
    EXPECT_ANY_THROW(fenster.Form_Load());
    EXPECT_FALSE(EZLesenAktiv);
    EXPECT_FALSE(fenster.isVisible());
    Datenbank->Ausführen(QStringLiteral("ALTER TABLE ZüchterWeg RENAME TO Züchter"));
}

TEST_F(Echtzeitfenster,
       a_failing_load_step_passed_over_is_logged_and_no_way_leaves_the_pointer_busy)
{
    Datenbank->Ausführen(QStringLiteral("ALTER TABLE Züchter RENAME TO ZüchterWeg"));
    for (bool klub : {true, false}) {
        SCOPED_TRACE(klub ? "club striking" : "own link");
        Einstellen("Klubabschlag", QString::number(klub ? 1 : 0));
        // Created anew in each round, so the lines found belong to this load alone.
        Protokollmitschnitt protokoll;
        if (klub)
            EXPECT_TRUE(fenster.Form_Load());
        else
            EXPECT_ANY_THROW(fenster.Form_Load());
        // The fanciers' list is the step that fails.
        EXPECT_EQ(protokoll.Zeilen().filter(QStringLiteral("übergangen")).isEmpty(), !klub)
            << protokoll.Zeilen().join(u'\n').toStdString();
        // Qt returns null when no override cursor is left. Both ways are checked, since a load
        // left by an exception must take back the busy pointer just as one that goes on.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    Datenbank->Ausführen(QStringLiteral("ALTER TABLE ZüchterWeg RENAME TO Züchter"));
}

namespace {

// A text without its blanks and line breaks: what a line break may put elsewhere.
QString OhneLeerraum(QString text)
{
    // Line breaking can turn a blank into a line end; with all whitespace removed, the lines shown
    // and the full text can be compared character by character.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// What the frame shows while it waits, measured here: every line of the text in the type the
// label took, at its width in that type, inside the label, and clear of every button shown;
// all the text's characters on the lines; the frame where the layout pass put it.
void ExpectGanzLesbar(const Infofrage& rahmen, const QRect& platz)
{
    const Infotext& text = *rahmen.lblGeräteInfo;
    EXPECT_EQ(rahmen.geometry(), platz);
    EXPECT_TRUE(rahmen.contentsRect().contains(text.geometry()));
    const QFont schrift = text.Schrift();
    // Smaller than the design's 12 points where the text needs it, but about as large as the
    // window's own type (9 points here) for the longest texts.
    EXPECT_GE(schrift.pointSizeF(), 8.5) << text.text().toStdString();
    // Metrics from the type the label actually chose, so the widths are worked out here and not
    // taken over from the label's own line breaking.
    const QFontMetricsF maß(schrift);
    QString gezeigt;
    for (const Infotext::Zeile& zeile : text.Zeilen()) {
        gezeigt += zeile.text;
        // An empty line still takes its height.
        const QRectF fläche(zeile.platz.topLeft(),
                            QSizeF(std::max(1.0, maß.horizontalAdvance(zeile.text)), maß.height()));
        EXPECT_TRUE(QRectF(text.rect()).contains(fläche)) << zeile.text.toStdString();
        for (const QPushButton* knopf :
             {rahmen.cmdInfoWieder, rahmen.cmdInfoCancel, rahmen.cmdInfoOk}) {
            // Hidden buttons may lie under the text; they take no room from it.
            if (knopf->isVisible()) {
                // The line is given in the label's coordinates and the button in the frame's, so
                // the line is moved by the label's position first.
                EXPECT_FALSE(fläche.translated(text.pos()).intersects(knopf->geometry()))
                    << knopf->text().toStdString() << " over " << zeile.text.toStdString();
            }
        }
    }
    // Catches text left out altogether, which the checks on single lines can't notice.
    EXPECT_EQ(OhneLeerraum(gezeigt), OhneLeerraum(text.text()));
}

} // namespace

// Every message and question that the readers and the take-over put into the frame, with the
// longest inserts they take (a foreign fancier with a name of the field's 20 characters, a port
// set by hand to a long device path), read whole at the window's opening size and larger.
TEST_F(Echtzeitfenster, every_text_in_the_frame_is_read_whole_and_clear_of_its_buttons)
{
    const QString züchter = QStringLiteral("012 03 45 008 Wohlgemuth-Hammerich");
    const QString pfad =
        QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    Leseanzeige& leser = fenster;
    Uebernahmefenster& übernahme = fenster.Uebernahme();
    // Wraps a fixed text and its style into a call for the table. Text and style are copied into
    // the lambda, as it runs long after this call; leser refers to the window, which outlives the
    // table.
    const auto melden = [&](QString text, int stil) {
        return [&leser, text, stil] { leser.Meldung(text, stil); };
    };
    // The common ending of the retry questions about the assignment table, which makes them some
    // of the longest texts.
    const QString wiederholen = QStringLiteral(
        "\nEs wird empfohlen, den Vorgang zu wiederholen.\nWenn Sie jetzt <Abbrechen> wählen,\n"
        "werden keine Flugdaten von dem Züchter übernommen!");
    const Fehler laufzeitfehler(61, QStringLiteral("Datenträger voll: /home/rv-buero/.local/"
                                                   "share/Brevolux (Stamm.mdb-wal)"));
    Geheimzahlfund fund{züchter, QStringLiteral("DV 06013-26-1234 w"), QStringLiteral("0000ABCD"),
                        QStringLiteral("0000ABCDFF"), QStringLiteral("18.05.2024 12:34:56")};
    Testdrucker ohneDrucker;
    ohneDrucker.drucker = 0;
    // Pairs a name with the call that brings the text into the frame. Where a function of the
    // program puts the message together, that function is called, so that its real wording is
    // measured; the others go through melden().
    const std::pair<const char*, std::function<void()>> texte[] = {
        {"version timed out",
         [&] {
             Bediengeraetlesen::AntwortBeurteilen(
                 leser, "TimeOut", {}, QStringLiteral("Zeitüberschreitung bei Versionsabfrage!"));
         }},
        {"unknown version",
         melden(QStringLiteral("Unbekannte Version von Bediengerät!\nGerät kann nicht ausgelesen "
                               "werden."),
                vbExclamation)},
        {"number refused",
         [&] {
             Bediengeraetlesen::AntwortBeurteilen(
                 leser, "Fehler",
                 QStringLiteral("Beim Lesen der Züchternummer ist ein Fehler aufgetreten!"), {});
         }},
        {"number timed out",
         [&] {
             Bediengeraetlesen::AntwortBeurteilen(
                 leser, "TimeOut", {},
                 QStringLiteral("Zeitüberschreitung beim Lesen der Züchternummer!"));
         }},
        {"no fancier data",
         melden(QStringLiteral("Das angeschlossene Bediengerät enthält keine Züchterdaten!"),
                vbExclamation)},
        {"fancier unknown",
         [&] {
             Bediengeraetlesen::ZüchterFehltMelden(leser,
                                                   Bediengeraetlesen::Nummernmuster("01230405008"));
         }},
        {"flight data refused", [&] { Bediengeraetlesen::FlugdatenBeurteilen(leser, "Fehler"); }},
        {"flight data timed out",
         [&] { Bediengeraetlesen::FlugdatenBeurteilen(leser, "TimeOut"); }},
        {"no flight data",
         melden("Im Bediengerät des Züchters " + züchter + " sind keine Flugdaten vorhanden!",
                vbInformation)},
        {"damaged strip", [&] { Bediengeraetlesen::StreifenfehlerMelden(leser, züchter); }},
        {"table rebuilt",
         melden(QStringLiteral("Die Zuordnungstabelle wurde erfolgreich rekonstruiert.\nLaut "
                               "Reiseordnung muß die Zuordnungstabelle jetzt ausgedruckt "
                               "werden.\nBereiten Sie den Drucker für den Druckvorgang vor, und "
                               "klicken Sie dann auf <OK>. "),
                vbExclamation)},
        {"table refused, retry?",
         melden(QStringLiteral("Beim Lesen der Zuordnungstabelle ist ein Fehler aufgetreten!") +
                    wiederholen,
                vbRetryCancel | vbExclamation)},
        {"table timed out, retry?",
         melden(QStringLiteral("Zeitüberschreitung beim Lesen der Zuordnungstabelle!") +
                    Plovaverbindung::PrüfenBG + wiederholen,
                vbRetryCancel | vbExclamation)},
        {"table not read, retry?",
         melden(QStringLiteral("Kommunikationsfehler beim Rekonstruieren!") + wiederholen,
                vbRetryCancel | vbExclamation)},
        {"table failing, retry?",
         melden(QStringLiteral("Laufzeitfehler 61: ") + laufzeitfehler.Beschreibung() + wiederholen,
                vbRetryCancel | vbExclamation)},
        {"table empty",
         melden(QStringLiteral("Zuordnungstabelle im Bediengerät ist leer!\nFlugdaten werden "
                               "nicht übernommen!"),
                vbCritical)},
        {"unit read",
         melden("Gerät von " + züchter + " wurde ausgelesen. Bitte nächstes anschließen.",
                vbInformation)},
        {"reader's error trap",
         [&] { Bediengeraetlesen::FehlerfalleMelden(leser, laufzeitfehler); }},
        {"direct port missing",
         [&] {
             // The port set by hand to a path that is gone.
             Portzuordnung::ZuordnungSetzen([&pfad](int) { return pfad; });
             // The mapping set before returns the long path for whatever port number is asked, so
             // this setting leads to a device that can't be opened, and the message has to carry
             // the whole path.
             Einstellen("PlovaCOM", QStringLiteral("7"));
             EXPECT_FALSE(Verbindungsaufbau::PlovaPort_oeffnen(PlovaHolen(), leser));
         }},
        {"unit without PC communication",
         melden(QStringLiteral("Stellen Sie jetzt die <PC-Kommunikation> auf dem Bediengerät "
                               "ein, und fahren Sie fort."),
                vbInformation)},
        {"unit not answering the wake-up",
         melden(QStringLiteral("Fehler beim Herstellen der Verbindung zum Bediengerät!\n"
                               "Versuchen Sie evtl. das Gerät erneut anzuschließen."),
                vbExclamation)},
        {"terminal without flight data",
         melden(Befundmeldung(Blockbefund::KeineFlugdaten), vbExclamation)},
        {"terminal damaged", melden(Befundmeldung(Blockbefund::Fehlerhaft), vbExclamation)},
        {"terminal read twice",
         melden(QStringLiteral("Flugdaten des Terminals wurden bereits ausgelesen!"),
                vbExclamation)},
        {"terminal read",
         melden("Terminal von " + züchter + " wurde ausgelesen. Bitte nächstes anschließen.",
                vbInformation)},
        {"take-over of a fancier gone",
         [&] {
             übernahme.Meldung(QStringLiteral("Flugdaten von nicht mehr existierenden Züchtern "
                                              "gefunden!\nDiese Daten werden gelöscht!"),
                               vbCritical);
         }},
        {"take-over failing, three answers",
         [&] { übernahme.Fehlerfrage(Fehlertext(laufzeitfehler), true); }},
        {"take-over failing, OK",
         [&] { übernahme.Fehlerfrage(Fehlertext(laufzeitfehler), false); }},
        {"changed PIN",
         [&] {
             übernahme.Geheimzahlfrage(QStringLiteral("Abweichende Geheimzahl!"),
                                       Geheimzahlfrage(fund));
         }},
        {"no printer for its report", [&] { übernahme.DruckerBereit(ohneDrucker); }},
    };
    // The table above only stores calls; they run after this load, when the frame is on the
    // screen.
    ASSERT_TRUE(Laden());
    const QSize rand = fenster.frameGeometry().size() - fenster.size();
    for (const QSize außen : {fenster.minimumSize() + rand, QSize(1280, 900)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(außen.width()).arg(außen.height()).toStdString());
        fenster.resize(außen - rand);
        QCoreApplication::processEvents();
        // Taken before any text is shown and compared while each one stands: a long text may
        // shrink its type but must not move or enlarge the frame.
        const QRect platz = fenster.frmInfo->geometry();
        for (const auto& [name, zeigen] : texte) {
            SCOPED_TRACE(name);
            // Proves that the call really waited with a question. Without it, a call that returned
            // without showing anything would pass, since the checks are made inside the timer.
            bool gewartet = false;
            QTimer::singleShot(0, &fenster, [&] {
                gewartet = true;
                // Checked before the key is sent, while text and buttons are still shown.
                ExpectGanzLesbar(*fenster.frmInfo, platz);
                // Answered as the clerk does: Enter on the button with the focus.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
            zeigen();
            EXPECT_TRUE(gewartet);
        }
    }
    // Asked once for all texts at both sizes: had one of them gone to a message box instead of the
    // frame, it would be listed here.
    EXPECT_TRUE(dialoge->texte().isEmpty()) << dialoge->texte().join(u'|').toStdString();
}
