/*
 * Operates the communication dialog on a temporary program ini with simulated COM ports and checks
 * what it shows, what it writes and what it leaves alone. Gespeichert sets the stored state,
 * Bearbeiten opens the dialog and runs a step on it, and Wert or a comparison of the whole file
 * shows the result. OK writes the thirteen keys, whereas the real-time box and the path of a found
 * club program are written at once and outlast a cancel. Tests of single boxes build the dialog
 * directly, and the last one opens the control unit link with the saved values.
 */
#include "frmKommunikation.h"
#include "Abwarten.h"
#include "Bediengeraetsimulator.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "Plovaverbindung.h"
#include "Portzuordnung.h"
#include "Programmschnittstelle.h"
#include "PseudoComPorts.h"
#include "SerielleSchnittstelle.h"
#include "Spezialordner.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Every expected or stored file starts with this section line, and the line ends are CRLF
// throughout, since whole files are compared byte for byte.
const QByteArray kopf = "[Kommunikation]\r\n";

// The thirteen keys as OK writes them for a fresh ini with ports COM2 and COM5.
const QByteArray frisch =
    "PlovaCOM=2\r\nClubaCOM=na\r\nKlubabschlag=0\r\nKlubabschlag_Funkuhr=0\r\n"
    "TaurisCOM=2\r\nUnikonCOM=1\r\nPlovaTimeout=10\r\nDirektmodus=0\r\n"
    "MUX=0\r\nRingKontrolle=0\r\nZuordnenRingInfo=0\r\nDataSicom=0\r\n"
    "Echtzeit=False\r\n";

// A temporary program ini; ports COM2 and COM5 answer the probe, no other.
class frmKommunikationTest : public Testumgebung
{
protected:
    // The ini is only named here, not created. A test that does not call Gespeichert therefore
    // starts without any file and can also prove that loading does not create one.
    void SetUp() override
    {
        Testumgebung::SetUp();
        ports.Anschließen(2);
        ports.Anschließen(5);
        ini = Datei(QStringLiteral("Brevolux.ini"));
        ProgrammIni.File(ini);
    }

    // Adds the section line itself, so callers pass only key lines, each with its own CRLF.
    void Gespeichert(const QByteArray& zeilen) { DateiSchreiben(ini, kopf + zeilen); }

    // Reads through ProgrammIni, which SetUp has pointed at the temporary file. Tests that care
    // about order or spelling compare the file's bytes instead.
    QString Wert(const char* schlüssel) const
    {
        return ProgrammIni.StringValue(QStringLiteral("Kommunikation"),
                                       QString::fromLatin1(schlüssel));
    }

    static QStringList Einträge(const QComboBox* liste)
    {
        QStringList texte;
        for (int i = 0; i < liste->count(); ++i)
            texte << liste->itemText(i);
        return texte;
    }

    // The option boxes as "1"/"0" in the dialog's order: Direkt, MUX, Kontrolle, Echtzeit,
    // Zuordnen, DataSicom.
    static QString Optionen(const frmKommunikation& d)
    {
        QString zustand;
        for (const QCheckBox* box : {d.CheckDirekt, d.CheckMUX, d.RinginfoKontrolle, d.chkEchtzeit,
                                     d.chkRinginfoZuord, d.chkDataSicom})
            zustand += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return zustand;
    }

    // Opens the dialog as the menu does and runs `schritt` on it once it is active.
    static void Bearbeiten(const std::function<void(frmKommunikation&)>& schritt)
    {
        // The step must be registered before the dialog is opened, because it runs while
        // KommunikationBearbeiten is still at work. Each step has to end by closing the dialog,
        // through OK, Enter, Esc, Abbrechen or the close box.
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmKommunikation"), [&](QWidget* w) {
            // Key presses and focus changes only behave as for a user once the window is active,
            // so the step waits for that.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, Hängegrenze));
            schritt(*static_cast<frmKommunikation*>(w));
        });
        KommunikationBearbeiten();
        // The expectations sit inside the step. If the dialog never appeared they would be skipped
        // without a word, and this count is what makes that fail.
        EXPECT_EQ(führer.offeneSchritte(), 0);
    }

    static void Ok(frmKommunikation& d) { QTest::mouseClick(d.cmdok, Qt::LeftButton); }

    // Picks the entry of the club list as the clerk does, with the list's focus: Home for the
    // first, End for the last, an arrow key for the one next to the current.
    static void ClubWählen(frmKommunikation& d, int index)
    {
        // Keys are used because QComboBox emits activated for a user's choice but not for
        // setCurrentIndex. An entry that is neither first nor last must lie next to the current
        // one: with "nicht vorhanden" (2) current, COM5 (1) is reached by a single Up.
        d.ClubaCom->setFocus(Qt::TabFocusReason);
        const int letzter = d.ClubaCom->count() - 1;
        const Qt::Key taste = index == 0                           ? Qt::Key_Home
                              : index == letzter                   ? Qt::Key_End
                              : index < d.ClubaCom->currentIndex() ? Qt::Key_Up
                                                                   : Qt::Key_Down;
        QTest::keyClick(d.ClubaCom, taste);
    }

    PseudoComPorts ports;
    QString ini;
};

