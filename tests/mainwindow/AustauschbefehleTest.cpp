/*
 * Drives the import and export commands of the main window against real files in the test's
 * temporary folder. Paths queued beforehand answer the file dialogs in order, queued replies
 * answer the questions, and scripted steps operate the program's own windows. Each test then
 * compares the files, the database and the visible list. The flight-data and remote-strike
 * commands also depend on the selected race and the global AktFlugnummer, so tests set both on
 * purpose. The download test replaces the remote server with a local HTTP server.
 */
#include "Abwarten.h"
#include "Codepage.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "HttpTestserver.h"
#include "Listeninhalt.h"
#include "Testverein.h"
#include "Zeitdienst.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The exchange files from the main window's menus "Stamm&daten / &Exportieren" and
// "&Importieren", and the flight-data files from "&Flugdaten / &Exportieren".

namespace {

class Austauschbefehle : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        // The numbers reappear zero-padded in the exchange file names: 12 and 3 give the 01203 of
        // A01203.D00.
        Testverband(*Datenbank).Einfügen("RV", {{"KVNr", 12}, {"RVNr", 3}, {"Name", "RV"}});
    }

    // Writes the lines (CP1252, CR LF) as a file and queues it for the next file dialog.
    QString Datei(const QString& name, const QStringList& zeilen)
    {
        QByteArray inhalt;
        for (const QString& zeile : zeilen)
            inhalt += Codepage::AlsAnsi(zeile) + "\r\n";
        const QString pfad = QDir(ordner.path()).filePath(name);
        DateiSchreiben(pfad, inhalt);
        dialoge->dateien.enqueue(pfad);
        return pfad;
    }
};

} // namespace

TEST_F(Austauschbefehle, the_release_site_import_from_its_view_reloads_the_list_and_remeasures)
{
    // The view is opened before the import, so Calais can appear in the list only if the import
    // reloads it.
    Ansicht(QStringLiteral("O"));
    Datei(QStringLiteral("A01203.D00"),
          {QStringLiteral("Calais              Hafen                 01511230 505512300042")});

    fenster->mnuImportA->trigger();

    EXPECT_TRUE(Zeilen(fenster->Liste).join('\n').contains(QStringLiteral("Calais")));
    const qint64 calais =
        Datenbank->Einzelwert(QStringLiteral("SELECT ID FROM Orte WHERE Name='Calais'"))
            .toLongLong();
    // Equal counts mean that the new site got one distance for each fancier in the database.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("ZüchterEntfernungen"), QStringLiteral("OrtID=?"),
                     {calais}),
              Anzahl(*Datenbank, QStringLiteral("Züchter")));
    // The association's own distance to the site is filled in as well.
    EXPECT_GT(
        Datenbank->Einzelwert(QStringLiteral("SELECT RVEntfernung FROM Orte WHERE ID=?"), {calais})
            .toInt(),
        0);
}

TEST_F(Austauschbefehle, the_release_site_import_elsewhere_leaves_the_list_alone)
{
    // The window still shows its starting view here, so the import must change the database and
    // leave these lines as they are.
    const QStringList vorher = Zeilen(fenster->Liste);
    Datei(QStringLiteral("A01203.D00"),
          {QStringLiteral("Calais              Hafen                 01511230 505512300042")});

    fenster->mnuImportA->trigger();

    EXPECT_EQ(Zeilen(fenster->Liste), vorher);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte"), QStringLiteral("Name='Calais'")), 1);
}

TEST_F(Austauschbefehle, the_race_schedule_import_reloads_the_race_schedule)
{
    Datei(QStringLiteral("R01203.D00"), {QStringLiteral("20Reims               0505260700102"
                                                        "0402123049151230")});
    // Answers the question asked before the schedule is taken over.
    dialoge->Antworten({vbYes});

    fenster->mnuImpReiseplan->trigger();

    // Race 20 is the only one left in the list: the import replaces the earlier schedule instead
    // of adding to it.
    EXPECT_EQ(IDs(fenster->Liste), QList<qint32>{20});
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("Import des Reiseplans wurde abgeschlossen."));
}

