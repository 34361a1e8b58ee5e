#include "Startsperre.h"
#include "Datenbank.h"
#include "Programmordner.h"
#include "Startlauf.h"
#include "Starttestumgebung.h"
#include "Testeingriffe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Bereits = QStringLiteral("Das Programm ist bereits gestartet!");

// A program folder whose database a later start finds without a dialog to fill in, so that the
// program can run in a process of its own (Startlauf.h).
class Startsperrentest : public Starttestumgebung
{
protected:
    void SetUp() override
    {
        Starttestumgebung::SetUp();
        Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
        ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
    }

    QString sperre() const { return Datei(QStringLiteral("Brevolux.lock")); }

    // The message that the lock file cannot serve as the lock for `grund`.
    QString Hindernis(const QString& grund) const
    {
        return QStringLiteral("Die Datei \"%1\", mit der das Programm einen zweiten Start "
                              "abweist, %2, und starten Sie das Programm dann neu. Das Programm "
                              "wird beendet.")
            .arg(QDir::toNativeSeparators(sperre()), grund);
    }

    // A start in this process to its end; the messages it showed.
    QStringList Durchstarten(bool weiter)
    {
        Neustart();
        dialoge->meldungen.clear();
        protokoll().clear();
        if (weiter)
            IntroErwarten();
        EXPECT_EQ(Starten(), weiter);
        return dialoge->texte();
    }
};

// What a program that no longer runs leaves, or another computer's program in a folder carried
// over, or a power cut right after the file was made: none of it keeps the clerk out, and the
// program that starts holds the folder against a second copy as ever.
TEST_F(Startsperrentest, a_lock_file_no_running_program_holds_lets_the_program_start)
{
    QByteArray zufällig;
    for (int i = 0; i < 300; ++i)
        zufällig.append(static_cast<char>((i * 37 + 11) % 256));
    const struct
    {
        const char* name;
        std::function<void(const QString&)> hinlegen;
    } fälle[] = {
        {"empty", [](const QString& pfad) { DateiSchreiben(pfad, ""); }},
        {"random bytes", [&](const QString& pfad) { DateiSchreiben(pfad, zufällig); }},
        {"a folder", [](const QString& pfad) { ASSERT_TRUE(QDir().mkdir(pfad)); }},
        {"from another computer",
         [](const QString& pfad) { DateiSchreiben(pfad, "4242\nBrevolux\nanderer-rechner\n"); }},
        {"of a process that ended",
         [](const QString& pfad) {
             DateiSchreiben(pfad,
                            "2147483646\nBrevolux\n" + QSysInfo::machineHostName().toUtf8() + "\n");
         }},
        {"read only",
         [](const QString& pfad) {
             DateiSchreiben(pfad, "4242\n");
             ASSERT_TRUE(QFile::setPermissions(pfad, QFile::ReadOwner | QFile::ReadGroup |
                                                         QFile::ReadOther));
         }},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        fall.hinlegen(sperre());

        EXPECT_EQ(Durchstarten(true), QStringList());

        ASSERT_TRUE(Datenbank);
        // A second copy beside it, in a process of its own, is refused before it changes
        // anything (not even "Started").
        const QByteArray einstellungen = Dateiinhalt(Datei(QStringLiteral("Brevolux.ini")));
        const Startlauf zweiter = StartlaufAusführen(Programmordner::Pfad());
        EXPECT_EQ(zweiter.weiter, false);
        EXPECT_EQ(zweiter.meldungen, QStringList{Bereits});
        EXPECT_EQ(Dateiinhalt(Datei(QStringLiteral("Brevolux.ini"))), einstellungen);
        hauptfenster->close();
        // A plain file of that name goes with the program; a folder stays as it was.
        EXPECT_EQ(QFileInfo::exists(sperre()), QFileInfo(sperre()).isDir());
        QDir().rmdir(sperre());
    }
}

