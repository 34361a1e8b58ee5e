/*
 * Drives the backup and restore window, first by itself and then through the menu commands of the
 * main window. Since exec() blocks, a test registers a step beforehand that runs on the shown
 * window, checks its controls and closes it. Answers to message boxes and folder dialogs are
 * queued in advance in the same way. The global database is shared state: the window closes it for
 * a restore, and the menu commands have to open it again or end the program.
 */
#include "MDBExport.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankabbild.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Testlaufwerk.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Expected once for each answer queued in the damaged database cases.
const QString Beschädigt = "Die Datenbank ist wahrscheinlich beschädigt.\nDie Datei ist keine "
                           "Datenbank oder beschädigt.\nWollen Sie die Daten der letzten "
                           "Datensicherung zurückholen?";
const QString InDenOrdner = "Die Datensicherung in den Ordner wurde erfolgreich durchgeführt.";

// The program folder with its database open, as the menus find it.
class Sicherungsfenster : public DatenbankTestumgebung
{
protected:
    QString sicher() const { return Datei("Sicher"); }

    // Shows a new window in the mode; `schritt` runs on it.
    void zeigen(int art, Dialogfuehrer::Schritt schritt)
    {
        // Has to be registered before exec(), which returns only when the window has closed; the
        // step must therefore close it, by Cancel or by a run that succeeds.
        führer.Erwarten("MDBExport", std::move(schritt));
        fenster = std::make_unique<MDBExport>();
        // The mode is read when the window is shown, so it is set between construction and exec():
        // 1 is the backup, 2 the restore. It is back at 0 after closing.
        fenster->SicherungsArt = art;
        fenster->exec();
    }

    Dialogfuehrer führer;
    // Kept after exec(), so that tests can still read the labels and the mode of the closed
    // window.
    std::unique_ptr<MDBExport> fenster;
};

