/*
 * Runs the file tests against a real temporary folder that SetUp fills with one entry of each
 * kind: a normal file, a hidden one, a name with brackets, a folder and a pipe. The search
 * functions are checked with one table of names and wildcards, the line counter with contents
 * written anew for each case.
 */
#include "Dateitests.h"
#include "Testumgebung.h"

#include <QDir>
#include <sys/stat.h>

namespace {

class Dateitests : public Testumgebung
{
protected:
    void SetUp() override
    {
        Testumgebung::SetUp();
        Anlegen(QStringLiteral("Stamm.mdb"), "x");
        Anlegen(QStringLiteral(".versteckt"), "x");
        Anlegen(QStringLiteral("Liste[1].txt"), "x");
        ASSERT_TRUE(QDir(ordner.path()).mkdir(QStringLiteral("Sicher")));
        // A named pipe is neither a normal file nor a folder, so no search may report it.
        ASSERT_EQ(::mkfifo(Datei(QStringLiteral("rohr")).toLocal8Bit().constData(), 0600), 0);
    }

    void Anlegen(const QString& name, const QByteArray& inhalt)
    {
        DateiSchreiben(Datei(name), inhalt);
    }
};

TEST_F(Dateitests, a_search_finds_normal_files_and_folders)
{
    struct Fall
    {
        QString name;
        bool datei, verzeichnis;
    };
    // Upper and lower case make no difference, * and ? are wildcards, and brackets stand for
    // themselves. VerzeichnisExistiert is also true for a normal file, so it cannot tell a folder
    // from a file; true there with false from DateiExistiert means a folder.
    const Fall fälle[] = {
        {"Stamm.mdb", true, true},
        {"STAMM.MDB", true, true},
        {"*.mdb", true, true},
        {"St?mm.*", true, true},
        {"*.xyz", false, false},
        {"Liste[1].txt", true, true},
        {"Fehlt.mdb", false, false},
        {"Sicher", false, true},
        {"Sicher/", false, true},
        {"SICHER", false, true},
        {".versteckt", false, false},
        {"rohr", false, false},
        {"Fehlt/Stamm.mdb", false, false},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name.toStdString());
        EXPECT_EQ(DateiExistiert(Datei(f.name)), f.datei);
        EXPECT_EQ(VerzeichnisExistiert(Datei(f.name)), f.verzeichnis);
    }
    // The list is sorted and leaves out the folder, the hidden file and the pipe.
    EXPECT_EQ(
        DateienFinden(Datei(QStringLiteral("*"))),
        QStringList({Datei(QStringLiteral("Liste[1].txt")), Datei(QStringLiteral("Stamm.mdb"))}));
    EXPECT_FALSE(DateiExistiert(QString()));
    EXPECT_FALSE(VerzeichnisExistiert(QString()));
    EXPECT_TRUE(VerzeichnisExistiert(QStringLiteral("/")));
}

TEST_F(Dateitests, lines_end_at_a_carriage_return)
{
    // A carriage return ends a line and takes a line feed right after it along; a line feed alone
    // ends nothing, so "a\nb\n" is one line. What follows the last carriage return counts as a
    // line of its own, even a single zero byte.
    const std::pair<QByteArray, qint32> fälle[] = {
        {"", 0},
        {"a", 1},
        {"a\r\n", 1},
        {"a\r\nb", 2},
        {"a\rb\r", 2},
        {"a\r\n\r\n", 2},
        {"\r\n", 1},
        {"a\nb\n", 1},
        {QByteArray("\0\x01\xFF\r\0", 5), 2},
        // A line feed in the next block still belongs to the carriage return before it.
        {QByteArray(65535, 'x') + "\r\ny", 2},
    };
    for (const auto& [inhalt, zeilen] : fälle) {
        SCOPED_TRACE(inhalt.left(20).toStdString());
        Anlegen(QStringLiteral("liste.txt"), inhalt);
        EXPECT_EQ(ZeilenZaehlen(Datei(QStringLiteral("liste.txt"))), zeilen);
    }
}

// A missing file, a folder and an empty name give 0 without an error, the same result as for an
// empty file.
TEST_F(Dateitests, a_file_that_cannot_be_read_has_no_lines)
{
    EXPECT_EQ(ZeilenZaehlen(Datei(QStringLiteral("fehlt.txt"))), 0);
    EXPECT_EQ(ZeilenZaehlen(Datei(QStringLiteral("Sicher"))), 0);
    EXPECT_EQ(ZeilenZaehlen(QString()), 0);
}

} // namespace
