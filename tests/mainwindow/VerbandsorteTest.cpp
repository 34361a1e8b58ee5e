/*
 * Runs the menu command that replaces the release sites in table Verbandsorte with those of a
 * federation file, which comes from the update server or, failing that, from a file dialog. A test
 * first prepares the answers of the server and the dialogs, then calls mnuVorte_Click, and then
 * compares the table with what was there before or with the contents of the sample file. Messages,
 * files left in the program folder, progress values and the wait cursor show how far the command
 * got. The fixture's one old site makes a refused import distinguishable from a successful one.
 */
#include "Verbandsorte.h"

#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Fehler.h"
#include "Globale.h"
#include "HttpTestserver.h"
#include "Stammdateien.h"
#include "Testeingriffe.h"
#include "Testhauptfenster.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

// The path the command appends to the configured server address; the test server must answer under
// exactly this path.
const QString Download = QStringLiteral("/verbandsorte/Verbandsorte.mdb");
const QString Erfolg = QStringLiteral("Verbandsorte Import durchgeführt");

class VerbandsorteBefehl : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        // Shows up as "Alt 5" in verbandsorte(). It must be gone after a successful import, which
        // replaces the sites, and still be there after a failed one.
        Datenbank->Ausführen("INSERT INTO Verbandsorte (Name, PlatzLang, Länge, Breite, "
                             "Zertifiziert, VerbandsID) VALUES ('Alt', 'alter Platz', 1, 2, 1, 5)");
        // The tests that leave UpdateServer unset are led straight to the file dialog.
        ProgrammIni.File(Datei("Brevolux.ini"));
        // QFile does not create missing folders, so wählbar() needs this one. Being a subfolder,
        // it also keeps the chosen file out of dateienImOrdner().
        QDir(Datei("")).mkpath("Download");
        // Real time-outs: a good download must never be cut off by a busy machine.
        Zeitdienst::WartefaktorSetzen(1.0);
    }

    void UpdateServerSetzen(const QString& adresse)
    {
        ProgrammIni.StringValue("Brevolux", "UpdateServer", adresse);
    }

    // A file the user can choose, outside the program folder's own files.
    QString wählbar(const QByteArray& inhalt)
    {
        const QString pfad = Datei("Download/Verbandsorte.mdb");
        // Opening with WriteOnly truncates, so loops can call this again with other contents. The
        // data is flushed when the QFile goes out of scope, before the command reads the file.
        QFile datei(pfad);
        EXPECT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt);
        return pfad;
    }

    static QByteArray testdaten(const QString& name)
    {
        QFile datei(Testdaten(name));
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros can be used only in functions
        // returning void.
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
        return datei.readAll();
    }

    // The names in `Verbandsorte` with their federation numbers, in the order of their keys.
    static QStringList verbandsorte()
    {
        // In SQL, joining with NULL gives NULL; ifnull keeps the name of a site without a number
        // visible, followed by a blank.
        return Zeilen(*Datenbank, QStringLiteral("SELECT Name || ' ' || ifnull(VerbandsID, '') "
                                                 "FROM Verbandsorte ORDER BY ID"));
    }

    // The files left in the program folder besides the database and the ini.
    QStringList dateienImOrdner() const
    {
        // Lists plain files only, not subfolders, so neither Download nor Orte counts as something
        // left behind.
        QStringList dateien = QDir(Datei("")).entryList(QDir::Files, QDir::Name);
        dateien.removeAll("Stamm.mdb");
        dateien.removeAll("Brevolux.ini");
        return dateien;
    }

    Testhauptfenster hauptfenster;
};

const QStringList alteOrte = {"Alt 5"};
// The contents of vorte-klein.mdb in key order. The umlauts also check that the text is converted
// correctly, and "Nordheim Bahnhof Wes" has the number 0, not NULL.
const QStringList kleineOrte = {"Nordheim Bahnhof Wes 0", "Reims 4711",
                                "Würzburg 1203",          "Brügge 2210",
                                "Bordeaux 3001",          "Ölmühle 990"};

