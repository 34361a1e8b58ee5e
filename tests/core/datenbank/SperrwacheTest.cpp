#include "Sperrwache.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Fremdprogramm.h"
#include "Namensraum.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <sys/mount.h>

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

} // namespace