TEST_F(Austauschbefehle, the_exports_write_the_files_chosen_in_their_dialogs)
{
    const QString a = QDir(ordner.path()).filePath(QStringLiteral("A01203.D00"));
    const QString r = QDir(ordner.path()).filePath(QStringLiteral("R01203.D00"));
    // The dialogs take paths from the front of the queue, so the order must match the two triggers
    // below.
    dialoge->dateien.enqueue(a);
    dialoge->dateien.enqueue(r);

    fenster->mnuExportA->trigger();
    fenster->mnuExpReiseplan->trigger();

    // Each site is one record ending in CR LF, so counting the line ends counts the records.
    EXPECT_EQ(Dateiinhalt(a).count("\r\n"), Anzahl(*Datenbank, QStringLiteral("Orte")));
    EXPECT_EQ(Dateiinhalt(r).count("\r\n"), 7); // race 8 has no site
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Austauschbefehle,
       the_association_file_written_from_the_menu_is_read_back_and_the_list_reloads)
{
    const QString s = QDir(ordner.path()).filePath(QStringLiteral("S01203.D00"));
    // The same path is queued twice, here for the export and further down for the import that
    // reads the file back.
    dialoge->dateien.enqueue(s);
    fenster->mnuExportS->trigger();
    ASSERT_EQ(Dateiinhalt(s).left(6), QByteArray("1012\r\n"));
    Ansicht(QStringLiteral("VZ"));
    // The marker exists only in the list item, not in the database. It disappears if the list is
    // rebuilt and stays if it is not.
    fenster->Liste->item(0)->setText(QStringLiteral("unreloaded"));
    dialoge->dateien.enqueue(s);
    dialoge->Antworten({vbNo}); // the foreign fancier of club 100 is not in the file

    fenster->mnuImportS->trigger();

    EXPECT_FALSE(Zeilen(fenster->Liste).contains(QStringLiteral("unreloaded")));
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("3 Vereine und 3 Züchter wurden übernommen."));
}

