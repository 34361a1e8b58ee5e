/*
 * Runs the remote-strike download against a local HTTP server and checks the lines, requests,
 * stored files and imports that result. The fixture fills a database with clubs and race 1; a test
 * adds fanciers, sets the server's answers and calls the download helper, which hands stored files
 * to the importer and gathers the lines of both in one list. Requests are compared as whole
 * ordered lists, so an extra or misplaced one fails too. Two tests drive dialogs: their steps are
 * queued before the modal exec call, which blocks until the dialog closes.
 */
#include "Fernabschlagdownload.h"
#include "Austauschverband.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Flugdatenimport.h"
#include "Globale.h"
#include "HttpTestserver.h"
#include "Programmordner.h"
#include "Sqlitedateien.h"
#include "Stammdateien.h"
#include "Zeitdienst.h"
#include "frmFernabschlag.h"
#include "frmFernabschlagFlugart.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

// The remote-strike download against the local HTTP server: what each fancier's answers give,
// the files stored byte for byte, their import, and the window's command around it.

namespace {

// A transfer file of one pigeon for the fancier key, as the server sends it.
QByteArray Transfer(const QByteArray& schlüssel, const QByteArray& name)
{
    // The name fills a column of 20 bytes; a longer one would not be cut and would shift what
    // follows. The second record's number ends in the key's last three digits: 01007 gives 269007,
    // so fanciers with different numbers bring different pigeons.
    return "1" + schlüssel + "001" + name.leftJustified(20, ' ') + "5100000007000000\r\n3" +
           schlüssel + "  269" + schlüssel.right(3) + "  1 m10406120000\r\n";
}

class Downloadtest : public Austauschtest
{
protected:
    // The base class goes first, because the later steps write to its database. The clock is set
    // to the day after the race.
    void SetUp() override
    {
        Austauschtest::SetUp();
        Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 6, 5), QTime(10, 0), Qt::UTC));
        // The whole 10 s: the download runs on a thread of its own, which no wait clock sees, so
        // only real time lets it finish however busy the machine is.
        Zeitdienst::WartefaktorSetzen(1.0);
        ProgrammIni.File(Pfad(QStringLiteral("Brevolux.ini")));
        // Drops the closing slash: the download puts its own before the file name, as the requests
        // "/w..." show.
        server = server_.Adresse().chopped(1);
        Testverband v(*Datenbank);
        // The clubs the fanciers below belong to. Number 4 occurs only as a FremdVerein and is not
        // made here.
        for (const int verein : {1, 2, 3, 5, 100})
            v.Verein(verein, QStringLiteral("Verein %1").arg(verein));
        // Thursday of calendar week 23.
        v.Flug(1, v.Ort(QStringLiteral("Reims"), 4021230, 49151230),
               QDateTime(QDate(2026, 6, 4), QTime(7, 0), Qt::UTC), {{"Art", 0}});
        // The current race is a global, and the window's test overwrites it for each of its cases.
        AktFlugnummer = 1;
    }

    // Adds a fancier who takes part in the remote strike. KV and RV go into his file names: 12 and
    // 3 give the start "01203", while 7 and 5 give "00705".
    qint32 Fernabschläger(int vnr, int znr, const Felder& weitere = {{"KV", 12}, {"RV", 3}})
    {
        return Testverband(*Datenbank)
            .Züchter(vnr, znr, QStringLiteral("Z%1").arg(znr),
                     weitere + Felder{{"Fernabschlag", true}});
    }

    // The download into race 1 with the lines it gave; every stored file is imported.
    QStringList Laden(int flugart)
    {
        // Download and import write to the same list, so the lines stand in the order in which
        // they were given.
        QStringList zeilen;
        const auto ziel = [&](const QString& zeile) { zeilen << zeile; };
        FernabschlagLaden(*Datenbank, server, QStringLiteral("23"), flugart, ziel,
                          [&](const QString& datei) {
                              // Noted before the import runs, so the list shows what was handed
                              // over even if the import then refuses the file.
                              importiert << QFileInfo(datei).fileName();
                              FlugdatenImportieren(*Datenbank, datei, Fernabschlagdialekt(), ziel);
                          });
        return zeilen;
    }

    // Without a name this is the folder with its closing slash.
    static QString Ordner(const QString& name = {})
    {
        return Programmordner::Datei(QStringLiteral("fernabschlag/") + name);
    }

    HttpTestserver server_;
    // The address the download is given. A test may point it elsewhere, while `server_` still
    // records whatever reaches it.
    QString server;
    QStringList importiert;
    Testhauptfenster hauptfenster;
};

} // namespace