TEST_F(VerbandsorteBefehl, a_chosen_file_is_imported_and_reported)
{
    const QString gewählt = wählbar(testdaten("verbandsorte/vorte-klein.mdb"));
    // The test dialog hands out queued answers, so the file has to be queued before the command
    // runs.
    dialoge->dateien.enqueue(gewählt);

    EXPECT_TRUE(mnuVorte_Click());

    ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
    const Dateiwahl& wahl = dialoge->dateiwahlen[0];
    EXPECT_FALSE(wahl.speichern);
    EXPECT_EQ(wahl.titel, "Verbandsorte importieren");
    EXPECT_EQ(wahl.filter, "Auflaßortdaten (Verbandsorte.mdb)");
    EXPECT_EQ(wahl.dateiname, "");
    EXPECT_EQ(verbandsorte(), kleineOrte);
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text, Erfolg);
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly);
    EXPECT_FALSE(dialoge->meldungen[0].beschäftigt);
    EXPECT_EQ(hauptfenster.listenLadungen, 1);
    // Only the end of the progress is fixed: 100, then back to 0. The values before it are left
    // open.
    EXPECT_EQ(hauptfenster.läufe.mid(hauptfenster.läufe.size() - 2), QList<int>({100, 0}));
    // Qt stacks override cursors, so a null pointer here means that each one set has also been
    // taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The copy was imported and moved; the chosen file stays where it was.
    EXPECT_EQ(dateienImOrdner(), QStringList());
    EXPECT_TRUE(QFile::exists(Datei("Orte/VORTE.MDB")));
    EXPECT_TRUE(QFile::exists(gewählt));
}

TEST_F(VerbandsorteBefehl, a_file_left_after_the_import_is_a_notice_not_a_failure)
{
    dialoge->dateien.enqueue(wählbar(testdaten("verbandsorte/vorte-klein.mdb")));
    // The hook makes the step that clears away the copy fail with access denied, at a time when
    // the sites have already been written.
    Testeingriffe::Setzen(
        [](const QString&, const QString&) { throw Fehler(Fehlernummer::Zugriffverweigert); });

    // Still true: the new sites are in, and the leftover file is reported in a second message
    // after the success message.
    EXPECT_TRUE(mnuVorte_Click());

    EXPECT_EQ(verbandsorte(), kleineOrte);
    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_EQ(dialoge->meldungen[0].text, Erfolg);
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly);
    EXPECT_EQ(dialoge->meldungen[1].text,
              QStringLiteral("Die Datei '%1' konnte nach dem Import nicht gelöscht werden. Bitte "
                             "löschen Sie sie selbst, sonst wird sie beim nächsten Programmstart "
                             "noch einmal eingelesen.")
                  .arg(Datei("VOrte.mdb")));
    EXPECT_EQ(dialoge->meldungen[1].stil, vbInformation);
    EXPECT_EQ(dateienImOrdner(), QStringList({"VOrte.mdb"}));
    EXPECT_EQ(hauptfenster.listenLadungen, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VerbandsorteBefehl, the_file_left_by_an_earlier_import_can_be_chosen_itself)
{
    // The chosen file already lies in the program folder and differs from the name of the copy,
    // VOrte.mdb, only in case. Source and target can thus be the same file, which must not be lost
    // before it is read.
    TestdatenKopieren("verbandsorte/vorte-klein.mdb", Datei("VORTE.MDB"));
    dialoge->dateien.enqueue(Datei("VORTE.MDB"));

    EXPECT_TRUE(mnuVorte_Click());

    EXPECT_EQ(verbandsorte(), kleineOrte);
    EXPECT_EQ(dialoge->texte(), QStringList({Erfolg}));
    EXPECT_EQ(dateienImOrdner(), QStringList());
}

