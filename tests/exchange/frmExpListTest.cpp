/*
 * Drives the list window with simulated keys and clicks and checks the outcome: messages, files on
 * a test diskette, print jobs and a PDF. The fixture supplies the drive, the printer and a fixed
 * time; Rennen lays out the input files, and Erstellen fills in the form and presses the button.
 * Most results are compared with pages the list builders make from the same lines, so these tests
 * chiefly cover checking, naming, saving and printing, while a few literal texts pin the content.
 * Runs within one test share one window, so boxes, messages and disturbances must be reset between
 * them.
 */
#include "frmExpList.h"

#include "Dateitests.h"
#include "Fehler.h"
#include "Pdftext.h"
#include "Programm.h"
#include "QtDrucker.h"
#include "Rekonstruktionsdaten.h"
#include "Testdrucker.h"
#include "Testlaufwerk.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The window "Exportdatei-Listen erstellen" driven as a clerk drives it: the boxes typed, the
// options clicked, a diskette with the files of a race in the removable drive.

namespace {

using namespace Listenrekonstruktion;

// The length of this name counts: the checks test lays out W01203.D00 instead and expects the
// files to be refused.
const QString WName = QStringLiteral("W012031926_0017.D00");
// The basketing list is saved under the name of the W file with K as its first letter.
const QString KName = QStringLiteral("K012031926_0017.D00");

// The last line gets its line end too, so a file made here never stops in the middle of a record;
// an empty list gives an empty file.
QByteArray Inhalt(const QList<QByteArray>& zeilen)
{
    QByteArray inhalt;
    for (const QByteArray& zeile : zeilen)
        inhalt += zeile + "\r\n";
    return inhalt;
}

// The W file of the race: version line and header, Janssen (04 001), Müller (05 012) with two
// pigeons and a clock, Weber (05 013) with one pigeon.
const QList<QByteArray> WZeilen{
    "***Version 1.00 Revision 0 - 09.05.2026",
    "009052607300000Reims               Champagne           4915123004021230012-2023",
    Züchtersatz("04001", QStringLiteral("Janssen")),
    "304001 B2400345678 10905130000        0000",
    Züchtersatz("05012", QStringLiteral("Müller, Hans")),
    Taubensatz(),
    Taubensatz("NL", "25", "01234567", "1005063015", "V  M  CD", "12"),
    "2050121080518300009052015422015101",
    Züchtersatz("05013", QStringLiteral("Weber")),
    "305013  2612340078w10905140509VWPMABCD03",
};
// The second ring carries 05013 and must be missing from Müller's list. The PDF test shows this:
// the first and third records come out numbered 1 and 2.
const QList<QByteArray> TZeilen{
    Ringsatz("D ", "04", "01230456", "w", "FFFFFFFFFF"),
    Ringsatz("NL", "26", "01234567", "m", "0A1B2C3D4E", "05013"),
    Ringsatz("A ", "21", "01400123", "m", "0A1B2C3D4E"),
};

// The tests fill this by position: save, print, ring list, basketing list. A field moved or
// inserted would silently change what their braces mean.
struct Optionen
{
    bool speichern = false;
    bool drucken = false;
    bool ringliste = false;
    bool einsatzliste = false;
};

// The window is a member, so it is built before SetUp sets the time and inserts the diskette; it
// has to look at both when the command runs, not when it is constructed.
class Exportlistenfenster : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        // The builders are given the same Jetzt, so date and time in the page heads agree with
        // those the window prints. With the running clock the comparison would fail.
        Zeitdienst::JetztSetzen(Jetzt);
        laufwerk.Einsetzen(dialoge);
        // The number is kept because a test may empty the drive and later insert this same medium
        // again.
        diskette = laufwerk.MediumAnlegen();
        laufwerk.Einlegen(diskette);
    }