// Each case is one fancier with the answers to his transfer file and his strip. The cases are
// sorted by club and number, the order in which the download asks, so the expected lines and
// requests can simply be appended.
TEST_F(Downloadtest, each_fancier_s_answers_give_his_files_import_and_lines)
{
    // One byte above the limit: 502 bytes are stored as a strip, the 501 of fancier 02 / 003 are
    // not.
    const QByteArray streifen502(502, '%');
    struct Fall
    {
        int vnr, znr;
        std::optional<std::pair<int, QByteArray>> datei; // status and body; none: slow
        // Left empty where the transfer file fails, because then no strip is requested at all.
        std::optional<std::pair<int, QByteArray>> streifen;
        QStringList zeilen;
    };
    // Blanks around the body and a byte outside ASCII in the name: the blanks must go, the byte
    // must reach the file unchanged.
    const QByteArray jörg = "  " + Transfer("01007", "J\x94rg") + "\r\n  ";
    // A page saying "File not Found" counts as not online although its status is 200, just like a
    // 404. An empty or blank body and a status of 500 count as connection errors, the last even
    // though its body is a valid transfer file.
    const QList<Fall> fälle{
        {1,
         7,
         std::pair{200, jörg},
         std::pair{200, streifen502},
         {"01 / 007: 1 Taube(n) eingelesen\r\n", "01 / 007: Uhrenstreifen heruntergeladen\r\n"}},
        {1,
         8,
         std::pair{200, QByteArray("<p>Error: File not Found</p>")},
         {},
         {"01 / 008: Datei von KW 23 nicht Online!\r\n"}},
        {1,
         9,
         std::pair{200, QByteArray()},
         {},
         {"01 / 009: Fehler bei der Internetverbindung!\r\n"}},
        {1,
         10,
         std::pair{200, QByteArray("   ")},
         {},
         {"01 / 010: Fehler bei der Internetverbindung!\r\n"}},
        {2,
         1,
         std::pair{404, QByteArray("Not Found")},
         {},
         {"02 / 001: Datei von KW 23 nicht Online!\r\n"}},
        {2,
         2,
         std::pair{500, Transfer("02002", "Fehler")},
         {},
         {"02 / 002: Fehler bei der Internetverbindung!\r\n"}},
        // A strip of 501 bytes is not stored; an old one in the folder is not reported.
        {2,
         3,
         std::pair{200, Transfer("02003", "Gerd")},
         std::pair{200, QByteArray(501, '%')},
         {"02 / 003: 1 Taube(n) eingelesen\r\n"}},
        {2, 4, std::nullopt, {}, {"02 / 004: Fehler bei der Internetverbindung!\r\n"}},
        // After the time-out: no request.
        {3,
         1,
         std::pair{200, Transfer("03001", "Ida")},
         {},
         {"03 / 001: Fehler bei der Internetverbindung!\r\n"}},
    };
    QStringList erwartet;
    QStringList anfragen;
    for (const Fall& fall : fälle) {
        Fernabschläger(fall.vnr, fall.znr);
        // Club and number are padded to at least two and three digits, so club 1 and number 7 give
        // "0120323_01007".
        const QString stamm = QStringLiteral("0120323_%1%2")
                                  .arg(fall.vnr, 2, 10, QLatin1Char('0'))
                                  .arg(fall.znr, 3, 10, QLatin1Char('0'));
        // The slow answer takes 60 s, far beyond the download's wait of 10 s, and so forces the
        // time-out.
        if (fall.datei)
            server_.Antworten("/w" + stamm + ".d00", fall.datei->first, fall.datei->second);
        else
            server_.LangsamAntworten("/w" + stamm + ".d00", 60000, 200, Transfer("02004", "X"));
        if (fall.streifen)
            server_.Antworten("/u" + stamm + ".pdf", fall.streifen->first, fall.streifen->second);
        // Club 3 comes after the fancier whose answer timed out. His answer is ready on the
        // server, but the download has given up on the connection and must not ask for it.
        if (fall.vnr < 3)
            anfragen << "/w" + stamm + ".d00";
        // The strip is requested directly after the same fancier's transfer file, not in a second
        // round.
        if (fall.streifen)
            anfragen << "/u" + stamm + ".pdf";
        erwartet << fall.zeilen;
    }
    // An old strip with other contents shows below that a refused download neither overwrites nor
    // removes it.
    QDir().mkpath(Ordner());
    DateiSchreiben(Ordner(QStringLiteral("u0120323_02003.pdf")), "alt");

    EXPECT_EQ(Laden(0), erwartet);

    EXPECT_EQ(server_.anfragen, anfragen);
    // The body ends in two line breaks followed by blanks. The blanks at both ends are cut, the
    // line breaks stay and one more is appended, which makes three: one from Transfer and the two
    // added here.
    EXPECT_EQ(Dateiinhalt(Ordner(QStringLiteral("w0120323_01007.d00"))),
              Transfer("01007", "J\x94rg") + "\r\n\r\n");
    EXPECT_EQ(Dateiinhalt(Ordner(QStringLiteral("u0120323_01007.pdf"))), streifen502);
    EXPECT_EQ(Dateiinhalt(Ordner(QStringLiteral("u0120323_02003.pdf"))), "alt");
    // Strips are stored but not handed to the importer, and a failed transfer file leaves nothing
    // to import.
    EXPECT_EQ(importiert, QStringList({"w0120323_01007.d00", "w0120323_02003.d00"}));
    // The imported pigeons must belong to the fanciers whose files were fetched, and to race 1.
    EXPECT_EQ(Zeilen(*Datenbank, "SELECT VNr, ZNr FROM Züchter, Taubenflugdaten WHERE "
                                 "ID=ZüchterID AND Flugnummer=1 ORDER BY VNr"),
              QStringList({"1|7", "2|3"}));
    // Failed downloads are told in the lines only; a message box would stop the run at every
    // fancier.
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->texte().join('\n').toStdString();
}

