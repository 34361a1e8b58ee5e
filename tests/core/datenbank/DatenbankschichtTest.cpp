/*
 * Tests the database layer on real SQLite files: opening and creating, the write-ahead log with
 * its marks, statements and their error numbers, transactions, field changes, sorting and full
 * disks. Most tests use the connection Datenbank that the fixture opens; those that look at the
 * file itself close it first with reset(), since an open connection may still hold changes in the
 * log. FehlerBei runs an action and gives the number of the error it threw, for comparison with
 * Fehlernummer. Transaktion undoes its part when it goes out of scope without Bestätigen.
 */
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankdatei.h"
#include "Datenbankfehler.h"
#include "Datenbankhilfen.h"
#include "Kleindatentraeger.h"
#include "Protokollmitschnitt.h"
#include "Rohanweisung.h"
#include "Sqlitedateien.h"
#include "Zeitdienst.h"
#include "Zellschaden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

class Datenbankschicht : public DatenbankTestumgebung
{
protected:
};

TEST_F(Datenbankschicht, files_that_are_no_database_give_3049)
{
    // A text longer than a database header, one shorter, an empty file, and one with the correct
    // 16-byte signature followed by rubbish. SQLite by itself takes an empty file for a new, empty
    // database, so the connection has to refuse that one on its own.
    const struct
    {
        const char* name;
        QByteArray inhalt;
    } fälle[] = {
        {"Text.mdb", QByteArray("Dies ist eine Textdatei und keine Datenbank.\r\n").repeated(40)},
        {"Kurz.mdb", "kein"},
        {"Leer.mdb", ""},
        {"Halb.mdb", QByteArray("SQLite format 3").append('\0').append(QByteArray(600, 'x'))},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        DateiSchreiben(Datei(fall.name), fall.inhalt);
        // The constructor alone must fail. SQLite puts off reading the file until the first
        // statement, so the connection has to read something while it opens.
        EXPECT_EQ(FehlerBei([&] { Datenbankverbindung datenbank(Datei(fall.name)); }),
                  Fehlernummer::KeineDatenbank);
    }
}

TEST_F(Datenbankschicht, a_damaged_page_gives_3049_when_it_is_read)
{
    // The 40 rows add about 120000 bytes, far more than the 16384 overwritten below, so the damage
    // falls on their pages at the end and leaves the beginning of the file intact.
    for (int seite = 0; seite < 40; ++seite)
        Datenbank->Ausführen("INSERT INTO Preisliste (Eintrag) VALUES (?)",
                             {QString(3000, QLatin1Char('a' + seite % 26))});
    // Closed before the damage, otherwise the query could be answered from pages still in memory.
    Datenbank.reset();
    QFile datei(Datenbankdatei());
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    datei.seek(datei.size() - 16384);
    datei.write(QByteArray(16384, '\x55'));
    datei.close();

    // Opening still succeeds, because the first page is sound; the error comes only with the
    // query, which has to read every row's text.
    Datenbank = std::make_unique<Datenbankverbindung>(Datenbankdatei());
    EXPECT_EQ(
        FehlerBei([] { Datenbank->Einzelwert("SELECT sum(length(Eintrag)) FROM Preisliste"); }),
        Fehlernummer::KeineDatenbank);
}

// The program's database writes ahead into a log: a commit is on the disk when it returns (what
// a killed run leaves opens with it), and the closed file holds everything alone.
TEST_F(Datenbankschicht, the_program_database_commits_through_its_log_and_closes_into_the_file)
{
    StammdatenbankÖffnen();
    EXPECT_EQ(Datenbank->Einzelwert("PRAGMA journal_mode"), QVariant("wal"));
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (7, 'Sieben')");
    const QString abbruch = Datei("Abbruch.mdb");
    // Copied while the connection is still open, as a killed run would leave the files. The "-shm"
    // index is left out, since SQLite builds it again from the log.
    for (const QString endung : {"", "-wal"})
        DurchSqliteKopieren(Datenbankdatei() + endung, abbruch + endung);

    // The last connection to close moves the log into the file and removes the log and its index.
    Datenbank.reset();

    EXPECT_FALSE(QFile::exists(Datenbankdatei() + "-wal"));
    EXPECT_FALSE(QFile::exists(Datenbankdatei() + "-shm"));
    for (const QString& datei : {Datenbankdatei(), abbruch}) {
        SCOPED_TRACE(datei.toStdString());
        Datenbankverbindung datenbank(datei);
        EXPECT_EQ(datenbank.Einzelwert("SELECT Name FROM Vereine WHERE VNr=7"), QVariant("Sieben"));
        // Asked only of the file that was closed properly. The mode is kept in the file's header,
        // and the copy was taken while that still said WAL.
        if (datei == Datenbankdatei()) {
            EXPECT_EQ(datenbank.Einzelwert("PRAGMA journal_mode"), QVariant("delete"));
        }
    }
}

