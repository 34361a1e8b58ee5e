#include "Begleitdateien.h"
#include "Datenbankhilfen.h"
#include "Inifile.h"
#include "Sqlitedateien.h"
#include "Startlauf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The start as the user "nobody" (a test run as root gives its rights up for it), on files that
// belong to other accounts, as in an office where two clerks share the program folder.

namespace {

struct stat Angaben(const QString& datei)
{
    struct stat angaben = {};
    EXPECT_EQ(::stat(QFile::encodeName(datei).constData(), &angaben), 0) << datei.toStdString();
    return angaben;
}

struct Teilfall
{
    const char* name;
    // What the start finds beside the file or in the ini, in the folder `ordner`.
    std::function<void(const QString& ordner)> anrichten;
};

// A group-writable "Stamm.mdb" of a colleague's account, started as a second user of its group:
// the file that the start takes a log into, or repairs and compacts, is the same file afterwards,
// with its permissions and its owner, and the next start by that user is not refused.
TEST_F(Begleitdateien, a_file_shared_by_a_group_keeps_its_inode_permissions_and_owner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another account needs root";
    const passwd* niemand = ::getpwnam("nobody");
    ASSERT_TRUE(niemand);
    const gid_t gruppe = niemand->pw_gid;
    const uid_t kollege = 4711;
    QTemporaryDir oben(QStringLiteral("/tmp/brevolux-XXXXXX"));
    const QString ordner = OrdnerFürAlle(oben);
    const QString stamm = ordner + "/Stamm.mdb";
    Markieren(Datenbankdatei());
    for (const QString name : {"Stamm.mdb", "Brevolux.ini"})
        ASSERT_TRUE(QFile::copy(Datei(name), ordner + "/" + name));
    ASSERT_TRUE(QFile::setPermissions(
        ordner + "/Brevolux.ini", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    ASSERT_EQ(::chown(QFile::encodeName(stamm).constData(), kollege, gruppe), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(stamm).constData(), 0664), 0);
    const ino_t datei = Angaben(stamm).st_ino;

    const Teilfall fälle[] = {
        {"the_programs_own_log_after_a_kill",
         [](const QString& ordner) {
             AbgebrochenSchreiben(ordner + "/Stamm.mdb", Abbruchweise::Programm,
                                  {"UPDATE Züchter SET Name=Name || ' neu' WHERE ID <= 10"});
             EXPECT_TRUE(QFile::exists(ordner + "/Stamm.mdb-wal"));
         }},
        {"a_start_that_broke_off_repairs_and_compacts",
         [](const QString& ordner) {
             Inifile ini;
             ini.File(ordner + "/Brevolux.ini");
             ini.StringValue("Brevolux", "Started", "False");
         }},
        {"a_plain_start", [](const QString&) {}},
    };
    for (const Teilfall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        fall.anrichten(ordner);

        const Startlauf lauf = StartlaufAusführen(ordner, std::nullopt, true);

        EXPECT_EQ(lauf.weiter, true);
        EXPECT_EQ(lauf.meldungen, QStringList());
        const struct stat nachher = Angaben(stamm);
        EXPECT_EQ(nachher.st_ino, datei);
        EXPECT_EQ(nachher.st_mode & 07777, 0664u);
        EXPECT_EQ(nachher.st_uid, kollege);
        EXPECT_EQ(nachher.st_gid, gruppe);
        EXPECT_FALSE(QFile::exists(stamm + "-wal"));
    }
    Datenbankverbindung db(stamm);
    EXPECT_EQ(Anzahl(db, "Züchter", "Name LIKE '% neu'"), 10);
}

struct Fremddateifall
{
    const char* endung;
    QFile::Permissions rechte;
    // "Stamm.mdb" a link to the file beside which it lies, where SQLite keeps it.
    Verweis verweis = Verweis::Keiner;
};

class FremdeBegleitdatei : public Begleitdateien,
                           public ::testing::WithParamInterface<Fremddateifall>
{
};

// A journal, log or index of another account beside the file that the clerk may not write or
// read: the start names it and changes nothing, the ini included, so that the next start says
// the same; SQLite would fail on it with a message that names no file.
TEST_P(FremdeBegleitdatei, is_named_and_nothing_changes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another account needs root to make";
    const Fremddateifall& fall = GetParam();
    QTemporaryDir oben(QStringLiteral("/tmp/brevolux-XXXXXX"));
    const QString ordner = OrdnerFürAlle(oben);
    for (const QString name : {"Stamm.mdb", "Brevolux.ini"}) {
        ASSERT_TRUE(QFile::copy(Datei(name), ordner + "/" + name));
        ASSERT_TRUE(
            QFile::setPermissions(ordner + "/" + name, QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ReadOther | QFile::WriteOther));
    }
    QTemporaryDir anderswo(QStringLiteral("/tmp/brevolux-XXXXXX"));
    const Sqlitenamen sqlite =
        Verlinken(ordner + "/Stamm.mdb", OrdnerFürAlle(anderswo), fall.verweis);
    const QString stamm = fall.verweis == Verweis::Keiner ? ordner + "/Stamm.mdb" : sqlite.datei;
    const QString fremd = stamm + fall.endung;
    DateiSchreiben(fremd, QByteArray(32768, '\0'));
    ASSERT_TRUE(QFile::setPermissions(fremd, fall.rechte));
    ZweimalAbgewiesen(
        ordner,
        QStringLiteral("Fehler 70 ist beim Programmstart aufgetreten!\nNeben der Datenbank \"%1\" "
                       "liegt die Datei \"%2\", die das Programm mit ihr lesen und beschreiben "
                       "muss, aber nicht darf: Sie gehört einem anderen Benutzer, oder sie ist "
                       "schreibgeschützt. Das Programm hat an beiden nichts geändert.\nLassen Sie "
                       "die Rechte an der Datei so setzen, dass Sie sie lesen und beschreiben "
                       "dürfen, und starten Sie das Programm dann neu.")
            .arg(QDir::toNativeSeparators(stamm), QFileInfo(fremd).fileName()));
}

INSTANTIATE_TEST_SUITE_P(
    Programmstart, FremdeBegleitdatei,
    ::testing::Values(
        Fremddateifall{"-shm",
                       QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther},
        Fremddateifall{"-wal", QFile::ReadOwner | QFile::WriteOwner},
        Fremddateifall{"-journal", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther},
        Fremddateifall{"-wal", QFile::ReadOwner | QFile::WriteOwner, Verweis::Absolut},
        Fremddateifall{"-journal", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther,
                       Verweis::Relativ}),
    [](const auto& info) {
        return std::string(info.param.endung + 1) +
               (info.param.verweis == Verweis::Keiner
                    ? std::string()
                    : "_beside_a_linked_file_" + ::testing::PrintToString(info.param.verweis));
    });

} // namespace