public: // the failures of a table set themselves up through the fixture
    // Goes by the number of the medium and not through the drive, so the files can be reached
    // whatever is inserted at the moment.
    QString AufDiskette(const QString& name) const
    {
        return PfadVerbinden(laufwerk.Medienordner(diskette), name);
    }
    void Ablegen(const QString& name, const QByteArray& inhalt)
    {
        DateiSchreiben(AufDiskette(name), inhalt);
    }
    // The W, S and T files of the race; the T file with the race-type prefix of the export.
    void Rennen(const QString& tName = QStringLiteral("T1_01203.D00"))
    {
        Ablegen(WName, Inhalt(WZeilen));
        Ablegen(QStringLiteral("S01203.D00"), "4050120000000Müller, Hans\r\n");
        // The name decides where the ring list goes: T1_01203.D00 leads to R1_01203.D00, and
        // T01203.D00 to R01203.D00.
        Ablegen(tName, Inhalt(TZeilen));
    }

    // Types the numbers, clicks the options and "Liste(n) erstellen".
    void Erstellen(const QString& vnr, const QString& znr, const Optionen& optionen)
    {
        // Keys are added to what the box already holds, so a second run has to clear both boxes
        // first.
        QTest::keyClicks(fenster.txtVNr, vnr);
        QTest::keyClicks(fenster.txtZNr, znr);
        const std::pair<QCheckBox*, bool> kästchen[] = {
            {fenster.chkSave, optionen.speichern},
            {fenster.chkPrint, optionen.drucken},
            {fenster.chkRList, optionen.ringliste},
            {fenster.chkAList, optionen.einsatzliste},
        };
        for (const auto& [kasten, an] : kästchen) {
            // A click toggles, and the boxes keep their state from one table row to the next, so
            // only those that differ are clicked. The point near the left edge hits the box
            // itself; the middle of a wide widget can lie beyond its caption, where a click does
            // nothing.
            if (kasten->isChecked() != an)
                QTest::mouseClick(kasten, Qt::LeftButton, {}, QPoint(5, kasten->height() / 2));
            EXPECT_EQ(kasten->isChecked(), an);
        }
        // The tests read messages and files straight after this click without waiting, so the
        // command has to be finished when it returns.
        QTest::mouseClick(fenster.cmdList, Qt::LeftButton);
    }

    // Müller's pages as the builders make them.
    static QStringList Einsatzseiten_Müller()
    {
        // 5 is the index of the first line after Müller's record: version 0, header 1, Janssen 2,
        // his pigeon 3, Müller 4. A line inserted before him in WZeilen must move it.
        return Einsatzseiten(WZeilen, 5, Müller, 50, Jetzt).seiten;
    }
    static QStringList Ringseiten_Müller() { return Ringseiten(TZeilen, Müller, 50, Jetzt); }

    // Members are destroyed in reverse order, so the window, declared last, goes before the drive
    // and the printer it works with.
    Testlaufwerk laufwerk;
    int diskette = 0;
    Testdruckerschutz schutz;
    frmExpList fenster;
};

// Both lists saved, but not printed; the saving test relies on this when it expects an empty
// printer log.
const Optionen Alles{true, false, true, true};

} // namespace

TEST_F(Exportlistenfenster, the_window_shows_its_controls_with_their_captions)
{
    fenster.show();
    // Qt reports a focus widget only for the active window; without this the last check would get
    // null.
    QApplication::setActiveWindow(&fenster);

    EXPECT_EQ(fenster.windowTitle(), QStringLiteral("Exportdatei-Listen erstellen"));
    EXPECT_TRUE(fenster.Label1->text().startsWith(QStringLiteral(
        "Die Funktion erstellt Listen, die die Daten der Exportdateien enthalten.")));
    EXPECT_EQ(fenster.fra[0]->title(), QStringLiteral("Auswahl"));
    EXPECT_EQ(fenster.fra[1]->title(), QStringLiteral("Die Liste ..."));
    EXPECT_EQ(fenster.fra[2]->title(), QStringLiteral("Aktion(en)"));
    EXPECT_EQ(fenster.chkSave->text(), QStringLiteral("... speichern"));
    EXPECT_EQ(fenster.chkPrint->text(), QStringLiteral("... ausdrucken"));
    EXPECT_EQ(fenster.chkRList->text(), QStringLiteral("Ringliste erstellen"));
    EXPECT_EQ(fenster.chkAList->text(), QStringLiteral("Einsatzliste für Auflaßorte"));
    EXPECT_EQ(fenster.cmdList->text(), QStringLiteral("Liste(n) erstellen"));
    EXPECT_EQ(fenster.cmdabbrechen->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QApplication::focusWidget(), fenster.txtVNr);
}