TEST_F(Sicherungsfenster, the_backup_mode_shows_its_choices_and_the_disks_needed)
{
    // Length 0 keeps the small test database, which fits on one disk. 2'880'001 is one byte more
    // than 2 x 1'440'000, and a third disk is expected for it.
    for (const auto& [länge, text] : {std::pair<qint64, QString>{0, "- 1 Diskette wird benötigt"},
                                      {2'880'001, "- 3 Disketten werden benötigt"}}) {
        if (länge > 0) {
            // The database is closed before its file is replaced by filler bytes; here only the
            // length matters.
            Datenbank.reset();
            DateiSchreiben(Datenbankdatei(), QByteArray(länge, 'x'));
        }
        // `text = text` gives the step its own copy of the value bound by the loop.
        zeigen(1, [&, text = text](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Datensicherung");
            EXPECT_TRUE(Steuerelement<QFrame>(w, "fraDatenSichern")->isVisible());
            EXPECT_FALSE(Steuerelement<QFrame>(w, "fraDatenHolen")->isVisible());
            EXPECT_EQ(Steuerelement<QLabel>(w, "Label1")->text(),
                      "Wie wollen Sie die Datensicherung durchführen?");
            EXPECT_EQ(Steuerelement<QCheckBox>(w, "DiskVerteiler")->text(),
                      "Direkt auf Disketten sichern");
            EXPECT_TRUE(Steuerelement<QCheckBox>(w, "DiskVerteiler")->isChecked());
            EXPECT_EQ(Steuerelement<QCheckBox>(w, "HDVerteiler")->text(), "In Ordner sichern");
            EXPECT_FALSE(Steuerelement<QCheckBox>(w, "HDVerteiler")->isChecked());
            EXPECT_EQ(Steuerelement<QLabel>(w, "DiskLabel")->text(), text);
            EXPECT_EQ(Steuerelement<QLineEdit>(w, "DirSicher")->text(), sicher());
            EXPECT_EQ(Steuerelement<QPushButton>(w, "cmdok")->text(), "OK");
            Steuerelement<QPushButton>(w, "cmdabbrechen")->click();
        });
        // The default folder exists even though the window was cancelled.
        EXPECT_TRUE(QDir(sicher()).exists());
        EXPECT_EQ(fenster->SicherungsArt, 0);
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Sicherungsfenster, the_backup_mode_without_a_database_says_so_and_closes_at_once)
{
    // Closed first, as the file is removed from under it.
    Datenbank.reset();
    QFile::remove(Datenbankdatei());
    fenster = std::make_unique<MDBExport>();
    fenster->SicherungsArt = 1;

    fenster->exec();

    EXPECT_EQ(dialoge->texte(), QStringList{"Die benötigten Daten sind nicht vorhanden."});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    // The window was never shown: no step was registered, and none was needed to get out of
    // exec().
    EXPECT_TRUE(führer.gesehen.isEmpty());
    EXPECT_EQ(fenster->SicherungsArt, 0);
}

TEST_F(Sicherungsfenster, the_restore_mode_closes_the_database_and_offers_the_folder_on_choice)
{
    zeigen(2, [&](QWidget* w) {
        // Already closed when the window appears, before any choice is made, because a restore
        // replaces the file.
        EXPECT_FALSE(Datenbank);
        EXPECT_FALSE(Steuerelement<QFrame>(w, "fraDatenSichern")->isVisible());
        EXPECT_TRUE(Steuerelement<QFrame>(w, "fraDatenHolen")->isVisible());
        EXPECT_EQ(Steuerelement<QLabel>(w, "Label0")->text(),
                  "Von wo wollen Sie die Daten zurückholen?");
        auto* disk = Steuerelement<QRadioButton>(w, "GetDisk");
        auto* ordner = Steuerelement<QRadioButton>(w, "GetMDBDir");
        EXPECT_EQ(disk->text(), "Von Diskette(n)");
        EXPECT_EQ(ordner->text(), "Aus dem Ordner");
        EXPECT_TRUE(disk->isChecked());
        EXPECT_FALSE(Steuerelement<QLineEdit>(w, "DirGetSave")->isEnabled());
        // The folder field follows the radio buttons in both directions, and its path is filled in
        // already.
        ordner->click();
        EXPECT_TRUE(Steuerelement<QLineEdit>(w, "DirGetSave")->isEnabled());
        EXPECT_EQ(Steuerelement<QLineEdit>(w, "DirGetSave")->text(), sicher());
        disk->click();
        EXPECT_FALSE(Steuerelement<QLineEdit>(w, "DirGetSave")->isEnabled());
        Steuerelement<QPushButton>(w, "cmdabbrechen")->click();
    });
}

TEST_F(Sicherungsfenster, a_refused_backup_keeps_the_window_open_and_a_run_closes_it)
{
    Datenbank.reset();
    // Queued before the window opens; the folder button inside the step takes it as the user's
    // choice.
    dialoge->dateien.enqueue(Datei("Woanders"));
    zeigen(1, [&](QWidget* w) {
        // With the preset disk choice taken away neither target is selected, so OK is refused and
        // the window stays open for a second try.
        Steuerelement<QCheckBox>(w, "DiskVerteiler")->setChecked(false);
        Steuerelement<QPushButton>(w, "cmdok")->click();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(dialoge->letzterText(), "Sie müssen die Art der Datensicherung wählen.");
        Steuerelement<QCheckBox>(w, "HDVerteiler")->setChecked(true);
        Steuerelement<QToolButton>(w, "cmdDirSicher")->click();
        EXPECT_EQ(Steuerelement<QLineEdit>(w, "DirSicher")->text(), Datei("Woanders"));
        Steuerelement<QPushButton>(w, "cmdok")->click();
    });

    EXPECT_FALSE(fenster->isVisible());
    ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
    EXPECT_TRUE(dialoge->dateiwahlen[0].verzeichnis);
    // The folder dialog starts in the folder shown in the field, not in the one chosen afterwards.
    EXPECT_EQ(dialoge->dateiwahlen[0].ordner, sicher());
    EXPECT_EQ(dialoge->letzterText(), InDenOrdner);
    // One volume: the saved copy whole, a database of the rows the program keeps.
    Datenbankverbindung gesichert(Datei("Woanders/D001v001.vtd"));
    Datenbankverbindung stamm(Datenbankdatei());
    EXPECT_EQ(ZeilenAbbild(gesichert), ZeilenAbbild(stamm));
    // The preparation's copy goes when the window closes.
    EXPECT_FALSE(QFile::exists(Datei("Copy2.mdb")));
}

TEST_F(Sicherungsfenster, the_disk_run_shows_its_status_and_progress)
{
    Datenbank.reset();
    Testlaufwerk laufwerk;
    laufwerk.Einsetzen(dialoge);
    // The medium must be in the drive before OK is pressed. Saving to disk is preset, so the step
    // needs no other click.
    laufwerk.Einlegen(laufwerk.MediumAnlegen());
    zeigen(1, [&](QWidget* w) { Steuerelement<QPushButton>(w, "cmdok")->click(); });

    // Read after the run, from the closed window: the last status and the full bar remain.
    EXPECT_EQ(Steuerelement<QLabel>(fenster.get(), "StatusLabel")->text(),
              "Diskette 1 von 1 wird beschrieben");
    EXPECT_EQ(Steuerelement<QProgressBar>(fenster.get(), "StatusBar")->value(), 100);
    // Index 0 is the one medium created above; it holds the single volume under the same name as
    // in the folder backup.
    EXPECT_EQ(laufwerk.Dateien(0), QStringList{"D001v001.vtd"});
    EXPECT_EQ(dialoge->letzterText(),
              "Die Datensicherung auf Diskette wurde erfolgreich durchgeführt.");
}

// --- the menu commands ---

class Sicherungsmenü : public DatenbankTestumgebung
{
protected:
    Dialogfuehrer führer;
    FRMMAIN hauptfenster;
};

TEST_F(Sicherungsmenü, the_backup_reopens_the_database)
{
    führer.Erwarten("MDBExport", [&](QWidget* w) {
        // The menu command closes the database before it shows the window, and the checks after
        // the call show it open again on the same file.
        EXPECT_FALSE(Datenbank);
        Steuerelement<QCheckBox>(w, "DiskVerteiler")->setChecked(false);
        Steuerelement<QCheckBox>(w, "HDVerteiler")->setChecked(true);
        Steuerelement<QPushButton>(w, "cmdok")->click();
    });

    mnuDExport_Click(hauptfenster);

    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Pfad(), Datenbankdatei());
    EXPECT_EQ(dialoge->texte(), QStringList{InDenOrdner});
    EXPECT_TRUE(QFile::exists(Datei("Sicher/D001v001.vtd")));
    EXPECT_FALSE(hauptfenster.Geschlossen());
}