// The page of the first frame in the log beside the file, 0 when it holds none.
quint32 ErsteProtokollseite(const QString& datei)
{
    // A log starts with a header of 32 bytes, and each frame after it starts with its page number
    // in four bytes, highest first. So fewer than 36 bytes hold no page number.
    const QByteArray protokoll = Dateiinhalt(datei + "-wal");
    if (protokoll.size() < 36)
        return 0;
    // The cast to quint8 comes before the shift because char may be signed: a byte of 0x80 or more
    // would turn negative and set all the higher bits. The bytes 00 00 00 01 give page 1.
    return static_cast<quint8>(protokoll[32]) << 24 | static_cast<quint8>(protokoll[33]) << 16 |
           static_cast<quint8>(protokoll[34]) << 8 | static_cast<quint8>(protokoll[35]);
}

// Every log of the program's connection begins with a new mark in the header (page 1), the
// mark the file held before kept beside it: at the opening, and again when the log has grown
// past its bound and gone into the file. So a log always continues the mark of the file alone.
TEST_F(Datenbankschicht, every_log_begins_with_a_new_mark_that_continues_the_files)
{
    // Closed so that the marks read next are those of the file at rest, before any log exists.
    Datenbank.reset();
    const Laufmarken vorher = OffeneKopfmarken(Datenbankdatei());

    StammdatenbankÖffnen();

    const Laufmarken erste = Datenbank->Marken();
    EXPECT_NE(erste.marke, 0);
    EXPECT_NE(erste.marke, vorher.marke);
    EXPECT_EQ(erste.vormarke, vorher.marke);
    EXPECT_EQ(ErsteProtokollseite(Datenbankdatei()), 1u);
    // The new mark stands only in the log so far; the file keeps the old one until the log is
    // moved into it. The log's vormarke equals the file's mark, which is how the two are known to
    // belong together.
    EXPECT_EQ(OffeneKopfmarken(Datenbankdatei()).marke, vorher.marke);

    Laufmarken jetzt = erste;
    // Writes until the mark changes, that is until the log has been moved into the file and a new
    // one begun. Each row commits on its own; the limit of 5000 only ends the loop if that never
    // happens.
    for (int zeile = 0; zeile < 5000 && jetzt.marke == erste.marke; ++zeile) {
        Datenbank->Ausführen("INSERT INTO Preisliste (Eintrag) VALUES (?)",
                             {QString(2000, QLatin1Char('a' + zeile % 26))});
        jetzt = Datenbank->Marken();
    }

    EXPECT_NE(jetzt.marke, erste.marke);
    EXPECT_EQ(jetzt.vormarke, erste.marke);
    EXPECT_EQ(ErsteProtokollseite(Datenbankdatei()), 1u);
    // The file now holds the first log's mark and the new log continues it, the same relation as
    // after the opening.
    EXPECT_EQ(OffeneKopfmarken(Datenbankdatei()).marke, erste.marke);
    Datenbank.reset();
    // Closing moves the second log into the file too, and its mark with it.
    EXPECT_EQ(OffeneKopfmarken(Datenbankdatei()).marke, jetzt.marke);
}

// A big transaction (an import) goes into the file at its own commit, as SQLite's checkpoint
// does, and the next log begins with its mark then: the clerk's next change does not wait for
// it. The log file is written over, and cut back from the import's size.
TEST_F(Datenbankschicht, a_big_transaction_goes_into_the_file_at_its_commit)
{
    Datenbank.reset();
    StammdatenbankÖffnen();
    const Laufmarken vorher = Datenbank->Marken();
    // The guard makes one transaction of all 2500 rows, so the log cannot go into the file before
    // the commit and grows to the full size of the import.
    Transaktion import(*Datenbank);
    for (int zeile = 0; zeile < 2500; ++zeile)
        Datenbank->Ausführen("INSERT INTO Preisliste (Eintrag) VALUES (?)",
                             {QString(3000, QLatin1Char('a' + zeile % 26))});
    import.Bestätigen();

    // Read before any further change: the file already has the mark of the log that carried the
    // import, so the commit itself moved it.
    EXPECT_EQ(OffeneKopfmarken(Datenbankdatei()).marke, vorher.marke);
    const Laufmarken nachher = Datenbank->Marken();
    EXPECT_NE(nachher.marke, vorher.marke);
    EXPECT_EQ(nachher.vormarke, vorher.marke);
    EXPECT_EQ(ErsteProtokollseite(Datenbankdatei()), 1u);
    // A frame is a page of 4096 bytes and a header of 24. The import needs about one page a row,
    // 2500 * 4120 = 10300000 bytes, while the bound is 8240000, so a log left at its full size
    // would fail here.
    EXPECT_LE(QFileInfo(Datenbankdatei() + "-wal").size(), 2 * 1000 * (4096 + 24));
    const QString allein = Datei("Allein.mdb");
    // Copied without its log: if the rows are all there, they are in the file itself.
    DurchSqliteKopieren(Datenbankdatei(), allein);
    Datenbankverbindung datei(allein);
    EXPECT_EQ(Anzahl(datei, "Preisliste"), 2500);
}

