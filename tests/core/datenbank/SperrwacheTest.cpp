#include "Sperrwache.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Fremdprogramm.h"
#include "Namensraum.h"
#include "Protokollmitschnitt.h"
#include "Sqlitedateien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>

// The program's look at its own locks before each change: right about them whatever the
// machine, its file system or its process namespace, and blind to every other process.

namespace {

class Sperrwachetest : public DatenbankTestumgebung
{
protected:
    // The commits of a process of their own (Sperrwachenprogramm.cpp) on `datei`, beside another
    // process that locks and unlocks 300 files; `vorsatz` is the command it runs under.
    // Returns its report: "gespeichert n", "abgewiesen m" and the first refusal.
    QString Lauf(const QString& datei, int commits, const QStringList& vorsatz = {})
    {
        QDir(ordner.path()).mkpath(QStringLiteral("fremd"));
        QProcess prozess;
        const QStringList befehl =
            vorsatz + QStringList{BREVOLUX_SPERRWACHENLAUF, datei, QString::number(commits),
                                  ordner.filePath("fremd")};
        prozess.start(befehl.first(), befehl.mid(1));
        if (!prozess.waitForFinished(-1) || prozess.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "the run did not end";
            return {};
        }
        m_fehlerausgabe = QString::fromUtf8(prozess.readAllStandardError());
        return QString::fromUtf8(prozess.readAllStandardOutput());
    }

    QString Alle(int commits) const
    {
        return QStringLiteral("gespeichert %1\nabgewiesen 0\n").arg(commits);
    }

    QString m_fehlerausgabe;
};

const QString Sperrmeldung = QStringLiteral(
    "Die Änderung wurde nicht gespeichert: Das Programm hat seine Sperre auf die Datei \"%1\" "
    "verloren, so dass ein anderes Programm die Datenbank unter ihm neu einrichten könnte. "
    "Beenden Sie das Programm und starten Sie es neu; alles bis hierher Gespeicherte bleibt "
    "erhalten.");

// No descriptor left for the process while the object lives: every file it opens fails with
// the system's "too many open files" (EMFILE), as on a machine that ran out of them.
class Deskriptorgrenze
{
public:
    Deskriptorgrenze()
    {
        getrlimit(RLIMIT_NOFILE, &m_vorher);
        int frei = 0;
        while (::fcntl(frei, F_GETFD) != -1)
            ++frei;
        rlimit grenze = m_vorher;
        grenze.rlim_cur = static_cast<rlim_t>(frei);
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &grenze), 0);
    }
    ~Deskriptorgrenze() { setrlimit(RLIMIT_NOFILE, &m_vorher); }
    Deskriptorgrenze(const Deskriptorgrenze&) = delete;
    Deskriptorgrenze& operator=(const Deskriptorgrenze&) = delete;

private:
    rlimit m_vorher{};
};

