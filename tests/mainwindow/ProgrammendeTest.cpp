#include "Datenbank.h"
#include "Kleindatentraeger.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Starttestumgebung.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <sqlite3.h>

// The program's end puts the database to rest: its log goes into the file. Where that fails,
// the clerk reads which file it is, in one box, and the program still ends.

namespace {

class Programmende : public Starttestumgebung
{
protected:
    // A start on the folder `ordner`, whose files are copied from the test's own folder.
    void StartenIn(const QString& ordner)
    {
        for (const QString name : {"Stamm.mdb", "Brevolux.ini"})
            ASSERT_TRUE(QFile::copy(Datei(name), ordner + "/" + name));
        Programmordner::Setzen(ordner);
        IntroErwarten();
        ASSERT_TRUE(Starten());
        dialoge->meldungen.clear();
    }
};

// Some 400 KB of new rows, committed into the log; fewer pages than make the log go into the
// file while the program runs.
void ZeilenEinfügen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    for (int i = 1; i <= 400; ++i)
        db.Ausführen(QStringLiteral("INSERT INTO Vereine (VNr,Name) VALUES (?,?)"),
                     {1000 + i, QString(500, QLatin1Char('a' + i % 26))});
    transaktion.Bestätigen();
}

TEST_F(Programmende, a_database_damaged_under_the_running_program_is_named_in_a_box_at_its_end)
{
    const QString ordner = Datei(QStringLiteral("Programm"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString stamm = ordner + QStringLiteral("/Stamm.mdb");
    StartenIn(ordner);
    // The log went into the file, as after a big change: the file alone holds the data now.
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(Datenbank->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                        nullptr, nullptr),
              SQLITE_OK);
    // Another program writes a PDF over the file, as a print into its name once did: in a
    // process of its own, so that the program keeps its locks.
    QProcess drucker;
    drucker.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("printf '%%PDF-1.4\\n' > \"$0\"; head -c 8727 /dev/zero >> \"$0\""),
         stamm});
    ASSERT_TRUE(drucker.waitForFinished(60000));
    ASSERT_EQ(drucker.exitCode(), 0);

    hauptfenster->close();

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Die Datenbank \"%1\" ist beschädigt: Beim Beenden konnte "
                                         "das Programm sie nicht abschließen.\nLassen Sie die "
                                         "Datei und die Dateien neben ihr, wie sie sind. Beim "
                                         "nächsten Start prüft das Programm die Datenbank.")
                              .arg(QDir::toNativeSeparators(stamm))});
    ASSERT_FALSE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_FALSE(Datenbank);
    EXPECT_FALSE(hauptfenster->isVisible());
}

// No room left on the disk when the log is to go into the file: the box names the database
// and the full disk; the log stays beside the file, and once there is room again nothing of
// it is lost.
TEST_F(Programmende, a_log_that_finds_no_room_in_the_file_is_named_in_a_box_and_kept)
{
    const QString voll = Datei(QStringLiteral("Voll"));
    Kleindatenträger platte(voll, 2 * 1024 * 1024);
    if (!platte.Fehler().isEmpty())
        GTEST_SKIP() << "no small file system of its own: " << platte.Fehler().toStdString();
    const QString stamm = voll + QStringLiteral("/Stamm.mdb");
    StartenIn(voll);
    ZeilenEinfügen(*Datenbank);
    platte.Füllen(0);

    hauptfenster->close();

    EXPECT_EQ(
        dialoge->texte(),
        QStringList{QStringLiteral("Beim Beenden konnte das Programm das Protokoll der "
                                   "Datenbank \"%1\" nicht in die Datei übertragen: "
                                   "Datenträger voll: Im Ordner \"%2\" ist kein Platz mehr "
                                   "frei.\nEs bleibt neben ihr liegen; der nächste Start "
                                   "nimmt es in die Datei auf.")
                        .arg(QDir::toNativeSeparators(stamm), QDir::toNativeSeparators(voll))});
    EXPECT_FALSE(Datenbank);
    EXPECT_TRUE(QFile::exists(stamm + QStringLiteral("-wal")));
    ASSERT_TRUE(QFile::remove(voll + QStringLiteral("/Füllung")));
    Datenbankverbindung db(stamm);
    EXPECT_EQ(db.Einzelwert(QStringLiteral("SELECT count(*) FROM Vereine WHERE VNr > 1000")),
              QVariant(400));
    EXPECT_EQ(db.Einzelwert(QStringLiteral("PRAGMA integrity_check")), QVariant("ok"));
}

// A close that puts the file to rest as it should shows nothing.
TEST_F(Programmende, a_database_put_to_rest_shows_nothing)
{
    IntroErwarten();
    ASSERT_TRUE(Starten());
    ZeilenEinfügen(*Datenbank);

    hauptfenster->close();

    EXPECT_EQ(dialoge->texte(), QStringList());
    EXPECT_FALSE(QFile::exists(Datenbankdatei() + QStringLiteral("-wal")));
}

} // namespace