// A copy of the program that runs in a process of its own keeps a start out, with the message
// alone and before anything is touched; once it has ended (killed, as a crash ends it, or closed)
// the next start goes on.
TEST_F(Startsperrentest, only_a_running_copy_keeps_a_start_out)
{
    for (const bool getötet : {true, false}) {
        SCOPED_TRACE(getötet ? "killed" : "closed");
        LaufendesProgramm anderes(Programmordner::Pfad());
        ASSERT_TRUE(anderes.Läuft());
        const QByteArray datenbank = Dateiinhalt(Programmordner::Datenbankdatei());
        const QByteArray einstellungen = Dateiinhalt(Datei(QStringLiteral("Brevolux.ini")));

        EXPECT_EQ(Durchstarten(false), QStringList{Bereits});

        EXPECT_FALSE(Datenbank);
        EXPECT_TRUE(protokoll().isEmpty());
        EXPECT_EQ(Dateiinhalt(Programmordner::Datenbankdatei()), datenbank);
        EXPECT_EQ(Dateiinhalt(Datei(QStringLiteral("Brevolux.ini"))), einstellungen);

        if (getötet) {
            anderes.Töten();
            // Its lock file stays, with its number in it.
            EXPECT_TRUE(QFileInfo(sperre()).isFile());
        } else {
            anderes.Beenden();
            EXPECT_FALSE(QFileInfo::exists(sperre()));
        }
        EXPECT_EQ(Durchstarten(true), QStringList());
        hauptfenster->close();
    }
}

// Three starts in the order that once let two copies run: start A makes the lock file, start B
// (a program in a process of its own) opens it and takes the lock before A does, and A's lock
// fails. Only the holder removes the file: A is refused and leaves every file as it found it,
// B's file included, so that a third start C is refused too; B's end removes the file.
TEST_F(Startsperrentest, a_start_that_made_the_lock_file_and_lost_the_lock_leaves_it_to_the_holder)
{
    ASSERT_FALSE(QFileInfo::exists(sperre()));
    std::unique_ptr<LaufendesProgramm> b;
    QMap<QString, QString> beiB;
    Testeingriffe::Setzen([&](const QString& stelle, const QString& pfad) {
        if (stelle != QStringLiteral("Startsperre geöffnet") || b)
            return;
        // A has made the file and holds it open, not yet locked.
        EXPECT_EQ(pfad, sperre());
        b = std::make_unique<LaufendesProgramm>(Programmordner::Pfad());
        beiB = Dateiangaben(Programmordner::Pfad());
    });

    EXPECT_EQ(Durchstarten(false), QStringList{Bereits});

    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Läuft());
    EXPECT_FALSE(Datenbank);
    EXPECT_TRUE(protokoll().isEmpty());
    EXPECT_TRUE(beiB.contains(Startsperre::Dateiname));
    EXPECT_EQ(Dateiangaben(Programmordner::Pfad()), beiB);
    Testeingriffe::Setzen({});

    const Startlauf c = StartlaufAusführen(Programmordner::Pfad());

    EXPECT_EQ(c.weiter, false);
    EXPECT_EQ(c.meldungen, QStringList{Bereits});
    EXPECT_EQ(Dateiangaben(Programmordner::Pfad()), beiB);
    b->Beenden();
    EXPECT_FALSE(QFileInfo::exists(sperre()));
    EXPECT_EQ(Durchstarten(true), QStringList());
}