TEST_F(Datenbankschicht, opening_and_creating_report_missing_and_existing_files)
{
    // A missing file must be reported and not quietly created, as SQLite's plain open call would
    // do.
    EXPECT_EQ(FehlerBei([&] { Datenbankverbindung datenbank(Datei("Fehlt.mdb")); }),
              Fehlernummer::DateiNichtGefunden);
    EXPECT_EQ(FehlerBei([&] { Datenbankverbindung::Anlegen(Datenbankdatei()); }),
              Fehlernummer::DatenbankExistiert);
}

TEST_F(Datenbankschicht, statements_take_bound_parameters_and_report_their_faults)
{
    // The quote and the semicolon would end the text and start a second statement if the name were
    // pasted into the SQL; bound, it is stored and read back unchanged.
    const QString name = "O'Brien; DROP TABLE Vereine";
    EXPECT_EQ(Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (?, ?)", {3, name}), 1);

    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=?", {3}).toString(), name);
    EXPECT_TRUE(Datenbank->Einzelwert("SELECT Name FROM Vereine WHERE VNr=?", {4}).isNull());
    // SQLite takes a parameter without a value for Null, and VNr=NULL matches no row, so the slip
    // would pass unnoticed. The layer counts the values and reports it.
    EXPECT_EQ(FehlerBei([] { Datenbank->Ausführen("DELETE FROM Vereine WHERE VNr=?", {}); }),
              Fehlernummer::ZuWenigParameter);
    EXPECT_EQ(FehlerBei([] { Datenbank->Ausführen("SELEKT * FROM Vereine"); }),
              Fehlernummer::Datenbankfehler);
    // Two statements in one text are refused before the first one runs: the row in Vereine is
    // still counted below.
    EXPECT_EQ(FehlerBei([] { Datenbank->Ausführen("DELETE FROM Vereine; DELETE FROM RV"); }),
              Fehlernummer::Datenbankfehler);
    EXPECT_EQ(Anzahl(*Datenbank, "Vereine"), 1);
}

TEST_F(Datenbankschicht, an_engine_failure_reads_in_german_and_its_english_detail_goes_to_the_log)
{
    // The row that the first case collides with. The second case fails because no club has the
    // number 9.
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (3, 'Adler')");
    const struct
    {
        const char* sql;
        long nummer;
        const char* beschreibung;
        const char* detail;
    } fälle[] = {
        {"INSERT INTO Vereine (VNr, Name) VALUES (3, 'Falke')", 3022,
         "Die Änderungen wurden nicht gespeichert, da sie doppelte Werte in einem eindeutigen "
         "Index ergeben würden.",
         "UNIQUE constraint failed: Vereine.VNr"},
        {"INSERT INTO Züchter (VNr, ZNr) VALUES (9, 1)", 3201,
         "Der Datensatz kann nicht hinzugefügt oder geändert werden, da ein verknüpfter "
         "Datensatz erforderlich ist.",
         "FOREIGN KEY constraint failed"},
        {"SELECT * FROM Fehlt", 3000, "Die Datenbank konnte den Vorgang nicht ausführen.",
         "no such table: Fehlt"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.sql);
        // A new recording for each case, so that the count of one line below means this failure
        // alone.
        Protokollmitschnitt protokoll;
        try {
            Datenbank->Ausführen(QString::fromUtf8(fall.sql));
            ADD_FAILURE() << "no failure";
        } catch (const Fehler& fehler) {
            // The error carries only the number and the German text; SQLite's own words are looked
            // for in the log line.
            EXPECT_EQ(fehler.Nummer(), fall.nummer);
            EXPECT_EQ(fehler.Beschreibung(), QString::fromUtf8(fall.beschreibung));
        }
        ASSERT_EQ(protokoll.Zeilen().size(), 1);
        EXPECT_TRUE(protokoll.Zeilen()[0].contains(QString::fromUtf8(fall.detail)))
            << protokoll.Zeilen()[0].toStdString();
    }
}

// The repair's own copy is read through a mapping of it into memory: every page but the last
// (SQLite may read a few bytes past a damaged page, past the mapping where it is the last), and
// nothing where a cut file is read as Gegenlesung says. What SQLite reads and finds stays the
// same, on a sound file and on a damaged one.
TEST_F(Datenbankschicht, a_mapped_reading_reads_the_last_page_and_finds_what_reads_find)
{
    const QString pfad = Datei("Abbild.mdb");
    // The temporary connection closes at the end of this statement, so the file is complete before
    // it is read. The rows returned are what each way of reading has to find again.
    const QMap<qint64, QByteArray> zeilen =
        BallastAnlegen(*Datenbankverbindung::Anlegen(pfad), 200);
    // Gives the rows and, through its parameters, the number of pages SQLite fetched by a read and
    // the number in the file. A page taken from the mapping does not count as a cache miss, which
    // tells the two ways apart. Each call opens a new connection and so starts with an empty
    // cache.
    const auto gelesen = [&pfad](Leseart art, int& gelesenSeiten, int& seiten) {
        Datenbankverbindung db(pfad, art | Lesemerkmal::NurLesen);
        const QMap<qint64, QByteArray> inhalt = BallastLesen(db);
        seiten = db.Einzelwert("PRAGMA page_count").toInt();
        int höchstens = 0;
        sqlite3_db_status(db.Handle(), SQLITE_DBSTATUS_CACHE_MISS, &gelesenSeiten, &höchstens, 0);
        return inhalt;
    };
    int direkt = 0, abgebildet = 0, gegen = 0, seiten = 0;
    EXPECT_EQ(gelesen({}, direkt, seiten), zeilen);
    EXPECT_EQ(gelesen(Lesemerkmal::Abbildung, abgebildet, seiten), zeilen);
    EXPECT_EQ(gelesen(Lesemerkmal::Abbildung | Lesemerkmal::Gegenlesung, gegen, seiten), zeilen);
    // With only a few pages, the two reads of the mapped way would look no different from reading
    // all of them.
    ASSERT_GT(seiten, 10);
    EXPECT_GE(direkt, seiten - 1);
    // Page 1, which SQLite reads as it opens the file, before it maps it; and the last.
    EXPECT_EQ(abgebildet, 2);
    // With Gegenlesung set as well the mapping is not used: as many pages are read as without it.
    EXPECT_EQ(gegen, direkt);

    const QList<Blatt> blätter = Blätter(pfad, "Ballast");
    // With three leaves or more the middle one and the last are different pages: of three, index 1
    // and index 2. The last leaf is damaged too because a page at the end of the file is the one
    // not taken from the mapping.
    ASSERT_GE(blätter.size(), 3);
    BlattVerderben(pfad, blätter[blätter.size() / 2].seite, Blattschaden::UmDrei);
    BlattVerderben(pfad, blätter.last().seite, Blattschaden::Zellzahl);
    // integrity_check gives a row for each fault it finds, or the single row "ok". All rows are
    // collected so that the two ways can be compared fault by fault.
    const auto geprüft = [&pfad](Leseart art) {
        Datenbankverbindung db(pfad, art | Lesemerkmal::NurLesen);
        QStringList befund;
        Vorbereitet prüfen = Vorbereiten(db.Handle(), "PRAGMA integrity_check");
        while (sqlite3_step(prüfen.get()) == SQLITE_ROW)
            befund.append(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(prüfen.get(), 0))));
        return befund;
    };
    const QStringList befund = geprüft({});
    // Without this the comparison below would also hold if neither way noticed the damage.
    EXPECT_NE(befund, QStringList{"ok"});
    EXPECT_EQ(geprüft(Lesemerkmal::Abbildung), befund);
}