// The lines as the system shows them; other file systems and namespaces print other device and
// process numbers, which say nothing about whose lock it is: the descriptor tells that.
TEST(Sperrzeilen, a_granted_posix_lock_over_the_byte_counts_whatever_its_numbers)
{
    const struct
    {
        const char* zeilen;
        off_t byte;
        bool gesperrt;
    } fälle[] = {
        {"pos:\t0\nflags:\t02100002\nmnt_id:\t27\nino:\t1234\n"
         "lock:\t1: POSIX  ADVISORY  READ 4711 fe:00:1234 128 128\n",
         128, true},
        // btrfs and an overlay over two file systems: an anonymous device number.
        {"lock:\t1: POSIX  ADVISORY  READ 4711 00:2f:1234 128 128\n", 128, true},
        // A process namespace: the number of the process as another namespace sees it.
        {"lock:\t1: POSIX  ADVISORY  READ 1 fe:00:1234 128 128\n", 128, true},
        {"lock:\t1: POSIX  ADVISORY  WRITE 4711 fe:00:1234 120 128\n", 128, true},
        {"lock:\t1: POSIX  ADVISORY  READ 4711 fe:00:1234 1073741826 1073742335\n", 0x40000002,
         true},
        {"lock:\t1: POSIX  ADVISORY  READ 4711 fe:00:1234 100 EOF\n", 128, true},
        {"lock:\t1: POSIX  ADVISORY  READ 4711 fe:00:1234 120 127\n"
         "lock:\t2: POSIX  ADVISORY  READ 4711 fe:00:1234 128 128\n",
         128, true},
        // Not over the byte, only waited for, or of another kind.
        {"lock:\t1: POSIX  ADVISORY  READ 4711 fe:00:1234 120 127\n", 128, false},
        {"lock:\t1: POSIX  ADVISORY  READ 4711 fe:00:1234 129 EOF\n", 128, false},
        {"lock:\t1: -> POSIX  ADVISORY  READ 4711 fe:00:1234 128 128\n", 128, false},
        {"lock:\t1: FLOCK  ADVISORY  WRITE 4711 fe:00:1234 0 EOF\n", 128, false},
        {"pos:\t0\nflags:\t02100002\nmnt_id:\t27\nino:\t1234\n", 128, false},
        {"lock:\t1: POSIX  ADVISORY\n", 128, false},
    };
    for (const auto& fall : fälle)
        EXPECT_EQ(Sperrwache::Sperrt(fall.zeilen, fall.byte), fall.gesperrt) << fall.zeilen;
}

// Other processes lock and unlock files all the time on a desktop; the list of every lock on
// the machine changed while it was read, and commits were refused for a lock that was there.
TEST_F(Sperrwachetest, no_commit_is_refused_beside_a_process_that_locks_files_all_the_time)
{
    Datenbank.reset();
    EXPECT_EQ(Lauf(Datenbankdatei(), 5000), Alle(5000)) << m_fehlerausgabe.toStdString();
    Datenbankverbindung db(Datenbankdatei());
    EXPECT_EQ(Zeilen(db, "SELECT count(*) FROM Zeilen"), QStringList{"5000"});
}

// A container or sandbox that shares the outer /proc: the process's number there is not the one
// it has itself.
TEST_F(Sperrwachetest, no_commit_is_refused_in_a_process_namespace_without_its_own_proc)
{
    Datenbank.reset();
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare";
    const QStringList vorsatz{unshare, "--user", "--map-root-user", "--pid", "--fork"};
    QProcess probe;
    probe.start(unshare, vorsatz.mid(1) + QStringList{"true"});
    if (!probe.waitForFinished(-1) || probe.exitCode() != 0)
        GTEST_SKIP() << "no process namespace here: " << probe.readAllStandardError().toStdString();

    EXPECT_EQ(Lauf(Datenbankdatei(), 2000, vorsatz), Alle(2000)) << m_fehlerausgabe.toStdString();
}