TEST_F(Austauschbefehle, the_pigeon_file_follows_the_young_birds_option_and_is_read_back)
{
    const QString t = QDir(ordner.path()).filePath(QStringLiteral("T01203.D00"));
    // A text set beforehand shows that the export puts the status line back as it found it.
    fenster->StatusTextSetzen(QStringLiteral("vorher"));
    dialoge->dateien.enqueue(t);
    fenster->mnuExportT->trigger();
    const int alle = static_cast<int>(Dateiinhalt(t).count("\r\n"));
    // The fanciers of club 100 are foreign, so their pigeons are left out of the file.
    EXPECT_EQ(alle, Anzahl(*Datenbank, QStringLiteral("Tauben"),
                           QStringLiteral("ZüchterID IN (SELECT ID FROM Züchter WHERE VNr<>100)")));
    EXPECT_EQ(fenster->StatusText(), QStringLiteral("vorher"));

    // Turns the young-birds option on, which limits the second export to the year 26.
    fenster->mnuJungtauben->trigger();
    // The same path is used again, so the counts below also show that the second export replaces
    // the file's content.
    dialoge->dateien.enqueue(t);
    fenster->mnuExportT->trigger();
    EXPECT_EQ(Dateiinhalt(t).count("\r\n"),
              Anzahl(*Datenbank, QStringLiteral("Tauben"),
                     QStringLiteral("Jahrgang=26 AND ZüchterID IN (SELECT ID FROM Züchter WHERE "
                                    "VNr<>100)")));
    // Without this check the test would also pass if all the pigeons were young birds and the
    // option had no effect.
    EXPECT_LT(Dateiinhalt(t).count("\r\n"), alle);

    Ansicht(QStringLiteral("VZ"));
    fenster->Liste->item(0)->setText(QStringLiteral("unreloaded"));
    // The file now holds the young birds alone. Reading it back must ask nothing, as no reply is
    // queued.
    dialoge->dateien.enqueue(t);
    fenster->mnuImportT->trigger();
    EXPECT_FALSE(Zeilen(fenster->Liste).contains(QStringLiteral("unreloaded")));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Austauschbefehle, the_flight_data_export_runs_from_the_selected_race_through_its_windows)
{
    // Race 6 has no release date: the schedule would not lie in the current year.
    Datenbank->Ausführen("UPDATE Flüge SET Auflaß='2026-06-20 07:00:00' WHERE Nummer=6");
    Ansicht(QStringLiteral("F"));
    Wählen(QStringLiteral("1 "));
    ASSERT_TRUE(fenster->mnuExportW->isEnabled());
    Dialogfuehrer führer;
    // Return in the combo box accepts the race manager and moves the focus on. The Space then goes
    // to whichever control has the focus, so the window's tab order is tested too.
    führer.Erwarten(QStringLiteral("frmfleiter"), [](QWidget* w) {
        auto* liste = Steuerelement<QComboBox>(w, QStringLiteral("cmbfg"));
        ASSERT_EQ(w->focusWidget(), liste);
        QTest::keyClick(liste, Qt::Key_Return);
        QTest::keyClick(w->focusWidget(), Qt::Key_Space);
    });
    // Return moves from field to field. The second field is left without typing, yet the files
    // hold "heiter" under both 6 and 90, so the first entry serves for both. "bis Montag" ends up
    // under 92 and "Hallo" under 93.
    führer.Erwarten(QStringLiteral("frmMsg"), [](QWidget* w) {
        QTest::keyClicks(w->focusWidget(), QStringLiteral("heiter"));
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        QTest::keyClicks(w->focusWidget(), QStringLiteral("bis Montag"));
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        QTest::keyClicks(w->focusWidget(), QStringLiteral("Hallo"));
        QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdok")), Qt::Key_Space);
    });
    const QString eigen = QDir(ordner.path()).filePath(QStringLiteral("eigen.D00"));
    const QString gast = QDir(ordner.path()).filePath(QStringLiteral("gast.D00"));
    // The first dialog asks for the association's own file, the second for the guests' file.
    dialoge->dateien.enqueue(eigen);
    dialoge->dateien.enqueue(gast);

    fenster->mnuExportW->trigger();

    EXPECT_EQ(führer.gesehen, QStringList({"frmfleiter", "frmMsg"}));
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join('\n').toStdString();
    // The command itself makes the selected race the current one; the test never sets it.
    EXPECT_EQ(AktFlugnummer, 1);
    ASSERT_EQ(dialoge->dateiwahlen.size(), 2);
    EXPECT_TRUE(dialoge->dateiwahlen[1].dateiname.startsWith(QStringLiteral("W0123418")));
    // Splitting at the line feed leaves the carriage return on each piece, which is why the ending
    // below is "2\r". value() gives an empty array for a missing line, so a short file fails the
    // check instead of crashing.
    const QList<QByteArray> zeilen = Dateiinhalt(eigen).split('\n');
    EXPECT_TRUE(zeilen.value(1).startsWith("003052607300000Reims"));
    EXPECT_TRUE(zeilen.value(1).endsWith("2\r"));
    EXPECT_TRUE(Dateiinhalt(eigen).endsWith("\r\n6heiter\r\n90heiter\r\n92bis Montag\r\n93Hallo"));
    EXPECT_TRUE(Dateiinhalt(gast).endsWith("\r\n6heiter\r\n90heiter\r\n92bis Montag\r\n93Hallo"));
    // The S1_ and T1_ files are written next to the chosen ones without a dialog of their own:
    // just two dialogs were counted above.
    EXPECT_TRUE(QFile::exists(QDir(ordner.path()).filePath(QStringLiteral("S1_01203.D00"))));
    EXPECT_TRUE(QFile::exists(QDir(ordner.path()).filePath(QStringLiteral("T1_01203.D00"))));
}

TEST_F(Austauschbefehle, the_flight_data_export_in_the_race_schedule_needs_a_selected_race)
{
    Ansicht(QStringLiteral("F"));
    fenster->Liste->setCurrentItem(nullptr);
    // Race 4 is current but not selected. The command must neither fall back on it nor change it.
    AktFlugnummer = 4;

    fenster->mnuExportW->trigger();

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Wählen Sie erst einen Flug aus dem Reiseplan aus")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(AktFlugnummer, 4);
    EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
}

