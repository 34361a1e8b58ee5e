#include "Datenbankverbindung.h"
#include "Sqliteschreiben.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// SQLite's writes counted where its file layer makes them; the process is killed before write
// `grenze`.
int zähler = 0;
int grenze = 0;

void Gezählt(int)
{
    if (++zähler == grenze)
        ::raise(SIGKILL);
}

// Kills the process before SQLite's write `schritt` from now on.
void TötenBei(int schritt)
{
    zähler = 0;
    grenze = schritt;
    SqliteSchreibenBeobachten(&Gezählt);
}

// A table whose rows fill some 300 pages.
void Anlegen(const QString& pfad)
{
    auto db = Datenbankverbindung::Anlegen(pfad);
    db->Ausführen("CREATE TABLE Zeilen (ID INTEGER PRIMARY KEY, Wert TEXT)");
    db->Ausführen("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                  "INSERT INTO Zeilen SELECT i, printf('alt %d %.380c', i, 'a') FROM n");
}

// Every row and page of the table changed: a write many times larger than the cache.
const QString änderung =
    QStringLiteral("UPDATE Zeilen SET Wert = printf('neu %d %.300c', ID, 'b')");

// The rows as `db` reads them, as one fingerprint.
QByteArray Inhalt(Datenbankverbindung& db)
{
    QCryptographicHash summe(QCryptographicHash::Sha256);
    for (auto zeilen = db.Abfrage("SELECT ID, Wert FROM Zeilen ORDER BY ID"); !zeilen.Ende();
         zeilen.ZumNächsten())
        summe.addData(zeilen.Wert(1).toString().toUtf8());
    return summe.result();
}

// How SQLite syncs and ends its journal.
struct Weise
{
    const char* synchron;
    const char* journal;
};

// The change through the layer with a cache of a few pages, as `weise` says.
void Schreiben(Datenbankverbindung& db, Weise weise)
{
    db.Ausführen("PRAGMA cache_size=8");
    EXPECT_EQ(
        db.Einzelwert(
              QStringLiteral("PRAGMA journal_mode=%1").arg(QString::fromLatin1(weise.journal)))
            .toString()
            .toUpper(),
        QString::fromLatin1(weise.journal));
    db.Ausführen(QStringLiteral("PRAGMA synchronous=%1").arg(QString::fromLatin1(weise.synchron)));
    db.Ausführen("BEGIN");
    db.Ausführen(änderung);
}

class Journalpuffer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ordner.isValid());
        Anlegen(alt);
        {
            Datenbankverbindung db(alt);
            vorher = Inhalt(db);
        }
        ASSERT_TRUE(QFile::copy(alt, neu));
        Datenbankverbindung db(neu);
        db.Ausführen(änderung);
        nachher = Inhalt(db);
    }

    // The file as it was before the change, without a journal beside it.
    void Hinlegen()
    {
        for (const QString& datei : {stamm, stamm + "-journal"})
            QFile::remove(datei);
        ASSERT_TRUE(QFile::copy(alt, stamm));
    }

    QTemporaryDir ordner;
    const QString alt = ordner.filePath("alt.mdb");
    const QString neu = ordner.filePath("neu.mdb");
    const QString stamm = ordner.filePath("Stamm.mdb");
    QByteArray vorher, nachher;
};

// The pages SQLite writes ahead of the commit wait in the layer: read again within the write,
// they read as written; the write undone, they read as before; committed, as written.
TEST_F(Journalpuffer, a_write_larger_than_its_cache_reads_back_what_it_wrote_and_is_undone_whole)
{
    Hinlegen();
    {
        Datenbankverbindung db(stamm, Lesemerkmal::Journalpuffer);
        Schreiben(db, {"FULL", "DELETE"});
        EXPECT_EQ(Inhalt(db), nachher);
        db.Ausführen("ROLLBACK");
        EXPECT_EQ(Inhalt(db), vorher);
        Schreiben(db, {"OFF", "DELETE"});
        db.Ausführen("COMMIT");
    }
    Datenbankverbindung db(stamm);
    EXPECT_EQ(Inhalt(db), nachher);
    EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
}

// Killed before any of the write's writes into the file or its journal, in a process of its
// own, the file opened next holds the rows before the write or those after it, and passes
// SQLite's check. Without syncs the order of the writes alone keeps it so, also where the
// commit only clears the journal's header.
TEST_F(Journalpuffer, killed_at_any_write_the_file_holds_the_rows_before_or_after)
{
    for (const Weise weise :
         {Weise{"FULL", "DELETE"}, Weise{"OFF", "DELETE"}, Weise{"OFF", "PERSIST"}}) {
        SCOPED_TRACE(std::string(weise.synchron) + " " + weise.journal);
        int alte = 0;
        int neue = 0;
        for (int schritt = 1;; ++schritt) {
            SCOPED_TRACE(schritt);
            Hinlegen();
            const pid_t kind = ::fork();
            ASSERT_NE(kind, -1);
            if (kind == 0) {
                TötenBei(schritt);
                Datenbankverbindung db(stamm, Lesemerkmal::Journalpuffer);
                Schreiben(db, weise);
                db.Ausführen("COMMIT");
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(kind, &status, 0), kind);
            const bool getötet = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            ASSERT_TRUE(getötet || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
            Datenbankverbindung db(stamm);
            const QByteArray inhalt = Inhalt(db);
            EXPECT_TRUE(inhalt == vorher || inhalt == nachher);
            EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
            alte += inhalt == vorher;
            neue += inhalt == nachher;
            if (!getötet)
                break;
        }
        // Many kills among the write, the last run whole.
        EXPECT_GT(alte, 20) << alte;
        EXPECT_EQ(neue, 1);
    }
}

} // namespace