TEST_F(VerbandsorteBefehl, a_download_from_the_update_server_is_imported_without_a_dialog)
{
    HttpTestserver server;
    server.Antworten(Download, 200, testdaten("verbandsorte/vorte-klein.mdb"));
    UpdateServerSetzen(server.Adresse());
    // A file of the same name in another case is replaced, not left beside.
    QFile alt(Datei("VORTE.MDB"));
    // The old file is empty, so importing it by mistake instead of the download could not produce
    // the six sites expected below.
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.close();

    EXPECT_TRUE(mnuVorte_Click());

    // Exactly one request: the download is neither repeated nor preceded by another query.
    EXPECT_EQ(server.anfragen, QStringList({Download}));
    EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
    EXPECT_EQ(verbandsorte(), kleineOrte);
    EXPECT_EQ(dialoge->texte(), QStringList({Erfolg}));
    EXPECT_EQ(dateienImOrdner(), QStringList());
    EXPECT_TRUE(QFile::exists(Datei("Orte/VORTE.MDB")));
}

TEST_F(VerbandsorteBefehl, a_download_that_is_no_database_leads_to_the_file_dialog)
{
    const QByteArray klein = testdaten("verbandsorte/vorte-klein.mdb");
    // Each case sets up one kind of bad answer; the checks in the loop are the same for all. The
    // first case is the beginning of a good file, so its first bytes look right and it is merely
    // too short. "not found" sets nothing up and relies on how the server treats an unknown path.
    const struct
    {
        const char* name;
        std::function<void(HttpTestserver&)> einrichten;
    } fälle[] = {
        {"501 bytes", [&](HttpTestserver& s) { s.Antworten(Download, 200, klein.left(501)); }},
        {"empty", [](HttpTestserver& s) { s.Antworten(Download, 200, {}); }},
        {"2 kB of text",
         [](HttpTestserver& s) { s.Antworten(Download, 200, QByteArray(2048, 'x')); }},
        {"error page",
         [](HttpTestserver& s) {
             // With 6 + 1000 + 7 = 1013 bytes the page is longer than the cut file above and is
             // still not imported.
             s.Antworten(Download, 404, "<html>" + QByteArray(1000, ' ') + "</html>");
         }},
        {"not found", [](HttpTestserver&) {}},
        {"garbled", [](HttpTestserver& s) { s.UnsinnAntworten(Download); }},
        {"closed without answer", [](HttpTestserver& s) { s.OhneAntwortSchließen(Download); }},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // A new server per case, so no answer of an earlier case remains; its address therefore
        // has to be written to the ini again.
        HttpTestserver server;
        fall.einrichten(server);
        UpdateServerSetzen(server.Adresse());
        // The dialog record grows over the whole test; cleared here, the size of 1 below counts
        // this case alone.
        dialoge->dateiwahlen.clear();
        dialoge->dateien.enqueue(QString()); // cancelled
        hauptfenster.läufe.clear();

        EXPECT_FALSE(mnuVorte_Click());

        EXPECT_EQ(dialoge->dateiwahlen.size(), 1);
        // A failed download is not reported; the user simply gets the file dialog, and cancelling
        // that is no error either.
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
        EXPECT_EQ(verbandsorte(), alteOrte);
        EXPECT_EQ(dateienImOrdner(), QStringList());
        // A cancelled run reports 100 once, without the closing 0 of a successful import.
        EXPECT_EQ(hauptfenster.läufe, QList<int>({100}));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(VerbandsorteBefehl, without_an_update_server_or_with_one_that_is_down_the_user_chooses)
{
    // First no server at all, then a local port on which nobody listens, so that the connection is
    // refused.
    for (const QString& server :
         {QString(), QStringLiteral("http://127.0.0.1:%1/").arg(HttpTestserver::FreierPort())}) {
        SCOPED_TRACE(server.toStdString());
        UpdateServerSetzen(server);
        dialoge->dateien.enqueue(wählbar(testdaten("verbandsorte/vorte-klein.mdb")));

        EXPECT_TRUE(mnuVorte_Click());

        EXPECT_EQ(verbandsorte(), kleineOrte);
        // Without this the second pass would find the sites of the first and succeed even if it
        // imported nothing.
        Datenbank->Ausführen("DELETE FROM Verbandsorte");
    }
    // The record is not cleared between the passes, so 2 means one dialog for each.
    EXPECT_EQ(dialoge->dateiwahlen.size(), 2);
}

// An update server whose address names the database as a file: refused with the address and
// the key before anything opens it, and nothing is imported or asked.
TEST_F(VerbandsorteBefehl, an_update_server_naming_the_database_is_refused)
{
    // The "#" turns the download path appended later into a URL fragment. The path part of the
    // whole address is then still the database file itself, which a check of the address must
    // recognise.
    const QString server = QUrl::fromLocalFile(Datenbankdatei()).toString() + "#";
    UpdateServerSetzen(server);

    EXPECT_FALSE(mnuVorte_Click());

    // The message names the full address, with the download path appended, and the ini section and
    // key where the user can correct it.
    EXPECT_EQ(dialoge->texte(), QStringList{Stammdateien::Adressabweisung(
                                    server + Download, "Brevolux", "UpdateServer")});
    EXPECT_TRUE(dialoge->dateiwahlen.isEmpty());
    EXPECT_EQ(verbandsorte(), alteOrte);
}

TEST_F(VerbandsorteBefehl, an_empty_chosen_file_is_refused_before_anything_changes)
{
    dialoge->dateien.enqueue(wählbar({}));

    EXPECT_FALSE(mnuVorte_Click());

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].text,
              "Datei ist keine gültige Auflasortdatei oder sie ist leer!\nPrüfen Sie evtl. mit "
              "einem Editor-Programm das Format dieser Datei. ");
    EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
    EXPECT_FALSE(dialoge->meldungen[0].beschäftigt);
    EXPECT_EQ(verbandsorte(), alteOrte);
    // No VOrte.mdb here: an empty file is turned away before it is copied, unlike the unreadable
    // files in the next test, whose copy stays.
    EXPECT_EQ(dateienImOrdner(), QStringList());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VerbandsorteBefehl,
       a_chosen_file_that_cannot_be_imported_shows_the_error_and_keeps_the_sites)
{
    // Three files that are not empty, so they get past the check for an empty file and fail only
    // when they are opened or read as a database.
    const struct
    {
        const char* name;
        QByteArray inhalt;
    } fälle[] = {
        {"text", "Reims;4021230;49151230\r\nBrügge;3132900;51124500\r\n"},
        {"cut jet file", testdaten("verbandsorte/vorte-klein.mdb").left(70000)},
        {"jet file with a damaged page", BeschädigteVerbandsdatei()},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        hauptfenster.läufe.clear();
        // Each pass uses up one queued file. The copy left by the pass before is still in the
        // folder when the next one starts.
        dialoge->dateien.enqueue(wählbar(fall.inhalt));

        EXPECT_FALSE(mnuVorte_Click());

        ASSERT_EQ(dialoge->meldungen.size(), 1);
        // All three cases end in the same error, and it names the copy in the program folder, not
        // the file the user chose.
        EXPECT_EQ(dialoge->meldungen[0].text,
                  QStringLiteral("Fehler 3049 ist in der Prozedur 'ImportA' aufgetreten!\nDie "
                                 "Datei ist keine Datenbank oder beschädigt. (%1)")
                      .arg(Datei("VOrte.mdb")));
        EXPECT_EQ(dialoge->meldungen[0].stil, vbExclamation);
        // The old site survives even the damaged page, so a failure while reading must not leave
        // the table emptied or half filled.
        EXPECT_EQ(verbandsorte(), alteOrte);
        // The copy stays for the next start to try again.
        EXPECT_EQ(dateienImOrdner(), QStringList({"VOrte.mdb"}));
        EXPECT_EQ(hauptfenster.läufe, QList<int>({100}));
        EXPECT_EQ(hauptfenster.listenLadungen, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(VerbandsorteBefehl, an_empty_federation_list_empties_the_sites_and_is_reported)
{
    // A valid database without sites, as opposed to a file of 0 bytes: this one counts as a
    // successful import and removes "Alt 5".
    dialoge->dateien.enqueue(wählbar(testdaten("verbandsorte/vorte-leer.mdb")));

    EXPECT_TRUE(mnuVorte_Click());

    EXPECT_EQ(verbandsorte(), QStringList());
    EXPECT_EQ(dialoge->texte(), QStringList({Erfolg}));
    // Unlike after an import with rows, the copy remains in the program folder, and no second
    // message mentions it.
    EXPECT_EQ(dateienImOrdner(), QStringList({"VOrte.mdb"}));
}

} // namespace