TEST_F(frmKommunikationTest, a_fresh_ini_shows_the_defaults_and_ok_writes_the_thirteen_keys)
{
    Bearbeiten([&](frmKommunikation& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Kommunikationsparameter"));
        EXPECT_EQ(d.fraAnschlüsse->title(), QStringLiteral("Anschlüsse"));
        EXPECT_EQ(d.fraAngaben->title(), QStringLiteral("Zusätzliche Angaben zu PLOVA"));
        const QStringList ports{"COM2", "COM5"};
        // Only the Tauris and club lists offer an entry for no port; the Plova and Unikon lists
        // hold nothing but ports.
        const QStringList mitKeinem{"COM2", "COM5", "nicht vorhanden"};
        EXPECT_EQ(Einträge(d.PlovaCom), ports);
        EXPECT_EQ(Einträge(d.UnikonCom), ports);
        EXPECT_EQ(Einträge(d.TaurisCom), mitKeinem);
        EXPECT_EQ(Einträge(d.ClubaCom), mitKeinem);
        // The port number travels as the entry's data, so it does not have to be read from the
        // text: entry 1 is COM5.
        EXPECT_EQ(d.PlovaCom->itemData(1).toInt(), 5);
        EXPECT_EQ(d.PlovaCom->currentText(), QStringLiteral("COM2"));
        EXPECT_EQ(d.TaurisCom->currentText(), QStringLiteral("COM2"));
        EXPECT_EQ(d.ClubaCom->currentText(), QStringLiteral("nicht vorhanden"));
        // UnikonCOM holds the position in the list counted from 1, not the port number. Index 0 is
        // COM2 here, yet OK writes UnikonCOM=1.
        EXPECT_EQ(d.UnikonCom->currentIndex(), 0);
        EXPECT_FALSE(d.ClubaCom->isEnabled());
        EXPECT_FALSE(d.chkCA_FU->isEnabled());
        EXPECT_FALSE(d.chkClub->isChecked());
        EXPECT_EQ(d.TimeoutLimit->text(), QStringLiteral("10"));
        EXPECT_EQ(Optionen(d), QStringLiteral("000000"));
        // Kept, never shown.
        EXPECT_FALSE(d.UnikonCom->isVisible());
        EXPECT_FALSE(d.UnikonCom->isEnabled());
        EXPECT_FALSE(d.CheckMUX->isVisible());
        EXPECT_FALSE(d.chkDataSicom->isVisible());
        EXPECT_TRUE(d.CheckDirekt->isVisible());
        EXPECT_FALSE(QFile::exists(ini)); // loading writes nothing
        Ok(d);
    });

    // Comparing the whole file also fixes the order of the keys and shows that the hidden boxes
    // are written along with the visible ones.
    EXPECT_EQ(Dateiinhalt(ini), kopf + frisch);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// Stored values are shown as stored and OK writes them back in their forms, in their places;
// the port paths and the other keys of the section stay as they were.
TEST_F(frmKommunikationTest, stored_settings_are_shown_and_written_back_in_their_forms)
{
    // The stored program really exists, so nothing in this test has a reason to ask for it by a
    // file dialog.
    const QString programm = Datei(QStringLiteral("PLOVAClubabschlag.exe"));
    DateiSchreiben(programm, {});
    // The keys stand in another order than OK would create them, with foreign keys before, between
    // and after them. A save that rewrote the section instead of replacing single values would
    // show up as a difference. "ClubaCom" is found in spite of its different case.
    Gespeichert("COM5Pfad=/dev/ttyUSB0\r\nPlovaCOM=5\r\nTaurisCOM=na\r\nClubaCom=5\r\n"
                "UnikonCOM=2\r\nKlubabschlag=1\r\nKlubabschlag_Funkuhr=1\r\nPlovaTimeout=045\r\n"
                "Direktmodus=1\r\nMUX=1\r\nRingKontrolle=1\r\nZuordnenRingInfo=1\r\n"
                "DataSicom=1\r\nEchtzeit=True\r\nTVAnsicht=1\r\nClubAbsPfad=" +
                programm.toUtf8() + "\r\nCOM2Pfad=/dev/ttyS9\r\n");
    const QByteArray vorher = Dateiinhalt(ini);

    Bearbeiten([&](frmKommunikation& d) {
        EXPECT_EQ(d.PlovaCom->currentText(), QStringLiteral("COM5"));
        EXPECT_EQ(d.TaurisCom->currentText(), QStringLiteral("nicht vorhanden"));
        EXPECT_EQ(d.ClubaCom->currentText(), QStringLiteral("COM5"));
        // The stored 2 means the second entry, index 1, which is COM5.
        EXPECT_EQ(d.UnikonCom->currentIndex(), 1);
        EXPECT_TRUE(d.chkClub->isChecked());
        EXPECT_TRUE(d.chkCA_FU->isChecked());
        EXPECT_TRUE(d.ClubaCom->isEnabled());
        EXPECT_TRUE(d.chkCA_FU->isEnabled());
        EXPECT_EQ(d.TimeoutLimit->text(), QStringLiteral("45"));
        EXPECT_EQ(Optionen(d), QStringLiteral("111111"));
        EXPECT_EQ(Dateiinhalt(ini), vorher);
        Ok(d);
    });

    // "045" is stored as "45"; the club port's key keeps its place and its spelling.
    QByteArray erwartet = vorher;
    // The time-out is read as a number and written back without its leading zero. It is the only
    // change allowed in the file.
    erwartet.replace("PlovaTimeout=045", "PlovaTimeout=45");
    EXPECT_EQ(Dateiinhalt(ini), erwartet);
    EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
}

TEST_F(frmKommunikationTest, stored_ports_that_do_not_answer_leave_the_fallbacks)
{
    struct Fall
    {
        const char* name;
        QByteArray gespeichert;
        const char* plova;
        const char* tauris;
        const char* club;
        QByteArray geschrieben; // the port keys OK writes
    };
    // Plova and Tauris fall back to the first listed port, the club port to none. Only "na" in
    // small letters means none: "NA" sends Tauris to COM2, while "na" leaves it at "nicht
    // vorhanden". For the club port both end at none, so the difference does not show.
    const QList<Fall> fälle{
        {"ports that do not answer", "PlovaCOM=3\r\nTaurisCOM=3\r\nClubaCOM=3\r\n", "COM2", "COM2",
         "nicht vorhanden", "PlovaCOM=2\r\nTaurisCOM=2\r\nClubaCOM=na\r\n"},
        {"na as a number is no port", "PlovaCOM=na\r\nTaurisCOM=NA\r\nClubaCOM=NA\r\n", "COM2",
         "COM2", "nicht vorhanden", "PlovaCOM=2\r\nTaurisCOM=2\r\nClubaCOM=na\r\n"},
        {"na for none", "TaurisCOM=na\r\nClubaCOM=na\r\n", "COM2", "nicht vorhanden",
         "nicht vorhanden", "TaurisCOM=na\r\nClubaCOM=na\r\n"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QFile::remove(ini);
        Gespeichert(fall.gespeichert);

        Bearbeiten([&](frmKommunikation& d) {
            EXPECT_EQ(d.PlovaCom->currentText(), QString::fromLatin1(fall.plova));
            EXPECT_EQ(d.TaurisCom->currentText(), QString::fromLatin1(fall.tauris));
            EXPECT_EQ(d.ClubaCom->currentText(), QString::fromLatin1(fall.club));
            Ok(d);
        });

        // The split leaves the CR at the end of each piece, so adding the LF searches for the
        // complete line end. PlovaCOM=2 can then not match a longer value such as PlovaCOM=25.
        for (const QByteArray& zeile : fall.geschrieben.split('\n')) {
            // The text ends with a line break, so the last piece is empty and would be found in
            // any file.
            if (!zeile.isEmpty()) {
                EXPECT_TRUE(Dateiinhalt(ini).contains(zeile + '\n')) << zeile.constData();
            }
        }
    }
    EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
}

TEST_F(frmKommunikationTest, without_an_answering_port_the_lists_offer_com1_to_com10)
{
    PseudoComPorts keine; // takes the place of the two ports
    Bearbeiten([&](frmKommunikation& d) {
        QStringList ports;
        for (int n = 1; n <= 10; ++n)
            ports << QStringLiteral("COM%1").arg(n);
        // The entry for no port is added to the substitute list as well, so Tauris and club offer
        // eleven entries and the other two ten.
        EXPECT_EQ(Einträge(d.PlovaCom), ports);
        EXPECT_EQ(Einträge(d.UnikonCom), ports);
        EXPECT_EQ(Einträge(d.TaurisCom), ports + QStringList{"nicht vorhanden"});
        EXPECT_EQ(Einträge(d.ClubaCom), ports + QStringList{"nicht vorhanden"});
        d.reject();
    });
}

// Network and virtual ports are pseudo-terminals the system does not list: set by hand in the
// program ini, they are offered all the same; a path that is no terminal is not.
TEST_F(frmKommunikationTest, offers_the_ports_set_by_hand_that_the_system_does_not_list)
{
    Pseudoterminal netz;
    const QString datei = Datei(QStringLiteral("keinport"));
    // Opening for writing creates an empty ordinary file: the path exists but is no terminal, so
    // COM9 must not be offered.
    QFile(datei).open(QIODevice::WriteOnly);
    Gespeichert("COM7Pfad=" + netz.Pfad().toUtf8() + "\r\nCOM9Pfad=" + datei.toUtf8() + "\r\n");
    // The paths have to be in the ini before the assignments are taken from it. The empty port
    // list set next ensures that COM7 can only come from there.
    Portzuordnung::AusProgrammIni();
    Portzuordnung::PortlisteSetzen([] { return QStringList(); });

    Bearbeiten([&](frmKommunikation& d) {
        EXPECT_EQ(Einträge(d.PlovaCom), QStringList({"COM7"}));
        // One usable port is enough to keep the substitute list COM1 to COM10 away.
        EXPECT_EQ(Einträge(d.ClubaCom), QStringList({"COM7", "nicht vorhanden"}));
        d.reject();
    });
}

// The time-out typed, then Enter (OK is the default button).
TEST_F(frmKommunikationTest, ok_takes_a_time_out_of_2_to_120_seconds_only)
{
    struct Fall
    {
        const char* getippt;
        const char* gespeichert; // nullptr: refused
    };
    // Both borders are tried from each side: 1 and 2, 120 and 121. An empty box is refused like a
    // number out of range, and "010" counts as 10.
    const QList<Fall> fälle{
        {"1", nullptr}, {"121", nullptr}, {"999", nullptr}, {"", nullptr},
        {"2", "2"},     {"120", "120"},   {"010", "10"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.getippt);
        QFile::remove(ini);
        Gespeichert("PlovaTimeout=30\r\n");
        const QByteArray vorher = Dateiinhalt(ini);
        dialoge->meldungen.clear();

        Bearbeiten([&](frmKommunikation& d) {
            d.TimeoutLimit->setFocus(Qt::TabFocusReason);
            // Tab focus selects the old text, so one Backspace clears the whole box. That way the
            // empty case really ends with an empty box and not with the stored 30.
            QTest::keyClick(d.TimeoutLimit, Qt::Key_Backspace); // the selected "30"
            QTest::keyClicks(d.TimeoutLimit, QString::fromLatin1(fall.getippt));
            QTest::keyClick(d.TimeoutLimit, Qt::Key_Return);
            // An accepted value has already closed the dialog, so the checks on the refused state
            // must not run.
            if (fall.gespeichert) {
                EXPECT_FALSE(d.isVisible());
                return;
            }
            EXPECT_TRUE(d.isVisible());
            // A refusal keeps the dialog open, puts 0 into the box and selects it with the focus
            // there, so that the next digit typed replaces it.
            EXPECT_EQ(d.TimeoutLimit->text(), QStringLiteral("0"));
            EXPECT_TRUE(d.TimeoutLimit->hasFocus());
            EXPECT_EQ(d.TimeoutLimit->selectedText(), QStringLiteral("0"));
            EXPECT_EQ(Dateiinhalt(ini), vorher);
            // The dialog is still open after the refusal and has to be closed for Bearbeiten to
            // return.
            QTest::keyClick(d.TimeoutLimit, Qt::Key_Escape);
        });

        if (fall.gespeichert) {
            EXPECT_TRUE(dialoge->meldungen.isEmpty());
            EXPECT_EQ(Wert("PlovaTimeout"), QString::fromLatin1(fall.gespeichert));
        } else {
            // Stops the test when there is no message, since first() needs an entry.
            ASSERT_EQ(dialoge->meldungen.size(), 1);
            const SkriptDialogdienst::Meldung& m = dialoge->meldungen.first();
            EXPECT_EQ(m.text,
                      QStringLiteral("Timeout muß im Bereich von 2 bis 120 Sekunden liegen !!!"));
            EXPECT_EQ(m.titel, QStringLiteral("Eingabefehler"));
            EXPECT_EQ(m.symbol(), vbExclamation);
            EXPECT_EQ(m.knöpfe(), vbOKOnly);
            EXPECT_EQ(Dateiinhalt(ini), vorher);
        }
    }
}

TEST_F(frmKommunikationTest, the_time_out_box_selects_its_text_and_takes_digits_only)
{
    frmKommunikation d;
    ASSERT_TRUE(AktivZeigen(&d));
    d.TimeoutLimit->setText(QStringLiteral("12"));
    // The focus is moved away first, because setFocus on a box that already has it triggers no
    // focus event and so could not show the selection.
    d.cmdok->setFocus(Qt::TabFocusReason);
    d.TimeoutLimit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(d.TimeoutLimit->selectedText(), QStringLiteral("12"));

    // The selected 12 is replaced by the 3, the letter, signs, blank and comma are dropped, and
    // the 4 is appended: 34.
    QTest::keyClicks(d.TimeoutLimit, "3a- +,4");
    EXPECT_EQ(d.TimeoutLimit->text(), QStringLiteral("34"));
    // The box takes three characters at most: 5 still fits and gives 345, 6 is ignored.
    QTest::keyClicks(d.TimeoutLimit, "56");
    EXPECT_EQ(d.TimeoutLimit->text(), QStringLiteral("345"));
    QTest::keyClick(d.TimeoutLimit, Qt::Key_Backspace);
    EXPECT_EQ(d.TimeoutLimit->text(), QStringLiteral("34"));
}

// Writing ring information needs the fancier check: the two boxes hold together when clicked
// and when loaded.
TEST_F(frmKommunikationTest, the_ring_information_boxes_hold_together)
{
    struct Fall
    {
        const char* name;
        QByteArray gespeichert;
        const char* klicks; // "Z" the assignment box, "K" the fancier check, in order
        bool kontrolle;
        bool zuordnen;
    };
    // Checking the assignment also checks the fancier check, and clearing the check also clears
    // the assignment; the two other directions leave the partner alone. "ZK" thus goes from both
    // set to both clear, "ZZ" from both set to the check alone. Loading resolves a contradiction
    // in favour of the assignment.
    const QList<Fall> fälle{
        {"checking assignment checks the check", "", "Z", true, true},
        {"clearing the check clears assignment", "", "ZK", false, false},
        {"clearing assignment keeps the check", "", "ZZ", true, false},
        {"the check alone", "", "K", true, false},
        {"loaded: assignment without the check", "ZuordnenRingInfo=1\r\nRingKontrolle=0\r\n", "",
         true, true},
        {"loaded: the check alone", "ZuordnenRingInfo=0\r\nRingKontrolle=1\r\n", "", true, false},
        {"loaded: assignment only as exactly 1", "ZuordnenRingInfo=01\r\n", "", false, false},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gespeichert(fall.gespeichert);
        // Built directly and destroyed at the end of each round, since only the state of the boxes
        // is of interest and nothing is saved.
        frmKommunikation d;
        ASSERT_TRUE(AktivZeigen(&d));
        for (const char* k = fall.klicks; *k; ++k) {
            QCheckBox* box = *k == 'Z' ? d.chkRinginfoZuord : d.RinginfoKontrolle;
            box->setFocus(Qt::TabFocusReason);
            // Space toggles a box as a user does, so whatever the dialog attaches to the change
            // runs too.
            QTest::keyClick(box, Qt::Key_Space);
        }
        EXPECT_EQ(d.RinginfoKontrolle->isChecked(), fall.kontrolle);
        EXPECT_EQ(d.chkRinginfoZuord->isChecked(), fall.zuordnen);
    }
}

TEST_F(frmKommunikationTest,
       clearing_club_striking_disables_its_port_and_radio_clock_but_keeps_them)
{
    const QString programm = Datei(QStringLiteral("PLOVAClubabschlag.exe"));
    DateiSchreiben(programm, {});
    Gespeichert("ClubaCOM=5\r\nKlubabschlag=1\r\nKlubabschlag_Funkuhr=1\r\nClubAbsPfad=" +
                programm.toUtf8() + "\r\n");

    // Club striking is switched off, on and off again. The port and the radio clock only lose
    // their enabled state and keep their values, so they reappear unchanged when it is switched
    // on.
    Bearbeiten([&](frmKommunikation& d) {
        d.chkClub->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.chkClub, Qt::Key_Space);
        EXPECT_FALSE(d.ClubaCom->isEnabled());
        EXPECT_FALSE(d.chkCA_FU->isEnabled());
        EXPECT_EQ(d.ClubaCom->currentText(), QStringLiteral("COM5"));
        EXPECT_TRUE(d.chkCA_FU->isChecked());
        QTest::keyClick(d.chkClub, Qt::Key_Space);
        EXPECT_TRUE(d.ClubaCom->isEnabled());
        EXPECT_TRUE(d.chkCA_FU->isEnabled());
        QTest::keyClick(d.chkClub, Qt::Key_Space);
        Ok(d);
    });

    // OK stores the port and the radio clock although both are disabled. Only Klubabschlag says
    // that they are not in use.
    EXPECT_EQ(Wert("Klubabschlag"), QStringLiteral("0"));
    EXPECT_EQ(Wert("ClubaCOM"), QStringLiteral("5"));
    EXPECT_EQ(Wert("Klubabschlag_Funkuhr"), QStringLiteral("1"));
}

// A click writes the box's new state at once, and it stays when the dialog is cancelled.
TEST_F(frmKommunikationTest, the_real_time_box_writes_its_state_at_once)
{
    struct Fall
    {
        QByteArray gespeichert;
        int klicks;
        const char* danach; // after the clicks and a cancel
    };
    // Zero clicks cover the opposite fault: merely opening and cancelling must not change a stored
    // True.
    const QList<Fall> fälle{
        {"", 1, "True"},
        // Cleared and cancelled: a click that always stored "True" would leave real-time
        // reading on against what the box showed.
        {"", 2, "False"},
        {"Echtzeit=True\r\n", 1, "False"},
        {"Echtzeit=True\r\n", 0, "True"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.gespeichert.toStdString() + std::to_string(fall.klicks));
        QFile::remove(ini);
        Gespeichert(fall.gespeichert);
        const QByteArray vorher = Dateiinhalt(ini);

        Bearbeiten([&](frmKommunikation& d) {
            EXPECT_EQ(Dateiinhalt(ini), vorher); // loading writes nothing
            // The click goes to the left edge at half height, where the indicator is. A QCheckBox
            // reacts only on its indicator and text, so the middle of a wide box could miss it.
            for (int i = 0; i < fall.klicks; ++i)
                QTest::mouseClick(d.chkEchtzeit, Qt::LeftButton, {},
                                  QPoint(5, d.chkEchtzeit->height() / 2));
            // Read while the dialog is still open, which proves that the click itself wrote the
            // value; the check after the cancel proves that it stays.
            EXPECT_EQ(Wert("Echtzeit"), QString::fromLatin1(fall.danach));
            QTest::mouseClick(d.cmdabbrechen, Qt::LeftButton);
        });

        EXPECT_EQ(Wert("Echtzeit"), QString::fromLatin1(fall.danach));
    }
}

// Abbrechen, Esc and the close box leave the ini as it was.
TEST_F(frmKommunikationTest, cancelling_writes_nothing)
{
    // All three ways get the same changes first. Esc is sent to the port list, so it must reach
    // the dialog from a child that has the focus.
    const QList<std::pair<const char*, std::function<void(frmKommunikation&)>>> wege{
        {"Abbrechen",
         [](frmKommunikation& d) { QTest::mouseClick(d.cmdabbrechen, Qt::LeftButton); }},
        {"Esc", [](frmKommunikation& d) { QTest::keyClick(d.PlovaCom, Qt::Key_Escape); }},
        {"close box", [](frmKommunikation& d) { d.close(); }},
    };
    for (const auto& [name, schließen] : wege) {
        SCOPED_TRACE(name);
        Gespeichert("PlovaCOM=2\r\nTaurisCOM=na\r\nPlovaTimeout=25\r\n");
        const QByteArray vorher = Dateiinhalt(ini);

        Bearbeiten([&](frmKommunikation& d) {
            // Changes a list, a text and a box, so that each kind of input is pending. The
            // real-time box is left out on purpose, because it writes at once.
            d.PlovaCom->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d.PlovaCom, Qt::Key_Down);
            EXPECT_EQ(d.PlovaCom->currentText(), QStringLiteral("COM5"));
            d.TimeoutLimit->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(d.TimeoutLimit, "60");
            d.CheckDirekt->click();
            schließen(d);
        });

        EXPECT_EQ(Dateiinhalt(ini), vorher);
    }
}