TEST_F(Datenbankschicht, a_null_text_binds_as_null_and_an_empty_one_as_the_empty_text)
{
    // In Qt 6 a QVariant holding a null QString or QByteArray does not count as null.
    const struct
    {
        const char* name;
        QVariant wert;
        const char* gespeichert; // typeof() of the stored value
    } fälle[] = {
        {"null", QVariant(), "null"},
        {"null_text", QString(), "null"},
        {"leerer_text", QString(""), "text"},
        {"text", QString("a"), "text"},
        {"null_bytes", QByteArray(), "null"},
        {"leere_bytes", QByteArray(""), "blob"}, // a zero-length blob, not Null
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Leaves one row in the table, so the queries below can only see the value of this case.
        Datenbank->Ausführen("DELETE FROM Preisliste");
        Datenbank->Ausführen("INSERT INTO Preisliste (Eintrag) VALUES (?)", {fall.wert});

        EXPECT_EQ(Datenbank->Einzelwert("SELECT typeof(Eintrag) FROM Preisliste"),
                  QVariant(fall.gespeichert));
        // Binds the same value once more as a search value. IS is needed because "= NULL" is never
        // true and would miss the Null rows.
        EXPECT_EQ(Datenbank->Einzelwert("SELECT count(*) FROM Preisliste WHERE Eintrag IS ?",
                                        {fall.wert}),
                  QVariant(1));
    }
}