TEST_F(Sicherungsmenü, the_restore_brings_the_backup_back_and_upgrades_it)
{
    // A backup of a database as the installation makes it, without the upgrade's tables.
    QDir().mkpath(Datei("Sicher"));
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (5, 'Gesichert')");
    // Closed before copying, so the file on disk holds the inserted row.
    Datenbank.reset();
    QFile::copy(Datenbankdatei(), Datei("Sicher/D001v001.vtd"));
    StammdatenbankÖffnen();
    // Now the row exists in the backup alone; finding it later proves that the data came from
    // there.
    Datenbank->Ausführen("DELETE FROM Vereine");
    // The table must be missing beforehand, otherwise finding it after the restore would not show
    // that the upgrade ran.
    ASSERT_FALSE(Datenbank->Tabellen().contains("tmpASAuswertung"));
    // Queued for the questions of the restore itself; the window's step only picks the folder and
    // presses OK.
    dialoge->Antworten({vbYes, vbYes});
    führer.Erwarten("MDBExport", [&](QWidget* w) {
        Steuerelement<QRadioButton>(w, "GetMDBDir")->click();
        Steuerelement<QPushButton>(w, "cmdok")->click();
    });

    mnuDImport_Click(hauptfenster);

    ASSERT_TRUE(Datenbank);
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=5"), "Gesichert");
    EXPECT_TRUE(Datenbank->Tabellen().contains("tmpASAuswertung"));
    // After the restore a file of this name must lie beside the database.
    EXPECT_TRUE(QFile::exists(Datei("AltStamm.mdb")));
    EXPECT_FALSE(hauptfenster.Geschlossen());
}

// One course of the dialogue after a damaged database: the answers to the restore question and how
// many further windows they lead to.
struct Menüfall
{
    const char* name;
    std::vector<int> antworten;
    int fenster; // restore windows shown after the menu's own
};

// Found by GoogleTest through its name and argument type; a failing case is then printed by name
// instead of as raw bytes.
void PrintTo(const Menüfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// Reuses the menu fixture and adds the parameter, so the cases run with the same main window and
// step runner.
class BeschädigtNachMenü : public Sicherungsmenü, public ::testing::WithParamInterface<Menüfall>
{
};

TEST_P(BeschädigtNachMenü, offers_the_restore_at_most_twice_then_ends_the_program)
{
    const Menüfall& fall = GetParam();
    for (const int antwort : fall.antworten)
        dialoge->antworten.enqueue(antwort);
    // The window changes nothing; the database was damaged meanwhile.
    for (int i = 0; i <= fall.fenster; ++i)
        führer.Erwarten("MDBExport", [&](QWidget* w) {
            // Without a valid file header the bytes are no SQLite database, so reopening fails
            // after each window, including those opened by a Yes.
            DateiSchreiben(Datenbankdatei(), QByteArray(4096, 'x'));
            Steuerelement<QPushButton>(w, "cmdabbrechen")->click();
        });

    mnuDImport_Click(hauptfenster);

    // One question per answer, then one closing error: "declined" gives two boxes,
    // "twice_then_no_question" gives three, as no third question is asked.
    QStringList erwartet(static_cast<qsizetype>(fall.antworten.size()), Beschädigt);
    ASSERT_EQ(dialoge->meldungen.size(), erwartet.size() + 1);
    EXPECT_EQ(dialoge->texte().mid(0, erwartet.size()), erwartet);
    EXPECT_TRUE(dialoge->letzterText().startsWith("Fehler 3049 ist beim Programmstart "
                                                  "aufgetreten!\n"));
    EXPECT_EQ(dialoge->meldungen.back().stil, vbExclamation);
    EXPECT_EQ(führer.gesehen.size(), fall.fenster + 1);
    // Without a usable database the program ends: the main window is closed and no database is
    // left open.
    EXPECT_TRUE(hauptfenster.Geschlossen());
    EXPECT_FALSE(Datenbank);
}

// The last argument builds the test names from the cases, which is why these names consist of
// letters and underscores.
INSTANTIATE_TEST_SUITE_P(Sicherung, BeschädigtNachMenü,
                         ::testing::Values(Menüfall{"declined", {vbNo}, 0},
                                           Menüfall{"twice_then_no_question", {vbYes, vbYes}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