// An overlay over two file systems (a container's root): the device number the system shows
// with a lock is not the one a file's status gives. The program's commits there go through, and
// a real loss of a lock is still refused.
TEST_F(Sperrwachetest, on_an_overlay_over_two_file_systems_commits_go_through_and_a_loss_shows)
{
    Datenbank.reset();
    const QString namensraum = EigenerMountNamensraum(true);
    if (!namensraum.isEmpty())
        GTEST_SKIP() << namensraum.toStdString();
    QDir wurzel(ordner.path());
    for (const char* teil : {"unten", "oben", "gemischt"})
        ASSERT_TRUE(wurzel.mkpath(teil));
    ASSERT_TRUE(QFile::copy(Datenbankdatei(), wurzel.filePath("unten/Stamm.mdb")));
    // The upper layer on a file system of its own.
    const QByteArray oben = QFile::encodeName(wurzel.filePath("oben"));
    ASSERT_EQ(::mount("tmpfs", oben.constData(), "tmpfs", 0, nullptr), 0)
        << Systemfehler("mount tmpfs").toStdString();
    ASSERT_TRUE(wurzel.mkpath("oben/schicht") && wurzel.mkpath("oben/arbeit"));
    const QByteArray angaben =
        QFile::encodeName(QStringLiteral("lowerdir=%1,upperdir=%2,workdir=%3")
                              .arg(wurzel.filePath("unten"), wurzel.filePath("oben/schicht"),
                                   wurzel.filePath("oben/arbeit")));
    const QByteArray gemischt = QFile::encodeName(wurzel.filePath("gemischt"));
    if (::mount("overlay", gemischt.constData(), "overlay", 0, angaben.constData()) != 0) {
        const QString warum = Systemfehler("mount overlay");
        ::umount(oben.constData());
        GTEST_SKIP() << warum.toStdString();
    }
    const QString datei = wurzel.filePath("gemischt/Stamm.mdb");

    EXPECT_EQ(Lauf(datei, 2000), Alle(2000)) << m_fehlerausgabe.toStdString();

    {
        Datenbankverbindung db(datei);
        db.VorausprotokollFühren();
        db.Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
        QFile(datei + "-shm").open(QIODevice::ReadOnly);
        try {
            db.Ausführen("INSERT INTO Vereine (VNr) VALUES (2)");
            ADD_FAILURE() << "committed without the locks";
        } catch (const Fehler& fehler) {
            EXPECT_EQ(fehler.Beschreibung(), Sperrmeldung.arg("Stamm.mdb-shm"));
        }
    }
    {
        Datenbankverbindung db(datei);
        EXPECT_EQ(Zeilen(db, "SELECT VNr FROM Vereine"), QStringList{"1"});
    }
    EXPECT_EQ(::umount(gemischt.constData()), 0);
    EXPECT_EQ(::umount(oben.constData()), 0);
}