TEST_F(Datenbankschicht, a_statement_reports_the_rows_it_changed_itself_and_no_others)
{
    // Run in this order: each statement follows one that changed rows.
    const struct
    {
        const char* sql;
        int zeilen;
    } fälle[] = {
        {"CREATE TABLE Eltern (ID INTEGER PRIMARY KEY)", 0},
        {"CREATE TABLE Kinder (ElternID LONG REFERENCES Eltern ON DELETE CASCADE)", 0},
        {"INSERT INTO Eltern VALUES (1), (2), (3)", 3},
        {"CREATE TABLE Leer (A LONG)", 0},
        {"INSERT INTO Kinder VALUES (1), (2), (2), (3)", 4},
        {"UPDATE Kinder SET ElternID=1 WHERE ElternID>=2", 3},
        {"SELECT * FROM Kinder", 0},
        {"UPDATE Kinder SET ElternID=2 WHERE ElternID=9", 0},
        {"-- two more\nINSERT INTO Kinder VALUES (2), (3)", 2},
        {"PRAGMA user_version=7", 0},
        {"WITH z(n) AS (VALUES (3)) UPDATE Kinder SET ElternID=3 WHERE ElternID IN z", 1},
        {"PRAGMA foreign_key_check", 0},
        {"DROP TABLE Leer", 0},
        // The cascade takes two rows of Kinder along; they do not count.
        {"DELETE FROM Eltern WHERE ID>=2", 2},
        {"SELECT count(*) FROM Eltern", 0},
        // With foreign keys on, dropping a parent table deletes its rows first.
        {"DROP TABLE Eltern", 0},
    };
    // SQLite keeps its count of changed rows until the next INSERT, UPDATE or DELETE. Passed on as
    // it is, the SELECT after the UPDATE of three rows would report 3 instead of 0.
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.sql);
        EXPECT_EQ(Datenbank->Ausführen(fall.sql), fall.zeilen);
    }
    // Four rows with ElternID 1 were left after the DELETE. Dropping Eltern deleted its last row,
    // and the cascade took these four along.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT count(*) FROM Kinder"), QVariant(0));
}

TEST_F(Datenbankschicht, a_rolled_back_transaction_leaves_the_database_as_it_was)
{
    Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");

    Datenbank->TransaktionBeginnen();
    Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (2)");
    Datenbank->Ausführen("DELETE FROM Vereine WHERE VNr=1");
    Datenbank->TransaktionZurücknehmen();
    // Both changes are taken back: the row 2 is gone and the deleted row 1 is there again.
    EXPECT_EQ(Datenbank->Einzelwert("SELECT group_concat(VNr) FROM Vereine").toString(), "1");

    Datenbank->TransaktionBeginnen();
    Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (2)");
    Datenbank->TransaktionBestätigen();
    EXPECT_EQ(Anzahl(*Datenbank, "Vereine"), 2);
    EXPECT_EQ(Datenbank->Transaktionstiefe(), 0);
    // With no transaction open, a commit is an error of its own and not silently accepted.
    EXPECT_EQ(FehlerBei([] { Datenbank->TransaktionBestätigen(); }),
              Fehlernummer::KeineTransaktion);
}

// The compaction of the repair is broken off this way once its file is no longer wanted: the
// statement fails where it stands and takes back what it wrote, also one begun after the
// function said so; without the function, statements run to their end again.
TEST_F(Datenbankschicht, a_statement_breaks_off_once_the_connection_is_told_to)
{
    auto db = Datenbankverbindung::Anlegen(Datei("Abbruch.mdb"));
    db->Ausführen("CREATE TABLE t (n INTEGER PRIMARY KEY, text TEXT)");
    // One statement that writes 20000 rows, long enough for the function to be asked several times
    // while it runs.
    const QString füllen = "WITH RECURSIVE z(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM z "
                           "WHERE n<20000) INSERT INTO t SELECT n, hex(randomblob(20)) FROM z";
    int gefragt = 0;
    int ab = 0; // the question from which on it says so
    // The function refers to locals declared after db, which therefore go before it; it is taken
    // off again further down.
    db->AbbrechenWenn([&] { return ++gefragt >= ab; });
    // With 5 the statement is stopped in the middle of its work, with 1 at the very first
    // question.
    for (const int frage : {5, 1}) {
        SCOPED_TRACE(frage);
        gefragt = 0;
        ab = frage;
        EXPECT_NE(FehlerBei([&] { db->Ausführen(füllen); }), 0);
        // After its first yes the function is not asked again, so undoing the rows is not broken
        // off as well.
        EXPECT_EQ(gefragt, frage);
        EXPECT_EQ(db->Einzelwert("SELECT count(*) FROM t").toLongLong(), 0);
    }
    // Never reached, so the function is still set and asked but always says no, and the statement
    // completes.
    ab = 1 << 30;
    db->Ausführen(füllen);
    EXPECT_EQ(db->Einzelwert("SELECT count(*) FROM t").toLongLong(), 20000);
    gefragt = 0;
    db->AbbrechenWenn({});
    // The rows have to go before the second filling, since it uses the keys 1 to 20000 again.
    db->Ausführen("DELETE FROM t");
    db->Ausführen(füllen);
    EXPECT_EQ(gefragt, 0);
    EXPECT_EQ(db->Einzelwert("SELECT count(*) FROM t").toLongLong(), 20000);
}