TEST_F(Austauschbefehle, the_flight_data_import_takes_a_file_into_the_selected_race_and_selects_it)
{
    Ansicht(QStringLiteral("F"));
    Wählen(QStringLiteral("4 "));
    ASSERT_TRUE(fenster->mnuImportW->isEnabled());
    // The pigeon record names the ring of taubeD123, so the import has to find the existing bird,
    // and the check below looks for its ID in race 4.
    Datei(QStringLiteral("W012032326_0017.D00"),
          {QStringLiteral("007062609050000Reims               Champagne           "
                          "4915123004021230012-2023"),
           QStringLiteral("103012001Mueller             5101234507123456101000000"),
           QStringLiteral("303012  216013 123w00000000000") + QString(52, u'0') +
               QStringLiteral("1A2B3C4D5E")});
    // The name as chosen, with blanks after it.
    dialoge->dateien.back() += QStringLiteral("  ");

    fenster->mnuImportW->trigger();

    // The import gets this far only if the blanks after the chosen name are removed before the
    // file is opened.
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join('\n').toStdString();
    ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
    EXPECT_EQ(dialoge->dateiwahlen[0].titel, QStringLiteral("Flugdaten importieren"));
    // Both spellings are listed because file names can be case-sensitive.
    EXPECT_EQ(dialoge->dateiwahlen[0].filter, QStringLiteral("Flugdaten (w*.*) (w*.* W*.*)"));
    EXPECT_EQ(AktFlugnummer, 4);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Taubenflugdaten"),
                     QStringLiteral("Flugnummer=4 AND TaubenID=?"), {taubeD123}),
              1);
    // The reloaded list has race 4 selected again, so the clerk keeps the place.
    EXPECT_EQ(AktuellerSchlüssel(), 4);
}

TEST_F(Austauschbefehle, the_flight_data_import_checks_the_race_before_and_sets_it_after_the_dialog)
{
    Ansicht(QStringLiteral("F"));
    fenster->Liste->setCurrentItem(nullptr);
    // Race 2 serves as a marker: it is neither selected nor imported into, so any change to it
    // shows.
    AktFlugnummer = 2;
    fenster->mnuImportW->trigger();
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Wählen Sie erst einen Flug aus dem Reiseplan aus.")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());

    // A cancelled dialog leaves the current race alone.
    Wählen(QStringLiteral("4 "));
    // An empty path is how a cancelled file dialog answers.
    dialoge->dateien.enqueue(QString());
    fenster->mnuImportW->trigger();
    // Race 4 is selected, yet 2 is still current: the selection is taken over only once a file has
    // been chosen.
    EXPECT_EQ(AktFlugnummer, 2);
    EXPECT_EQ(dialoge->dateiwahlen.size(), 1);

    // Another view imports into the current race (the menu itself waits for a race view).
    Ansicht(QStringLiteral("Z"));
    AktFlugnummer = 4;
    // A header of zeros asks nothing; the clock record keeps the block from ending the file.
    Datei(QStringLiteral("W01203.D00"),
          {QStringLiteral("000000000000000"),
           QStringLiteral("103012001Mueller             5101234507123456101000000"),
           QStringLiteral("2030121")});
    // The handler is called directly because a disabled action ignores trigger().
    fenster->mnuImportW_Click();
    EXPECT_EQ(AktFlugnummer, 4);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchterflugdaten"),
                     QStringLiteral("Flugnummer=4 AND ZüchterID=?"), {müller}),
              1);
}

TEST_F(Austauschbefehle, the_remote_strike_import_reads_a_transfer_file_into_the_selected_race)
{
    Ansicht(QStringLiteral("F"));
    Wählen(QStringLiteral("4 "));
    ASSERT_TRUE(fenster->mnuImpFernabschlag->isEnabled());
    Datei(QStringLiteral("W01203.D00"),
          {QStringLiteral("***Version 1.00 Revision 0 - 07.06.2026"),
           QStringLiteral("103012001Mueller             5101234507123456"),
           QStringLiteral("303012  216013 123w10706120000")});
    Dialogfuehrer führer;
    // The button's file dialog takes the queued path. The text is checked inside the step, while
    // the window still exists, and the last key press closes it.
    führer.Erwarten(QStringLiteral("frmFernabschlag"), [](QWidget* w) {
        QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdFernabschlagDatei")),
                        Qt::Key_Space);
        EXPECT_EQ(Steuerelement<QPlainTextEdit>(w, QStringLiteral("txtinfo"))->toPlainText(),
                  QStringLiteral("03 / 012: 1 Taube(n) eingelesen\n"));
        QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdok")), Qt::Key_Space);
    });

    fenster->mnuImpFernabschlag->trigger();

    EXPECT_EQ(führer.gesehen, QStringList{"frmFernabschlag"});
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join('\n').toStdString();
    EXPECT_EQ(AktFlugnummer, 4);
    // The record's 0706120000 is read as 7 June, 12:00:00. It carries no year, so 2026 has to come
    // from elsewhere.
    EXPECT_EQ(Zeilen(*Datenbank,
                     QStringLiteral("SELECT ZüchterID, Ankunft FROM Taubenflugdaten WHERE "
                                    "Flugnummer=4 AND TaubenID=?"),
                     {taubeD123}),
              QStringList{QStringLiteral("%1|2026-06-07 12:00:00").arg(müller)});
}

