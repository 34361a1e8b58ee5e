#include "Programmordner.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The program folder as the system finds it, held against the system itself: in a tree of
// folders and links, each spelling of a folder is resolved, and the system's own resolution of
// that spelling (stat(2), which follows every link where it stands and takes ".." after it) must
// land on the folder the program names, by device and inode. A folder not there yet is made
// where the program names it, and the system's resolution of the spelling must then land there.

namespace {

struct Stelle
{
    dev_t gerät;
    ino_t nummer;
    bool operator==(const Stelle&) const = default;
};

std::optional<Stelle> StelleVon(const QString& pfad)
{
    struct stat angaben = {};
    if (::stat(QFile::encodeName(pfad).constData(), &angaben) != 0)
        return std::nullopt;
    return Stelle{angaben.st_dev, angaben.st_ino};
}

class Programmordnerauflösung : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wurzel.isValid());
        // The installed folder n/deep/x; n/lnk leads to n/deep/inner, so that the system takes
        // n/lnk/.. as n/deep, where the text alone says n.
        ASSERT_TRUE(QDir().mkpath(Pfad("n/deep/inner")));
        ASSERT_TRUE(QDir().mkpath(Pfad("n/deep/x")));
        ASSERT_TRUE(QDir().mkpath(Pfad("andere")));
        Verweis("deep/inner", "n/lnk");
        Verweis(Pfad("n/deep/inner"), "n/absolut");
        Verweis("lnk", "n/kette");
        Verweis("deep/x", "n/aufx");
        Verweis("../n/lnk/..", "andere/zurueck");
        Verweis("fehlt/neu", "n/insleere");
    }

    QString Pfad(const QString& name) const { return wurzel.path() + QLatin1Char('/') + name; }

    void Verweis(const QString& ziel, const QString& name) const
    {
        ASSERT_EQ(::symlink(QFile::encodeName(ziel).constData(),
                            QFile::encodeName(Pfad(name)).constData()),
                  0)
            << name.toStdString();
    }

    QTemporaryDir wurzel;
};

// Every spelling of the installed folder, absolute, relative and through the environment
// variable, is that folder and gives the same path; no folder n/x comes into being.
TEST_F(Programmordnerauflösung, every_spelling_of_a_folder_is_the_folder_the_system_finds)
{
    const Arbeitsordner arbeitsordner;
    ASSERT_TRUE(QDir::setCurrent(wurzel.path()));
    const std::optional<Stelle> installiert = StelleVon(Pfad("n/deep/x"));
    ASSERT_TRUE(installiert);
    const QString echt = Programmordner::Auflösen(Pfad("n/deep/x"));
    const char* const schreibweisen[] = {
        "n/lnk/../x",          "n/lnk/../x/",   "n/absolut/../x",
        "n/kette/../x",        "n/aufx",        "n/lnk/../../../n/lnk/../x",
        "./n//deep/./x",       "n/deep/x/../x", "andere/zurueck/x",
        "n/lnk/../inner/../x",
    };
    for (const char* schreibweise : schreibweisen) {
        for (const bool absolut : {false, true}) {
            const QString name =
                absolut ? Pfad(QString::fromUtf8(schreibweise)) : QString::fromUtf8(schreibweise);
            SCOPED_TRACE(name.toStdString());
            ASSERT_EQ(StelleVon(name), installiert) << "the tree is not as the test means it";

            const QString ordner = Programmordner::Auflösen(name);

            EXPECT_EQ(StelleVon(ordner), installiert);
            EXPECT_EQ(ordner, echt);
        }
    }
    // As the program chooses it: the command line first, then the environment variable.
    qputenv("BREVOLUX_ORDNER", "n/lnk/../x");
    EXPECT_EQ(Programmordner::Bestimmen({}), echt);
    EXPECT_EQ(Programmordner::Bestimmen(QStringLiteral("n/kette/../x")), echt);
    qunsetenv("BREVOLUX_ORDNER");
    Programmordner::Setzen(QStringLiteral("n/absolut/../x"));
    EXPECT_EQ(Programmordner::Pfad(), echt);
    EXPECT_EQ(StelleVon(Programmordner::Datei(QStringLiteral("."))), installiert);
    Programmordner::Setzen({});
    EXPECT_FALSE(QFileInfo::exists(Pfad("n/x")));
}

// A folder not there yet is read as text from where the system's resolution of its existing
// part ends: made where the program names it, the spelling leads to it, also through a link
// that leads nowhere yet.
TEST_F(Programmordnerauflösung, a_folder_not_there_yet_is_made_where_the_spelling_leads)
{
    const struct
    {
        const char* name;
        const char* nicht; // what the text alone would give, which stays unmade
    } fälle[] = {
        {"n/lnk/../neu", "n/neu"},      {"n/lnk/../neu/tiefer", "n/neu"},
        {"n/kette/../neu/da", "n/neu"}, {"n/insleere", nullptr},
        {"n/insleere/unten", nullptr},  {"andere/zurueck/neu2", nullptr},
    };
    for (const auto& fall : fälle) {
        const QString name = Pfad(QString::fromUtf8(fall.name));
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(StelleVon(name)) << "the tree is not as the test means it";

        const QString ordner = Programmordner::Auflösen(name);
        ASSERT_TRUE(QDir().mkpath(ordner));

        EXPECT_TRUE(StelleVon(name));
        EXPECT_EQ(StelleVon(name), StelleVon(ordner));
        if (fall.nicht) {
            EXPECT_FALSE(QFileInfo::exists(Pfad(QString::fromUtf8(fall.nicht))));
        }
    }
}

} // namespace