// Each row satisfies the checks before its own and fails the next one. The first row fails them
// all and must still give a single message, the one about printing or saving.
TEST_F(Exportlistenfenster, the_checks_come_in_order_each_ending_the_command_with_its_message)
{
    const QString fehlen = QStringLiteral(
        "Die benötigten Dateien (W, S, T) befinden sich nicht auf der Diskette in Laufwerk 'A:'!");
    // Expected where three files with a "D" extension are there but do not make up the set; with
    // none or just one of them the shorter message comes.
    const QString unvollständig = QStringLiteral(
        "Die benötigten Dateien (W, S, T) befinden sich nicht auf der Diskette in Laufwerk "
        "'A:',!\r\nFalls doch, so stellen Sie sicher, daß sich keine anderen Dateien mirt den "
        "Anfangsbuchstaben auf der Diskette befinden!");
    const struct
    {
        const char* name;
        QStringList dateien;
        QString vnr, znr;
        Optionen optionen;
        QString meldung;
    } fälle[] = {
        {"neither print nor save, nothing else either",
         {},
         "",
         "",
         {false, false, false, false},
         "Sie müssen angeben, ob Sie die Liste drucken oder speichern wollen!"},
        {"no list chosen",
         {},
         "",
         "",
         {true, false, false, false},
         "Sie müssen (min.) eine Aktion auswählen!"},
        {"no club number",
         {},
         "",
         "12",
         {false, true, true, false},
         "Sie müssen noch Angaben zum Züchter machen!"},
        {"no fancier number",
         {},
         "5",
         "",
         {true, false, false, true},
         "Sie müssen noch Angaben zum Züchter machen!"},
        {"an empty diskette", {}, "5", "12", Alles, fehlen},
        {"files without a \"d\" extension are not seen",
         {"S01203.txt", "T01203.txt", "W012031926_0017.txt", "S01203.D00"},
         "5",
         "12",
         Alles,
         fehlen},
        {"no S file",
         {"A01203.D00", "T01203.D00", "W012031926_0017.D00"},
         "5",
         "12",
         Alles,
         unvollständig},
        {"only a W name of another length",
         {"S01203.D00", "T01203.D00", "W01203.D00"},
         "5",
         "12",
         Alles,
         unvollständig},
    };
    fenster.show();
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The folder is emptied by removing and creating it again; files left from the row before
        // could change which message comes.
        QDir(laufwerk.Medienordner(diskette)).removeRecursively();
        QDir().mkpath(laufwerk.Medienordner(diskette));
        // The same lines go under every name, since these rows differ in file names and not in
        // contents.
        for (const QString& name : fall.dateien)
            Ablegen(name, Inhalt(WZeilen));
        fenster.txtVNr->clear();
        fenster.txtZNr->clear();
        dialoge->meldungen.clear();

        Erstellen(fall.vnr, fall.znr, fall.optionen);

        // Exactly one message, and ASSERT because the next line reads the first entry.
        ASSERT_EQ(dialoge->texte(), QStringList({fall.meldung}));
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
        // Nothing padded, nothing written.
        EXPECT_EQ(fenster.txtVNr->text(), fall.vnr);
        // The drive lists its files sorted, the table does not: S01203.D00 stands last in its row
        // but comes before S01203.txt.
        QStringList dateien = fall.dateien;
        dateien.sort();
        EXPECT_EQ(laufwerk.Dateien(diskette), dateien);
        EXPECT_TRUE(fenster.isEnabled());
    }
}