// Picking a club port: the stored program, the default location in the configured folder of
// installed programs, the file dialog, in this order; what is found is written at once.
TEST_F(frmKommunikationTest, a_picked_club_port_finds_the_club_program_or_goes_back_to_none)
{
    const QString programme = Datei(QStringLiteral("Programme"));
    // Folder and file name below the configured program folder where the search looks after the
    // stored path.
    const QString vorgabe =
        programme + QStringLiteral("/PLOVA CLUB-Abschlag/PLOVAClubabschlag.exe");
    const QString gespeichert = Datei(QStringLiteral("alt/PLOVAClubabschlag.exe"));
    const QString gewählt = Datei(QStringLiteral("neu/PLOVAClubabschlag.exe"));
    const QString anderes = Datei(QStringLiteral("neu/Clubabschlag.exe"));
    // Both files the file dialog may return exist, so the wrongly named one is turned down for its
    // name and not because it cannot be found.
    for (const QString& datei : {gewählt, anderes}) {
        QDir().mkpath(QFileInfo(datei).path());
        DateiSchreiben(datei, {});
    }
    struct Fall
    {
        const char* name;
        QByteArray club; // the stored club port
        int gewählt;     // the entry picked: 0 COM2, 1 COM5, 2 "nicht vorhanden"
        bool gespeichertDa;
        bool ordnerGesetzt;
        bool vorgabeDa;
        std::optional<QString> datei; // the file dialog's answer; nothing: it must not open
        const char* liste;            // the list afterwards
        QString pfad;                 // ClubAbsPfad afterwards
    };
    // In `datei`, nullopt means that the dialog must not open, whereas QString() is a dialog the
    // user cancels. The stored program wins even if the default one exists too. Without a
    // configured folder the default file is not found although it is there. After a cancel or a
    // wrong name the list returns to none and the old path stays.
    const QList<Fall> fälle{
        // Nothing to be found: a search would open the dialog.
        {"none picked", "5", 2, false, true, false, std::nullopt, "nicht vorhanden", gespeichert},
        {"stored program exists", "na", 1, true, true, true, std::nullopt, "COM5", gespeichert},
        {"default location", "na", 1, false, true, true, std::nullopt, "COM5", vorgabe},
        {"nothing there: the dialog", "na", 0, false, true, false, gewählt, "COM2", gewählt},
        {"no folder configured: the dialog", "na", 1, false, false, true, gewählt, "COM5", gewählt},
        {"dialog cancelled", "na", 1, false, true, false, QString(), "nicht vorhanden",
         gespeichert},
        {"wrongly named file", "na", 1, false, true, false, anderes, "nicht vorhanden",
         gespeichert},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Files left by the case before would be found by the search, so both places are emptied
        // and then filled as the case asks.
        QFile::remove(gespeichert);
        QDir(programme).removeRecursively();
        if (fall.gespeichertDa) {
            QDir().mkpath(QFileInfo(gespeichert).path());
            DateiSchreiben(gespeichert, {});
        }
        if (fall.vorgabeDa) {
            QDir().mkpath(QFileInfo(vorgabe).path());
            DateiSchreiben(vorgabe, {});
        }
        Gespeichert("ClubaCOM=" + fall.club +
                    "\r\nKlubabschlag=1\r\nClubAbsPfad=" + gespeichert.toUtf8() + "\r\n");
        // Goes into the same ini, so it has to follow Gespeichert, which writes the file. An empty
        // value stands for a folder that is not configured.
        ProgrammIni.StringValue(SpezialordnerAbschnitt, QStringLiteral("42"),
                                fall.ordnerGesetzt ? programme : QString());
        dialoge->dateiwahlen.clear();
        // The answer must be waiting before the pick, because the dialog is opened by the pick
        // itself.
        if (fall.datei)
            dialoge->dateien.enqueue(*fall.datei);

        // Cancelled afterwards: what the rule wrote stays.
        Bearbeiten([&](frmKommunikation& d) {
            ClubWählen(d, fall.gewählt);
            EXPECT_EQ(d.ClubaCom->currentText(), QString::fromLatin1(fall.liste));
            QTest::keyClick(d.ClubaCom, Qt::Key_Escape);
        });

        EXPECT_EQ(Wert("ClubAbsPfad"), fall.pfad);
        // Counts the dialogs before looking at one: first() needs an entry, and a case that
        // expects none must not have opened any.
        ASSERT_EQ(dialoge->dateiwahlen.size(), fall.datei ? 1 : 0);
        if (fall.datei) {
            const Dateiwahl& wahl = dialoge->dateiwahlen.first();
            EXPECT_EQ(wahl.titel, QStringLiteral("PLOVAClubabschlag"));
            EXPECT_EQ(wahl.filter, QStringLiteral("PLOVAClubabschlag (PLOVAClubabschlag.exe)"));
            EXPECT_FALSE(wahl.speichern);
        }
    }
}