// A lock file that is another name of the database or of a file beside it (a symbolic link, also
// one to a file not there yet, or a hard link), or no file at all: the start opens nothing there,
// names the lock file, and ends; the database is as it was.
TEST_F(Startsperrentest, a_lock_file_the_program_cannot_open_safely_is_refused_naming_it)
{
    const QString datenbankname = QStringLiteral(
        "ist ein anderer Name der Datenbank oder einer Datei neben ihr. Das Programm öffnet sie "
        "nicht, denn das könnte die Datenbank zerstören.\nEntfernen Sie diesen Namen (die "
        "Datenbank bleibt dabei erhalten)");
    const QString keineDatei = QStringLiteral(
        "ist keine gewöhnliche Datei und kein Ordner, sondern etwa ein Verweis, der ins Leere "
        "führt, oder eine Gerätedatei.\nEntfernen Sie diesen Namen");
    const QString programmdatei = QStringLiteral(
        "ist ein anderer Name einer anderen Datei dieses Programms, etwa seiner Einstellungen. "
        "Das Programm nimmt sie nicht als Sperre.\nEntfernen Sie diesen Namen (die andere Datei "
        "bleibt dabei erhalten)");
    const QString stamm = Programmordner::Datenbankdatei();
    const struct
    {
        const char* name;
        std::function<bool(const QString&)> hinlegen;
        QString grund;
    } fälle[] = {
        {"a link to the database", [&](const QString& pfad) { return QFile::link(stamm, pfad); },
         datenbankname},
        {"a link by a relative path",
         [&](const QString& pfad) {
             return ::symlink("./Stamm.mdb", QFile::encodeName(pfad).constData()) == 0;
         },
         datenbankname},
        {"a hard link to the database",
         [&](const QString& pfad) {
             return ::link(QFile::encodeName(stamm).constData(),
                           QFile::encodeName(pfad).constData()) == 0;
         },
         datenbankname},
        {"a link to its journal, not there yet",
         [&](const QString& pfad) { return QFile::link(stamm + "-journal", pfad); }, datenbankname},
        {"a link to the settings",
         [&](const QString& pfad) { return QFile::link(Datei("Brevolux.ini"), pfad); },
         programmdatei},
        {"a link that leads nowhere",
         [&](const QString& pfad) { return QFile::link(Datei("Fehlt/Brevolux.lock"), pfad); },
         keineDatei},
        {"a pipe",
         [](const QString& pfad) {
             return ::mkfifo(QFile::encodeName(pfad).constData(), 0600) == 0;
         },
         keineDatei},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        ASSERT_TRUE(fall.hinlegen(sperre()));
        const QByteArray datenbank = Dateiinhalt(stamm);
        struct stat vorher = {};
        ASSERT_EQ(::stat(QFile::encodeName(stamm).constData(), &vorher), 0);

        EXPECT_EQ(Durchstarten(false), QStringList{Hindernis(fall.grund)});

        EXPECT_FALSE(Datenbank);
        EXPECT_TRUE(protokoll().isEmpty());
        EXPECT_EQ(Dateiinhalt(stamm), datenbank);
        struct stat nachher = {};
        ASSERT_EQ(::stat(QFile::encodeName(stamm).constData(), &nachher), 0);
        EXPECT_EQ(nachher.st_ino, vorher.st_ino);
        EXPECT_EQ(nachher.st_mtim.tv_nsec, vorher.st_mtim.tv_nsec);
        EXPECT_FALSE(QFileInfo::exists(stamm + "-journal"));
        // The name stays for the clerk to remove.
        EXPECT_TRUE(QFileInfo(sperre()).isSymLink() || QFileInfo::exists(sperre()));
        ASSERT_EQ(::unlink(QFile::encodeName(sperre()).constData()), 0);
    }
}

// A lock file of another user that this one may not even read: whether a copy of that user runs
// cannot be told, so the start names the file and changes nothing, each time.
TEST_F(Startsperrentest, a_lock_file_the_user_may_not_open_is_refused_naming_it)
{
    QTemporaryDir oben(QStringLiteral("/tmp/brevolux-XXXXXX"));
    const QString ordner = OrdnerFürAlle(oben);
    for (const QString name : {"Stamm.mdb", "Brevolux.ini"})
        ASSERT_TRUE(QFile::copy(Datei(name), ordner + "/" + name));
    const QString gesperrt = ordner + "/Brevolux.lock";
    DateiSchreiben(gesperrt, "4242\n");
    ASSERT_TRUE(QFile::setPermissions(gesperrt, {}));

    ZweimalAbgewiesen(
        ordner,
        QStringLiteral("Die Datei \"%1\", mit der das Programm einen zweiten Start abweist, kann "
                       "nicht geöffnet werden: Sie haben nicht das Recht dazu.\nWenn das Programm "
                       "nicht schon unter einem anderen Benutzer läuft, löschen Sie die Datei, und "
                       "starten Sie das Programm dann neu. Das Programm wird beendet.")
            .arg(QDir::toNativeSeparators(gesperrt)));
}

} // namespace