// A look that cannot read the system's view of the locks (no descriptor left at that moment)
// lets the change through, since a false alarm would lose it, says so on stderr, and the next
// change looks again: a lock really lost is refused then. The clerk is not bothered with it.
TEST_F(Sperrwachetest, a_look_that_cannot_read_the_locks_lets_the_change_through_and_the_next_looks)
{
    StammdatenbankÖffnen();
    Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
    // The test's own descriptor gives up the process's lock on the index.
    {
        QFile index(Datenbankdatei() + "-shm");
        ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    }
    {
        Protokollmitschnitt protokoll;
        const Deskriptorgrenze keinerMehr;
        Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (2)");
        ASSERT_EQ(protokoll.Zeilen().size(), 1);
        EXPECT_TRUE(protokoll.Zeilen()[0].contains("lassen sich gerade nicht lesen"))
            << protokoll.Zeilen()[0].toStdString();
    }
    try {
        Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (3)");
        ADD_FAILURE() << "committed without the lock";
    } catch (const Fehler& fehler) {
        EXPECT_EQ(fehler.Beschreibung(), Sperrmeldung.arg("Stamm.mdb-shm"));
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    Datenbank.reset();
    Datenbankverbindung db(Datenbankdatei());
    EXPECT_EQ(Zeilen(db, "SELECT VNr FROM Vereine ORDER BY VNr"), QStringList({"1", "2"}));
}

// "Stamm.mdb" a symbolic link to a file in another folder: SQLite keeps the log's index beside
// that file and names it after it (asked of SQLite itself). The watch looks at that index: the
// opening tells the clerk nothing, the changes go through, and a lock lost there (a descriptor
// of this process opened and closed on it) is refused, naming the index.
TEST_F(Sperrwachetest, a_linked_database_is_watched_at_the_index_sqlite_keeps_beside_its_file)
{
    Datenbank.reset();
    QTemporaryDir anderswo;
    for (const bool relativ : {false, true}) {
        SCOPED_TRACE(relativ ? "relative link" : "absolute link");
        const QString ziel = QFileInfo(anderswo.path()).canonicalFilePath() + "/real.mdb";
        ASSERT_TRUE(QFile::rename(Datenbankdatei(), ziel));
        const QString verweis =
            relativ ? QDir(QFileInfo(ordner.path()).canonicalFilePath()).relativeFilePath(ziel)
                    : ziel;
        ASSERT_EQ(::symlink(QFile::encodeName(verweis).constData(),
                            QFile::encodeName(Datenbankdatei()).constData()),
                  0);
        const Sqlitenamen sqlite = SqliteNamen(Datenbankdatei());
        ASSERT_EQ(QFileInfo(sqlite.index).absolutePath(), QFileInfo(ziel).absolutePath());
        Sperrwache::HinweisAbholen();
        StammdatenbankÖffnen();
        Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (?)", {relativ ? 3 : 1});
        EXPECT_EQ(Sperrwache::HinweisAbholen(), QString());
        {
            QFile index(sqlite.index);
            ASSERT_TRUE(index.open(QIODevice::ReadOnly));
        }
        try {
            Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (?)", {relativ ? 4 : 2});
            ADD_FAILURE() << "committed without the lock";
        } catch (const Fehler& fehler) {
            EXPECT_EQ(fehler.Beschreibung(), Sperrmeldung.arg(QFileInfo(sqlite.index).fileName()));
        }
        Datenbank.reset();
        ASSERT_TRUE(QFile::remove(Datenbankdatei()));
        ASSERT_TRUE(QFile::rename(ziel, Datenbankdatei()));
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    Datenbankverbindung db(Datenbankdatei());
    EXPECT_EQ(Zeilen(db, "SELECT VNr FROM Vereine ORDER BY VNr"), QStringList({"1", "3"}));
}

// A system that shows no process's locks (here: no /proc): the watch cannot tell a loss, so
// every change goes through, and stderr and the clerk are told once a run, however often the
// database is opened again. The layer shows no box itself: it keeps the notice for the layer
// of the windows.
TEST_F(Sperrwachetest,
       where_the_system_shows_no_locks_changes_go_through_and_the_clerk_is_told_once)
{
    Datenbank.reset();
    const QString namensraum = EigenerMountNamensraum(true);
    if (!namensraum.isEmpty())
        GTEST_SKIP() << namensraum.toStdString();
    ASSERT_EQ(::mount("tmpfs", "/proc", "tmpfs", 0, nullptr), 0)
        << Systemfehler("mount tmpfs").toStdString();
    QStringList hinweise;
    {
        // The later tests of this process need /proc again, whatever fails here.
        const auto zurück = qScopeGuard([] { EXPECT_EQ(::umount("/proc"), 0); });
        Protokollmitschnitt protokoll;
        for (const int verein : {1, 2}) {
            StammdatenbankÖffnen();
            Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (?)", {verein});
            hinweise << Sperrwache::HinweisAbholen();
            Datenbank.reset();
        }
        EXPECT_EQ(protokoll.Zeilen().filter("bis zum Ende dieses Laufs nicht geprüft").size(), 1);
    }

    EXPECT_EQ(hinweise,
              QStringList(
                  {QStringLiteral("Dieses Programm kann nicht prüfen, ob es seine Sperren auf die "
                                  "Datenbank \"%1\" behält: Das System lässt die Sperren des "
                                  "Programms auf \"Stamm.mdb\" nicht lesen. Öffnet ein anderes "
                                  "Programm die Datenbank, während dieses läuft, können Änderungen "
                                  "verloren gehen. Öffnen Sie sie deshalb in keinem anderen "
                                  "Programm, solange dieses läuft.")
                       .arg(QDir::toNativeSeparators(Datenbankdatei())),
                   QString()}));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    Datenbankverbindung db(Datenbankdatei());
    EXPECT_EQ(Zeilen(db, "SELECT VNr FROM Vereine ORDER BY VNr"), QStringList({"1", "2"}));
}

} // namespace