TEST_F(Exportlistenfenster, the_numbers_are_padded_in_their_boxes_and_both_lists_saved)
{
    Rennen();
    // A basketing list of an earlier run goes first.
    Ablegen(KName, "alt");
    fenster.show();

    Erstellen(QStringLiteral("5"), QStringLiteral("12"), Alles);

    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_EQ(fenster.txtVNr->text(), QStringLiteral("05"));
    EXPECT_EQ(fenster.txtZNr->text(), QStringLiteral("012"));
    const QStringList einsatz = Einsatzseiten_Müller();
    // Only a list of a single page can be compared as page 0 plus one line end, as done below.
    ASSERT_EQ(einsatz.size(), 1);
    EXPECT_EQ(Dateiinhalt(AufDiskette(KName)), Codepage::AlsAnsi(einsatz[0] + "\r\n"));
    // Builder and window could agree on a wrong page; this literal line makes sure it really is
    // Müller's.
    EXPECT_TRUE(einsatz[0].contains(QStringLiteral("NAME      : Müller, Hans    ")));
    EXPECT_EQ(Dateiinhalt(AufDiskette(QStringLiteral("R1_01203.D00"))),
              Codepage::AlsAnsi(Ringseiten_Müller()[0] + "\r\n"));
    EXPECT_TRUE(schutz.drucker->protokoll.isEmpty());
    EXPECT_TRUE(fenster.isEnabled());
    // A wait cursor still set here would stay over the whole application after the command.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Run again, the boxes keep their padded numbers: the same files, not appended to.
    fenster.txtVNr->clear();
    fenster.txtZNr->clear();
    Erstellen(QStringLiteral("05"), QStringLiteral("012"), Alles);
    EXPECT_EQ(Dateiinhalt(AufDiskette(KName)), Codepage::AlsAnsi(einsatz[0] + "\r\n"));
    EXPECT_EQ(Dateiinhalt(AufDiskette(QStringLiteral("R1_01203.D00"))),
              Codepage::AlsAnsi(Ringseiten_Müller()[0] + "\r\n"));
}

TEST_F(Exportlistenfenster, printed_lists_come_one_after_the_other_on_the_printer)
{
    Rennen();
    fenster.show();

    Erstellen(QStringLiteral("05"), QStringLiteral("012"), {false, true, true, true});

    Testdrucker& drucker = *schutz.drucker;
    // The three steps appear twice: each list is a print job of its own, not a further page of the
    // first.
    EXPECT_EQ(drucker.protokoll,
              QStringList({"Schrift Courier New 10", "Beginnen", "DokumentBeenden",
                           "Schrift Courier New 10", "Beginnen", "DokumentBeenden"}));
    // The last job is the basketing list.
    ASSERT_EQ(drucker.blätter.size(), 1);
    EXPECT_EQ(drucker.blätter[0].join(QStringLiteral("\r\n")), Einsatzseiten_Müller()[0]);
    // Printing alone leaves the diskette as it was, with neither a K nor an R file added.
    EXPECT_EQ(laufwerk.Dateien(diskette),
              QStringList({"S01203.D00", "T1_01203.D00", "W012031926_0017.D00"}));
}