// A transfer file that arrives but cannot be written gives its own line, and the fancier's strip
// is then not requested.
TEST_F(Downloadtest, a_file_that_cannot_be_stored_is_reported_and_not_imported)
{
    // Blanks and a closing slash typed with the address do not change the requests.
    ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("FernabschlagServer"),
                            QStringLiteral(" ") + server + QStringLiteral("// "));
    ASSERT_EQ(FernabschlagServer(), server);
    Fernabschläger(1, 7);
    server_.Antworten("/w0120323_01007.d00", 200, Transfer("01007", "Jens"));
    // A folder that bears the file's name makes the write fail.
    QDir().mkpath(Ordner(QStringLiteral("w0120323_01007.d00")));

    EXPECT_EQ(Laden(0), QStringList{"01 / 007: Datei konnte nicht gespeichert werden!\r\n"});
    EXPECT_TRUE(importiert.isEmpty());
    EXPECT_EQ(server_.anfragen, QStringList{"/w0120323_01007.d00"});
    // The folder in the way is still there; the download did not clear it to make room.
    EXPECT_TRUE(QFileInfo(Ordner(QStringLiteral("w0120323_01007.d00"))).isDir());
}

// Only a server is asked: an address of a file on this computer is no answer, and one whose
// file is the log's index is refused once, naming the key, before anything opens it.
TEST_F(Downloadtest, a_server_address_that_names_a_file_is_never_opened)
{
    // With the write-ahead log on, SQLite keeps the log's index in a file beside the database
    // whose name ends in "-shm", and holds locks on it.
    Datenbank->VorausprotokollFühren();
    const QString index = Datenbankdatei() + "-shm";
    // Must hold beforehand, or the same check after the download would prove nothing. Under POSIX,
    // closing any descriptor of a file drops all the process's locks on it, so merely opening and
    // closing the index would lose them.
    ASSERT_TRUE(EigeneSperre(index));
    // Two fanciers tell a failure per fancier, which gives two lines, from a refusal of the
    // address, which gives one message and no line.
    Fernabschläger(1, 7);
    Fernabschläger(1, 8);
    ASSERT_TRUE(QDir().mkpath(Ordner()));
    // A valid file lies exactly where the file address leads, so reading it would show up as an
    // import.
    DateiSchreiben(Ordner("w0120323_01007.d00"), Transfer("01007", "Jens"));
    // The question mark turns the appended "/w0120323_01007.d00" into a query, so the path still
    // names the index itself.
    const QString indexadresse = QUrl::fromLocalFile(index).toString() + "?";
    const QString verbindung = "Fehler bei der Internetverbindung!\r\n";
    const struct
    {
        const char* name;
        QString server;
        QStringList zeilen;
        QStringList meldungen;
    } fälle[] = {
        {"a file",
         QUrl::fromLocalFile(Ordner()).toString().chopped(1),
         {"01 / 007: " + verbindung, "01 / 008: " + verbindung},
         {}},
        {"the log's index",
         indexadresse,
         {},
         {Stammdateien::Adressabweisung(indexadresse + "/w0120323_01007.d00", "Brevolux",
                                        "FernabschlagServer")}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The messages pile up over the cases and would otherwise spoil the next comparison.
        dialoge->meldungen.clear();
        server = fall.server;

        EXPECT_EQ(Laden(0), fall.zeilen);

        EXPECT_EQ(dialoge->texte(), fall.meldungen);
        EXPECT_TRUE(importiert.isEmpty());
        EXPECT_TRUE(EigeneSperre(index));
    }
}

// The kind of race shows in the names: kind 1 gives the ending ".d01" and adds "_d01" to the
// strip, which carries no such part for kind 0. Wide numbers are not cut: club 5 with number 1234
// gives "051234".
TEST_F(Downloadtest, another_kind_of_race_and_wide_numbers_name_other_files)
{
    // Entered first although club 5 must be asked first. Neither the order of entry nor sorting
    // the numbers as text, where "100" precedes "5", would give the expected lines.
    Fernabschläger(100, 1, {{"KV", 7}, {"RV", 5}, {"FremdVerein", 4}});
    Fernabschläger(5, 1234);
    // The file carries the key 04001, matching the fancier's FremdVerein 4 and not his club 100.
    server_.Antworten("/w0070523_100001.d01", 200, Transfer("04001", "Gast"));
    server_.Antworten("/u0070523_100001_d01.pdf", 200, QByteArray(600, '%'));
    server_.Antworten("/w0120323_051234.d01", 404, {});
    dialoge->Antworten({vbYes}); // the foreign file's question

    // By club number; the import's line names the fancier as his file does.
    EXPECT_EQ(Laden(1), QStringList({"05 / 1234: Datei von KW 23 nicht Online!\r\n",
                                     "04 / 001: 1 Taube(n) eingelesen\r\n",
                                     "100 / 001: Uhrenstreifen heruntergeladen\r\n"}));

    EXPECT_EQ(server_.anfragen, QStringList({"/w0120323_051234.d01", "/w0070523_100001.d01",
                                             "/u0070523_100001_d01.pdf"}));
    EXPECT_TRUE(QFile::exists(Ordner(QStringLiteral("w0070523_100001.d01"))));
    EXPECT_TRUE(QFile::exists(Ordner(QStringLiteral("u0070523_100001_d01.pdf"))));
}

// The dialog writes the choice back to the caller's variable only when OK closes it.
TEST_F(Downloadtest, the_kind_of_race_is_stored_only_by_ok)
{
    struct Fall
    {
        const char* name;
        bool weitstrecke;
        bool ok;
        qint16 flugart;
    };
    for (const Fall& fall :
         {Fall{"OK untouched", false, true, 0}, Fall{"chosen", true, true, 1},
          Fall{"chosen and back", true, true, 0}, Fall{"closed without OK", true, false, 5}}) {
        SCOPED_TRACE(fall.name);
        // Neither option yields 5, so an unchanged value can be told from a chosen one.
        qint16 flugart = 5;
        frmFernabschlagFlugart wahl(flugart);
        Dialogfuehrer führer;
        const bool zurück = QByteArray(fall.name) == "chosen and back";
        führer.Erwarten(QStringLiteral("frmFernabschlagFlugart"), [&](QWidget* w) {
            // The first option is preselected and does not follow the value passed in, which is 5
            // here.
            EXPECT_TRUE(Steuerelement<QRadioButton>(w, QStringLiteral("SSOptArt0"))->isChecked());
            if (fall.weitstrecke)
                QTest::keyClick(Steuerelement<QRadioButton>(w, QStringLiteral("SSOptArt1")),
                                Qt::Key_Space);
            if (zurück)
                QTest::keyClick(Steuerelement<QRadioButton>(w, QStringLiteral("SSOptArt0")),
                                Qt::Key_Space);
            if (fall.ok)
                QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdok")),
                                Qt::Key_Space);
            else
                w->close();
        });
        wahl.exec();
        EXPECT_EQ(flugart, fall.ok ? fall.flugart : 5);
    }
}