TEST_F(Datenbankschicht, the_guard_undoes_a_command_that_fails_halfway)
{
    auto befehl = [] {
        Transaktion transaktion(*Datenbank);
        Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
        // The second insert repeats the key and throws, so Bestätigen is not reached and the guard
        // undoes the first insert as it goes out of scope.
        Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
        transaktion.Bestätigen();
    };

    EXPECT_EQ(FehlerBei(befehl), Fehlernummer::DoppelterSchlüssel);
    EXPECT_EQ(Anzahl(*Datenbank, "Vereine"), 0);
    EXPECT_EQ(Datenbank->Transaktionstiefe(), 0);
}

TEST_F(Datenbankschicht, a_transaction_that_the_engine_undid_itself_leaves_none_open)
{
    // SQLite undoes the whole transaction on its own after some failures (a full disk, an I/O
    // error, OR ROLLBACK); the savepoints are gone then.
    auto befehl = [] {
        Transaktion außen(*Datenbank);
        Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
        Transaktion innen(*Datenbank);
        // Throws after SQLite has already ended the whole transaction. Both guards are then
        // destroyed while nothing is open, and must neither fail nor leave the depth above 0.
        Datenbank->Ausführen("INSERT OR ROLLBACK INTO Vereine (VNr) VALUES (1)");
        innen.Bestätigen();
        außen.Bestätigen();
    };

    EXPECT_EQ(FehlerBei(befehl), Fehlernummer::DoppelterSchlüssel);
    EXPECT_EQ(Anzahl(*Datenbank, "Vereine"), 0);
    EXPECT_EQ(Datenbank->Transaktionstiefe(), 0);
    EXPECT_EQ(FehlerBei([] { Datenbank->TransaktionBestätigen(); }),
              Fehlernummer::KeineTransaktion);
}

TEST_F(Datenbankschicht, nested_transactions_undo_only_their_own_part)
{
    Transaktion außen(*Datenbank);
    Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
    {
        // Goes out of scope without Bestätigen and takes back row 2 only. Row 1 belongs to the
        // outer guard and stays with its commit.
        Transaktion innen(*Datenbank);
        Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (2)");
    }
    außen.Bestätigen();

    EXPECT_EQ(Datenbank->Einzelwert("SELECT group_concat(VNr) FROM Vereine").toString(), "1");
}

TEST_F(Datenbankschicht, a_second_database_is_open_beside_the_first)
{
    auto zweite = Datenbankverbindung::Anlegen(Datei("Copy.mdb"));
    // The same table name as in the first database, so that a statement sent to the wrong
    // connection would show in the names read back.
    zweite->Ausführen("CREATE TABLE Vereine (VNr BYTE, Name TEXT(30))");
    zweite->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (7, 'Zweite')");
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (7, 'Erste')");

    EXPECT_EQ(zweite->Einzelwert("SELECT Name FROM Vereine").toString(), "Zweite");
    EXPECT_EQ(Datenbank->Einzelwert("SELECT Name FROM Vereine").toString(), "Erste");
}

TEST_F(Datenbankschicht, fields_are_listed_with_their_declared_types)
{
    // Written in lower case on purpose: the table is found without regard to case.
    const auto felder = Datenbank->Felder("züchter");

    ASSERT_EQ(felder.size(), 11);
    EXPECT_EQ(felder[0].name, "ID");
    EXPECT_EQ(felder[0].typname, "COUNTER");
    EXPECT_EQ(felder[0].typ, Feldtyp::Zähler);
    EXPECT_EQ(felder[6].name, "Name");
    EXPECT_EQ(felder[6].typname, "TEXT(20)");
    // The size is taken from the declared type, so TEXT(20) gives 20.
    EXPECT_EQ(felder[6].größe, 20);
    EXPECT_EQ(felder[9].name, "Aktiv");
    EXPECT_EQ(felder[9].typ, Feldtyp::JaNein);
    EXPECT_EQ(felder[9].standard, "0");
    EXPECT_EQ(FehlerBei([] { Datenbank->Felder("Fehlt"); }), Fehlernummer::TabelleNichtGefunden);
}