TEST_F(Exportlistenfenster, the_race_schedule_file_beside_survives_a_saved_ring_list)
{
    // Without the prefix the ring list would have to be saved as R01203.D00, the very name the
    // race schedule has.
    Rennen(QStringLiteral("T01203.D00"));
    const QByteArray reiseplan = Dateiinhalt(Testdaten(QStringLiteral("austausch/R01203.D00")));
    Ablegen(QStringLiteral("R01203.D00"), reiseplan);
    fenster.show();

    Erstellen(QStringLiteral("5"), QStringLiteral("12"), Alles);

    // The window tells an old ring list, which the saving test sees replaced, from a foreign file
    // of that name, which it reports and leaves alone.
    EXPECT_EQ(dialoge->texte(),
              QStringList({"Die Datei R01203.D00 ist keine Ringliste und bleibt unverändert."}));
    EXPECT_EQ(Dateiinhalt(AufDiskette(QStringLiteral("R01203.D00"))), reiseplan);
    // The refused ring list does not end the command; the basketing list is still saved.
    EXPECT_EQ(Dateiinhalt(AufDiskette(KName)),
              Codepage::AlsAnsi(Einsatzseiten_Müller()[0] + "\r\n"));
}

TEST_F(Exportlistenfenster, a_fanciers_record_as_the_last_line_ends_the_walk)
{
    Rennen();
    // Replaces the W file with one that stops at Müller's record. With no line after it there is
    // nothing to list, so no K file and no message are expected, while the ring list, which comes
    // from the T file, is still made.
    Ablegen(WName, Inhalt({WZeilen[0], WZeilen[1], Züchtersatz("05012")}));
    fenster.show();

    Erstellen(QStringLiteral("05"), QStringLiteral("012"), Alles);

    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_FALSE(QFile::exists(AufDiskette(KName)));
    EXPECT_TRUE(QFile::exists(AufDiskette(QStringLiteral("R1_01203.D00"))));
}

TEST_F(Exportlistenfenster, a_failure_ends_the_command_with_its_error_and_the_window_usable)
{
    const struct
    {
        const char* name;
        // Called after the race files are laid out, so each disturbance strikes a diskette that
        // would otherwise work.
        std::function<void(Exportlistenfenster&)> störung;
        Optionen optionen;
        long nummer;
    } fälle[] = {
        {"no medium in the drive",
         [](Exportlistenfenster& t) { t.laufwerk.Einlegen(Testlaufwerk::Leer); }, Alles,
         Fehlernummer::LaufwerkNichtBereit},
        {"the drive's folder missing",
         [](Exportlistenfenster& t) {
             QDir(t.laufwerk.Medienordner(t.diskette)).removeRecursively();
         },
         Alles, Fehlernummer::PfadNichtGefunden},
        {"a full diskette",
         [](Exportlistenfenster& t) {
             // On Linux every write to /dev/full fails for lack of space. Only the basketing list
             // is chosen in this row, so the link under its name is what the command runs into.
             ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), t.AufDiskette(KName)));
         },
         {true, false, false, true},
         Fehlernummer::DatenträgerVoll},
        {"a printer error",
         [](Exportlistenfenster& t) {
             // Only the "Drucken" call throws; the calls before it go through, so the error comes
             // in the middle of a job.
             t.schutz.drucker->eingriff = [](const QString& aufruf) {
                 if (aufruf == QLatin1String("Drucken"))
                     throw Fehler(Fehlernummer::Druckerfehler);
             };
         },
         {false, true, true, false},
         Fehlernummer::Druckerfehler},
    };
    fenster.show();
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Undoes the earlier rows: the medium goes back into the drive, its folder is created if
        // missing, and the race files are written anew.
        laufwerk.Einlegen(diskette);
        QDir().mkpath(laufwerk.Medienordner(diskette));
        Rennen();
        dialoge->meldungen.clear();
        fall.störung(*this);
        fenster.txtVNr->clear();
        fenster.txtZNr->clear();

        Erstellen(QStringLiteral("5"), QStringLiteral("12"), fall.optionen);

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        // Only the beginning is compared, with the error number and procedure name; the whole text
        // is shown if it does not match.
        EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(
            QStringLiteral("Fehler %1 ist in der Prozedur 'cmdList' aufgetreten!\n")
                .arg(fall.nummer)))
            << dialoge->meldungen[0].text.toStdString();
        EXPECT_FALSE(dialoge->meldungen[0].beschäftigt);
        EXPECT_TRUE(fenster.isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        schutz.drucker->eingriff = nullptr;
        // Takes away the link, not its target; left in place, it would make later writes under
        // this name fail as well.
        QFile::remove(AufDiskette(KName));
    }
}