// The first two cases stop before the kind of race is asked. The third passes both checks and
// answers that question, then fails because race 0 gives no calendar week.
TEST_F(Downloadtest, the_window_s_command_checks_server_race_and_fanciers_before_it_asks)
{
    const QString kw = QStringLiteral("Die KW des Fluges konnte nicht ermittelt werden!");
    // With a fancier present, the missing requests below are due to the checks and not to an empty
    // list.
    Fernabschläger(1, 7);
    struct Fall
    {
        const char* name;
        QString server;
        bool reiseplan;
        std::optional<quint8> gewählt;
        quint8 aktFlug;
        bool flugart; // the kind of race is asked
        QStringList texte;
    };
    // In the first case the current race is 1, yet the travel plan's own selection counts, and
    // that is empty.
    const QList<Fall> fälle{
        {"no race selected",
         server,
         true,
         {},
         1,
         false,
         {"Wählen Sie erst einen Flug aus dem Reiseplan aus."}},
        {"no server",
         {},
         false,
         {},
         1,
         false,
         {"Für den Fernabschlag ist kein Server eingestellt."}},
        {"no race in another view", server, false, {}, 0, true, {kw}},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("FernabschlagServer"),
                                fall.server);
        AktFlugnummer = fall.aktFlug;
        dialoge->meldungen.clear();
        frmFernabschlag fenster(fall.reiseplan, fall.gewählt);
        Dialogfuehrer führer;
        // On top again when the choice of the kind closes, which a tick may see before the
        // step has gone on.
        führer.Dulden(QStringLiteral("frmFernabschlag"));
        // The step for the choice is queued before the key press, because the press itself opens
        // that modal dialog.
        führer.Erwarten(QStringLiteral("frmFernabschlag"), [&](QWidget* w) {
            if (fall.flugart)
                führer.Erwarten(QStringLiteral("frmFernabschlagFlugart"), [](QWidget* wahl) {
                    QTest::keyClick(Steuerelement<QPushButton>(wahl, QStringLiteral("cmdok")),
                                    Qt::Key_Space);
                });
            QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("Command1")),
                            Qt::Key_Space);
            // The window is usable again after each refusal; cmdok then closes it and lets exec
            // return.
            EXPECT_TRUE(Steuerelement<QGroupBox>(w, QStringLiteral("frmFUe"))->isVisible());
            QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdok")), Qt::Key_Space);
        });
        fenster.exec();
        EXPECT_EQ(dialoge->texte(), fall.texte);
        // Steps left over would mean that an expected dialog did not open.
        EXPECT_EQ(führer.offeneSchritte(), 0);
    }
    EXPECT_TRUE(server_.anfragen.isEmpty());

    // Without a remote-strike fancier nothing is requested and nothing written.
    Datenbank->Ausführen("UPDATE Züchter SET Fernabschlag=0");
    EXPECT_TRUE(Laden(0).isEmpty());
    EXPECT_TRUE(server_.anfragen.isEmpty());
    // Holds if the folder is missing and also if it exists but is empty.
    EXPECT_FALSE(QFileInfo::exists(Ordner()) && !QDir(Ordner()).isEmpty());
}