TEST_F(Austauschbefehle, the_remote_strike_download_fills_the_panel_and_the_selected_race)
{
    HttpTestserver server;
    // The download's whole 10 s, in real time: it runs on a thread no wait clock sees.
    Zeitdienst::WartefaktorSetzen(1.0);
    // The settings file is moved into the temporary folder, so the server address written next
    // does not reach the user's own settings. The last character of the address is cut off, as the
    // request paths below bring their own slash.
    ProgrammIni.File(QDir(ordner.path()).filePath(QStringLiteral("Brevolux.ini")));
    ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("FernabschlagServer"),
                            server.Adresse().chopped(1));
    // All fanciers get the association's numbers, but the comparison ID=? yields 1 for Müller and
    // 0 for the others. Just one fancier therefore takes part in the download.
    Datenbank->Ausführen("UPDATE Züchter SET KV=12, RV=3, Fernabschlag=(ID=?)", {müller});
    // Race 4 is released on Sunday 7 June 2026, in calendar week 23.
    server.Antworten(QStringLiteral("/w0120323_03012.d00"), 200,
                     "103012001Mueller             5101234507123456\r\n"
                     "303012  216013 123w10706120000\r\n");
    server.Antworten(QStringLiteral("/u0120323_03012.pdf"), 200, QByteArray(600, '%'));
    Ansicht(QStringLiteral("F"));
    Wählen(QStringLiteral("4 "));
    const QString zeilen = QStringLiteral("03 / 012: 1 Taube(n) eingelesen\n"
                                          "03 / 012: Uhrenstreifen heruntergeladen\n");
    // The command runs from the window's own loop, not inside a step: the race-kind window in
    // between makes the remote-strike window come back on top, with a step of its own, which
    // waits for the download's last line before it closes the window.
    Dialogfuehrer führer(Hängegrenze);
    // The click is queued, so this step has returned before the race-kind window opens.
    führer.Erwarten(QStringLiteral("frmFernabschlag"), [](QWidget* w) {
        QMetaObject::invokeMethod(Steuerelement<QPushButton>(w, QStringLiteral("Command1")),
                                  &QPushButton::click, Qt::QueuedConnection);
    });
    führer.Erwarten(QStringLiteral("frmFernabschlagFlugart"), [](QWidget* wahl) {
        QTest::keyClick(Steuerelement<QPushButton>(wahl, QStringLiteral("cmdok")), Qt::Key_Space);
    });
    führer.Erwarten(QStringLiteral("frmFernabschlag"), [&](QWidget* w) {
        auto* info = Steuerelement<QPlainTextEdit>(w, QStringLiteral("txtinfo"));
        auto* ok = Steuerelement<QPushButton>(w, QStringLiteral("cmdok"));
        // Runs on each change of the text and acts once both lines are there. The key press is
        // queued so that the window does not close in the middle of its own textChanged signal.
        const auto schließen = [=] {
            if (info->toPlainText() == zeilen)
                QMetaObject::invokeMethod(
                    ok, [ok] { QTest::keyClick(ok, Qt::Key_Space); }, Qt::QueuedConnection);
        };
        // With the button as context object, the connection ends when the button is destroyed.
        QObject::connect(info, &QPlainTextEdit::textChanged, ok, schließen);
        // Called once by hand in case the text was already complete before the signal was
        // connected. No further change would then come to close the window.
        schließen();
    });

    fenster->mnuImpFernabschlag->trigger();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join('\n').toStdString();
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Taubenflugdaten"),
                     QStringLiteral("Flugnummer=4 AND TaubenID=?"), {taubeD123}),
              1);
}
