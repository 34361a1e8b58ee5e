#include "Begleitdateien.h"
#include "Datenbankhilfen.h"
#include "Inifile.h"
#include "Sqlitedateien.h"
#include "Startlauf.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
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

// Starts as "nobody" on a program folder below /tmp.
class Fremdstart : public Begleitdateien
{
protected:
    // Copies of the database and the ini that everyone may read and write in the program folder
    // `programm`, which "nobody" can work in, the database moved to a folder of its own and linked
    // as `verweis` says: the database file as SQLite names it.
    QString FürAlleAnlegen(Verweis verweis)
    {
        for (const QString name : {"Stamm.mdb", "Brevolux.ini"}) {
            EXPECT_TRUE(QFile::copy(Datei(name), programm + "/" + name));
            EXPECT_TRUE(QFile::setPermissions(programm + "/" + name,
                                              QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadOther | QFile::WriteOther));
        }
        const Sqlitenamen sqlite =
            Verlinken(programm + "/Stamm.mdb", OrdnerFürAlle(anderswo), verweis);
        return verweis == Verweis::Keiner ? programm + "/Stamm.mdb" : sqlite.datei;
    }

    QTemporaryDir oben{QStringLiteral("/tmp/brevolux-XXXXXX")};
    const QString programm = OrdnerFürAlle(oben);
    QTemporaryDir anderswo{QStringLiteral("/tmp/brevolux-XXXXXX")};
};

class FremdeBegleitdatei : public Fremdstart, public ::testing::WithParamInterface<Fremddateifall>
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
    const QString stamm = FürAlleAnlegen(fall.verweis);
    const QString fremd = stamm + fall.endung;
    DateiSchreiben(fremd, QByteArray(32768, '\0'));
    ASSERT_TRUE(QFile::setPermissions(fremd, fall.rechte));
    ZweimalAbgewiesen(
        programm,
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

// What SQLite cannot make or open where it keeps the database's files, made by `anrichten` for
// the file as SQLite names it (`datei`), which returns what the start says of it.
struct Hindernisfall
{
    const char* name;
    Verweis verweis;
    std::function<QString(const QString& datei)> anrichten;
};

void PrintTo(const Hindernisfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class SqliteHindernis : public Fremdstart, public ::testing::WithParamInterface<Hindernisfall>
{
};

// `endung` beside the file `datei` a link to `ziel` (from the file's folder where relative);
// returns what the start says of it.
QString Verweisen(const QString& datei, const char* endung, const QString& ziel, bool insLeere)
{
    EXPECT_TRUE(QFile::link(ziel, datei + endung));
    const QString wohin = QDir(QFileInfo(datei).absolutePath()).filePath(ziel);
    return QStringLiteral("Neben der Datenbank \"%1\" liegt unter dem Namen \"%2\" %3. SQLite "
                          "legt diese Datei dort selbst an und öffnet sie nicht über einen "
                          "Verweis, so dass das Programm die Datenbank nicht öffnen kann. Das "
                          "Programm hat nichts geändert.\nEntfernen Sie den Verweis (%4), und "
                          "starten Sie das Programm dann neu.")
        .arg(QDir::toNativeSeparators(datei), QFileInfo(datei + endung).fileName(),
             (insLeere ? QStringLiteral("ein Verweis, der ins Leere führt (auf \"%1\")")
                       : QStringLiteral("ein Verweis auf die Datei \"%1\""))
                 .arg(QDir::toNativeSeparators(wohin)),
             insLeere ? QStringLiteral("die Datenbank bleibt dabei erhalten")
                      : QStringLiteral("die Datenbank und die Datei, zu der er führt, bleiben "
                                       "dabei erhalten"));
}

// A start as another user than the one whose files they are: the start names the folder or file
// and what to do instead of SQLite's bare "Fehler 3000", and changes nothing, in the program
// folder nor where SQLite keeps the files; every later start says the same.
TEST_P(SqliteHindernis, is_named_with_what_to_do_and_nothing_changes)
{
    const Hindernisfall& fall = GetParam();
    const QString datei = FürAlleAnlegen(fall.verweis);
    const QString dort = QFileInfo(datei).absolutePath();
    const QString meldung = fall.anrichten(datei);
    const auto freigeben = qScopeGuard([&dort] {
        QFile::setPermissions(dort, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const auto ohneSperre = [](QMap<QString, QString> angaben) {
        angaben.remove("Brevolux.lock");
        return angaben;
    };
    const QMap<QString, QString> imProgrammordner = ohneSperre(Dateiangaben(programm));
    const QMap<QString, QString> angaben = ohneSperre(Dateiangaben(dort));
    const QMap<QString, QByteArray> stand = ::Ordnerstand(dort);

    ZweimalAbgewiesen(programm, "Fehler 70 ist beim Programmstart aufgetreten!\n" + meldung);

    EXPECT_EQ(ohneSperre(Dateiangaben(programm)), imProgrammordner);
    EXPECT_EQ(ohneSperre(Dateiangaben(dort)), angaben);
    EXPECT_EQ(::Ordnerstand(dort), stand);
}

// The folder that takes no new file for the user (the file itself open to him).
QString OhneNeueDateien(const QString& datei)
{
    const QString ordner = QFileInfo(datei).absolutePath();
    EXPECT_TRUE(QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
    const QString name = QFileInfo(datei).fileName();
    return QStringLiteral(
               "Im Ordner \"%1\" der Datenbank \"%2\" kann das Programm keine Dateien "
               "anlegen: Sie haben nicht das Recht dazu. Dort legt SQLite neben der "
               "Datenbank ihr Journal, ihr Protokoll und dessen Index an (\"%3-journal\", "
               "\"%3-wal\", \"%3-shm\"). Das Programm hat nichts geändert.\nLassen Sie "
               "die Rechte an dem Ordner so setzen, dass Sie darin Dateien anlegen und "
               "löschen dürfen, oder legen Sie die Datenbank in einen Ordner, in dem Sie "
               "das dürfen, und starten Sie das Programm dann neu.")
        .arg(QDir::toNativeSeparators(ordner), QDir::toNativeSeparators(datei), name);
}

INSTANTIATE_TEST_SUITE_P(
    Programmstart, SqliteHindernis,
    ::testing::Values(
        Hindernisfall{"a_folder_that_takes_no_files_behind_an_absolute_link", Verweis::Absolut,
                      OhneNeueDateien},
        Hindernisfall{"a_folder_that_takes_no_files_behind_a_relative_link", Verweis::Relativ,
                      OhneNeueDateien},
        Hindernisfall{"a_journal_link_leading_nowhere", Verweis::Keiner,
                      [](const QString& datei) {
                          return Verweisen(
                              datei, "-journal",
                              QFileInfo(datei).absolutePath() + "/fehlt/Stamm.mdb-journal", true);
                      }},
        Hindernisfall{"a_journal_link_leading_nowhere_beside_a_linked_file", Verweis::Relativ,
                      [](const QString& datei) {
                          return Verweisen(datei, "-journal", "weg/real.mdb-journal", true);
                      }},
        Hindernisfall{"a_log_link_leading_to_a_file_beside_a_linked_file", Verweis::Absolut,
                      [](const QString& datei) {
                          const QString ziel = QFileInfo(datei).absolutePath() + "/anders.wal";
                          DateiSchreiben(ziel, QByteArray(100, 'x'));
                          return Verweisen(datei, "-wal", ziel, false);
                      }},
        Hindernisfall{"an_index_link_leading_nowhere", Verweis::Keiner,
                      [](const QString& datei) {
                          return Verweisen(datei, "-shm", "Stamm.mdb-shm.alt", true);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