TEST_F(Datenbankschicht, an_added_field_is_null_in_existing_rows_and_defaults_in_new_ones)
{
    Datenbank->Ausführen("INSERT INTO Flüge (Nummer, OrtID) VALUES (1, 1)");

    // SQLite ignores case only for the letters A to Z, so Ü and ü differ for it. The layer has to
    // find the table Flüge for this name itself.
    Datenbank->FeldHinzufügen("FLÜGE", {"Wetter", Feldtyp::Text, 100, "0"});
    Datenbank->FeldHinzufügen("Flüge", {"Medaille", Feldtyp::Byte, 0, 0});
    Datenbank->Ausführen("INSERT INTO Flüge (Nummer, OrtID) VALUES (2, 1)");

    auto flüge = Datenbank->Abfrage("SELECT Wetter, Medaille FROM Flüge ORDER BY Nummer");
    // A plain ADD COLUMN with a default shows the default in the old rows too. Here the old flight
    // must read Null, and only the one inserted afterwards gets "0" and 0.
    EXPECT_TRUE(flüge.Wert("Wetter").isNull());
    EXPECT_TRUE(flüge.Wert("Medaille").isNull());
    flüge.ZumNächsten();
    EXPECT_EQ(flüge.Wert("Wetter"), QVariant("0"));
    EXPECT_EQ(flüge.Wert("Medaille"), QVariant(0));
    const auto felder = Datenbank->Felder("Flüge");
    EXPECT_EQ(felder.back().typname, "BYTE");
    EXPECT_EQ(felder[felder.size() - 2].typname, "TEXT(100)");
}

TEST_F(Datenbankschicht, a_renamed_field_keeps_its_values)
{
    Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
    Datenbank->Ausführen("INSERT INTO Züchter (VNr, ZNr, Aktiv) VALUES (1, 1, 1)");

    Datenbank->FeldUmbenennen("Züchter", "AKTIV", "AktivAlt");

    const auto felder = Datenbank->Felder("Züchter");
    // The field keeps its place at index 9, and its value still reads as a Boolean, so its
    // declared type has survived the new name.
    EXPECT_EQ(felder[9].name, "AktivAlt");
    EXPECT_EQ(Datenbank->Einzelwert("SELECT AktivAlt FROM Züchter"), QVariant(true));
    EXPECT_EQ(FehlerBei([] { Datenbank->FeldUmbenennen("Züchter", "Aktiv", "X"); }),
              Fehlernummer::FeldNichtGefunden);
}

TEST_F(Datenbankschicht, a_recordset_opened_again_after_a_change_of_fields_shows_the_new_fields)
{
    const QString sql = "SELECT * FROM Vereine";
    auto felder = [&] { return Datenbank->Abfrage(sql, {}, Zugriff::Ändern).Feldnamen(); };
    auto tabelle = [] { return Datenbank->Tabelle("Vereine").Feldnamen(); };
    const QStringList vorher = felder();
    // Both ways of opening are used once before the first change, so anything remembered about the
    // fields would be out of date afterwards.
    tabelle();
    const struct
    {
        const char* name;
        std::function<void()> änderung;
        QStringList erwartet;
    } fälle[] = {
        {"hinzugefügt",
         [] {
             Datenbank->FeldHinzufügen("Vereine", {"Neu", Feldtyp::Long, 0, {}});
         },
         vorher + QStringList{"Neu"}},
        {"umbenannt", [] { Datenbank->FeldUmbenennen("Vereine", "Neu", "Anders"); },
         vorher + QStringList{"Anders"}},
        {"zurückgenommen",
         [] {
             // Not confirmed, so the dropped column comes back at the end of the block. Opening
             // the table in between makes the layer see the three fields that are then no longer
             // right.
             Transaktion transaktion(*Datenbank);
             Datenbank->Ausführen("ALTER TABLE Vereine DROP COLUMN Anders");
             EXPECT_EQ(Datenbank->Tabelle("Vereine").Feldnamen().size(), 3);
         },
         vorher + QStringList{"Anders"}},
    };
    // The cases build on each other: the second renames the field added by the first, and the
    // third drops it under its new name.
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        fall.änderung();
        EXPECT_EQ(felder(), fall.erwartet);
        EXPECT_EQ(tabelle(), fall.erwartet);
    }
}

TEST_F(Datenbankschicht, names_sort_in_german_order_without_regard_to_case)
{
    int länge = 0;
    for (const char* name : {"Zander", "Straße", "ölig", "Argus", "Strasse", "adler", "Ärger",
                             "Otto", "Müller", "Muster"}) {
        Datenbank->Ausführen("INSERT INTO Orte (Name, Länge, Breite) VALUES (?, ?, 0)",
                             {QString::fromUtf8(name), ++länge});
    }

    QStringList namen;
    auto orte = Datenbank->Abfrage("SELECT Name FROM Orte ORDER BY Name COLLATE DEUTSCH");
    for (; !orte.Ende(); orte.ZumNächsten())
        namen.append(orte.Wert("Name").toString());

    ASSERT_EQ(namen.size(), 10);
    // An umlaut sorts as its base letter: "Ärger" comes between "adler" and "Argus", and "Müller"
    // before "Muster" because l comes before s.
    EXPECT_EQ(namen.mid(0, 7),
              QStringList({"adler", "Ärger", "Argus", "Müller", "Muster", "ölig", "Otto"}));
    // ß sorts as ss, so the two spellings count as equal and may come in either order. They are
    // compared as a set at the positions 7 and 8.
    EXPECT_EQ(QSet<QString>(namen.begin() + 7, namen.begin() + 9),
              QSet<QString>({"Straße", "Strasse"}));
    EXPECT_EQ(namen[9], "Zander");
}