TEST_F(Exportlistenfenster, the_number_boxes_take_digits_only_and_entering_one_selects_its_text)
{
    fenster.show();
    QApplication::setActiveWindow(&fenster);

    QTest::keyClicks(fenster.txtVNr, QStringLiteral("a5-b"));
    EXPECT_EQ(fenster.txtVNr->text(), QStringLiteral("5"));
    QTest::keyClick(fenster.txtVNr, Qt::Key_Backspace);
    QTest::keyClicks(fenster.txtVNr, QStringLiteral("7"));
    QTest::keyClick(fenster.txtVNr, Qt::Key_Tab);
    EXPECT_EQ(fenster.txtVNr->text(), QStringLiteral("7"));
    // The x is dropped and the box is full after three digits: 1, 2 and 3 stay, 4 and 5 are lost.
    QTest::keyClicks(fenster.txtZNr, QStringLiteral("1x2345"));
    EXPECT_EQ(fenster.txtZNr->text(), QStringLiteral("123"));

    QTest::keyClick(fenster.txtZNr, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), fenster.txtVNr);
    EXPECT_EQ(fenster.txtVNr->selectedText(), QStringLiteral("7"));
    // Since the 7 is selected, the new digit replaces it; without the selection the box would hold
    // both digits.
    QTest::keyClicks(fenster.txtVNr, QStringLiteral("3"));
    EXPECT_EQ(fenster.txtVNr->text(), QStringLiteral("3"));
}

TEST_F(Exportlistenfenster, Abbrechen_and_the_close_box_close_the_window)
{
    fenster.show();
    QTest::mouseClick(fenster.cmdabbrechen, Qt::LeftButton);
    EXPECT_FALSE(fenster.isVisible());

    // The window belongs to the fixture, so closing may only hide it; showing it a second time
    // depends on that.
    fenster.show();
    EXPECT_TRUE(fenster.close());
    EXPECT_FALSE(fenster.isVisible());
}

TEST_F(Exportlistenfenster, a_ring_list_printed_to_pdf_reads_back_column_for_column)
{
    const QString pdf = Datei(QStringLiteral("ringliste.pdf"));
    // Takes the place of the test printer, so this run goes through real Qt printing into a file.
    DruckerSetzen(std::make_shared<QtDrucker>(pdf));
    Rennen();
    fenster.show();

    Erstellen(QStringLiteral("5"), QStringLiteral("12"), {false, true, true, false});

    EXPECT_EQ(dialoge->texte(), QStringList());
    // "Courier New" at 10 points: 6 points a character.
    const QStringList seiten = PdfSeiten(pdf, 6);
    ASSERT_EQ(seiten.size(), 1);
    const QString rechts(52, u' ');
    // The rules are as long as the lines above them, 46 and 32 characters. Of the ten characters
    // of an electronic ring the list shows the first eight: 0A1B2C3D4E becomes 0A1B2C3D.
    EXPECT_EQ(PdfZeilen(seiten[0]),
              QStringList({
                  "Rekonstruierte RINGLISTE , RegV-Nr 012 , RV 03",
                  QString(46, u'='),
                  QStringLiteral("VEREINSNR.: 05") + QString(38, u' ') + Programm::Kennung(),
                  QStringLiteral("ZÜCHTERNR.: 012") + QString(37, u' ') + "09.05.2026",
                  QStringLiteral("NAME      : Müller, Hans") + QString(28, u' ') + "14:05 Uhr",
                  rechts + "Seite 1",
                  "",
                  " NR. VERBANDSNUMMER     EL. RING",
                  QString(32, u'-'),
                  "  1. 00123 04   456 w   FFFFFFFF",
                  "  2. A0140 21   123 m   0A1B2C3D",
              }));
}