// Unlike the flight details, loading never looks for the club program: a stored port that is
// not listed shows "nicht vorhanden", a listed one stays without a search.
TEST_F(frmKommunikationTest, loading_never_runs_the_club_program_rule)
{
    for (const QByteArray& gespeichert :
         {QByteArray("ClubaCOM=9\r\n"), QByteArray("ClubaCOM=5\r\n")}) {
        // No ClubAbsPfad and no program folder are stored, so a search would have to end in the
        // file dialog and leave an entry in dateiwahlen.
        Gespeichert(gespeichert + "Klubabschlag=1\r\n");
        const QByteArray vorher = Dateiinhalt(ini);
        frmKommunikation d;
        EXPECT_EQ(d.ClubaCom->currentText(), gespeichert.contains('9')
                                                 ? QStringLiteral("nicht vorhanden")
                                                 : QStringLiteral("COM5"));
        EXPECT_EQ(Dateiinhalt(ini), vorher);
    }
    EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
}

// The link reads the section at every opening: what OK saved is what it opens next, without a
// restart.
TEST_F(frmKommunikationTest, the_control_unit_link_opens_with_the_port_and_time_out_saved_here)
{
    Zeitdienst::WartefaktorSetzen(1.0); // the connect's own half second for the simulator
    // Declared before the link that uses it, so it is destroyed after it.
    SerielleSchnittstelle comm;
    CommSetzen(&comm);
    // The simulated unit sits on COM5 only. COM2 can be opened but has nobody answering, so the
    // connect at the end succeeds only if the new port was really taken over.
    Bediengerätsimulator gerät(ports.Anschließen(5).Master());
    gerät.Starten();
    Gespeichert("PlovaCOM=2\r\nPlovaTimeout=30\r\n");
    Plovaverbindung verbindung;
    ASSERT_TRUE(verbindung.PlovaPortOeffnen());
    EXPECT_EQ(comm.CommPort(), 2);
    EXPECT_EQ(verbindung.AntwortTimeout, 30);
    // The port is released before the settings change, so the next opening starts from the ini and
    // not from a port still open.
    verbindung.PortSchließen();

    Bearbeiten([](frmKommunikation& d) {
        d.PlovaCom->setFocus(Qt::TabFocusReason);
        // One step down goes from COM2 to COM5. The 45 typed below replaces the selected 30, and
        // Enter saves both through the default button.
        QTest::keyClick(d.PlovaCom, Qt::Key_Down);
        d.TimeoutLimit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d.TimeoutLimit, "45");
        QTest::keyClick(d.TimeoutLimit, Qt::Key_Return);
    });

    // The same link object is used again, so values it had kept from its first opening would show
    // here as COM2 and 30.
    ASSERT_TRUE(verbindung.PlovaPortOeffnen());
    EXPECT_EQ(comm.CommPort(), 5);
    EXPECT_EQ(verbindung.AntwortTimeout, 45);
    // The unit on COM5 answers the connect.
    EXPECT_EQ(verbindung.PlovaVerbinden(false), QByteArrayLiteral("18.05.202407:30:05"));
    verbindung.PortSchließen();
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

} // namespace