TEST_F(Datenbankschicht, the_stored_file_needs_nothing_of_the_program_to_be_read)
{
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Ärger')");
    Datenbank.reset();

    // Opened with SQLite alone, without the collation and functions that the program adds to its
    // connections. A table, index or view that named one of them could not be used fully here, so
    // the schema is searched for both names.
    sqlite3* roh = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Datenbankdatei().toUtf8(), &roh, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* abfrage = nullptr;
    const int ergebnis = sqlite3_prepare_v2(
        roh,
        "SELECT (SELECT Name FROM Vereine), (SELECT count(*) FROM sqlite_master WHERE sql "
        "LIKE '%DEUTSCH%' OR sql LIKE '%AktuellerJahrgang%')",
        -1, &abfrage, nullptr);
    ASSERT_EQ(ergebnis, SQLITE_OK);
    ASSERT_EQ(sqlite3_step(abfrage), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(abfrage, 0)), "Ärger");
    EXPECT_EQ(sqlite3_column_int(abfrage, 1), 0);
    // The statement goes first, because SQLite refuses to close a connection that still has one.
    sqlite3_finalize(abfrage);
    sqlite3_close(roh);
}

} // namespace

// A disk without room, whether a change, the opening (which switches the file to its log, or
// builds the log's index) or a copy finds none: the clerk reads that the disk is full and in
// which folder, not that the database failed.
TEST_F(Datenbankschicht, a_full_disk_says_so_and_names_the_folder)
{
    // Closed so that the file is complete on its own and a plain copy of it is a sound database.
    Datenbank.reset();
    const QString voll = Datei("Voll");
    Kleindatenträger platte(voll, 4 * 1024 * 1024);
    ASSERT_EQ(platte.Fehler(), QString());
    const QString datei = voll + "/Stamm.mdb";
    // A failed ASSERT in here leaves only this lambda; the case goes on and then fails at its own
    // checks.
    const auto hinlegen = [&] { ASSERT_TRUE(QFile::copy(Datenbankdatei(), datei)); };
    // Keeps the connection of the first case open from its preparation to its action; the other
    // cases open their own.
    std::unique_ptr<Datenbankverbindung> offen;
    const struct
    {
        const char* name;
        // Runs while the disk still has room, so that only the action meets the full one.
        std::function<void()> vorbereiten;
        std::function<void()> aktion;
        // Bytes left free: where some room is left, a copy begins and stops in the middle.
        qint64 frei;
    } fälle[] = {
        {"a change",
         [&] {
             hinlegen();
             offen = std::make_unique<Datenbankverbindung>(datei);
             offen->VorausprotokollFühren();
         },
         [&] {
             offen->Ausführen("INSERT INTO Preisliste (Eintrag) VALUES (?)",
                              {QString(200000, QLatin1Char('x'))});
         },
         16 * 1024},
        {"opening a file at rest", hinlegen,
         [&] { Datenbankverbindung(datei).VorausprotokollFühren(); }, 0},
        {"opening a file left in log mode",
         [&] {
             hinlegen();
             // The temporary connection closes here, but the file stays marked for the log. The
             // next connection must build the log's index even for a mere SELECT, and finds no
             // room for it.
             Datenbankverbindung(datei).Einzelwert("PRAGMA journal_mode=WAL");
         },
         [&] { Datenbankverbindung(datei).Einzelwert("SELECT count(*) FROM Vereine"); }, 0},
        {"a copy", [] {}, [&] { Datenbankdatei::Kopieren(Datenbankdatei(), datei); }, 16 * 1024},
        {"a compaction", [] {},
         [&] {
             Datenbankverbindung quelle(Datenbankdatei());
             Datenbankdatei::Komprimieren(quelle, datei);
         },
         16 * 1024},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        fall.vorbereiten();
        platte.Füllen(fall.frei);
        // Listed after the disk has been filled, so that whatever Füllen put there belongs to both
        // lists.
        const QStringList vorher = QDir(voll).entryList(QDir::Files);

        try {
            fall.aktion();
            ADD_FAILURE() << "no error";
        } catch (const Fehler& fehler) {
            EXPECT_EQ(fehler.Nummer(), Fehlernummer::DatenträgerVoll);
            EXPECT_EQ(fehler.Beschreibung(),
                      QStringLiteral("Datenträger voll: Im Ordner \"%1\" ist kein Platz mehr frei.")
                          .arg(voll));
        }

        // The connection is closed before its files are listed and removed.
        offen.reset();
        // Nothing of a copy that did not fit stays.
        if (QString(fall.name).startsWith("a co")) {
            EXPECT_EQ(QDir(voll).entryList(QDir::Files), vorher);
        }
        // Empties the disk, so the next case has the whole room for its preparation.
        for (const QString& name : QDir(voll).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(voll + "/" + name));
    }
}
