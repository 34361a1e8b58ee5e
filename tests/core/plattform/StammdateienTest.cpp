#include "Stammdateien.h"
#include "Programmordner.h"
#include "Sqlitedateien.h"
#include "Testumgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <fcntl.h>
#include <list>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

// The one check of a name from outside held against the system itself: for every name of a
// table of trees of folders and links, the check is asked first, and then, in the same fresh
// tree, the name is written as a program writes a file it is given: its folders made one prefix
// after the other (mkdir(2) by each prefix as written, so the system resolves them) and the file
// opened with O_CREAT. The check must name a protected file exactly when that write reached one
// (the opened file is one of them by device and inode, or a protected name came up in the
// program folder or where SQLite keeps the database's files), and name that file. Where SQLite
// keeps them is asked of SQLite itself, in a tree of its own built the same (SqliteNamen), and
// the program's own name for the database's files must be the one SQLite gives them there (or,
// where SQLite opens no file by the name, the name as given).

namespace {

using Stammdateien::Art;

// The protected names the trees use in the program folder, as the program spells them.
const QMap<QString, Art>& Geschützte()
{
    static const QMap<QString, Art> namen{
        {"Stamm.mdb", Art::Datenbank},
        {"Stamm.mdb-wal", Art::Datenbank},
        {"Stamm.mdb-shm", Art::Datenbank},
        {"Stamm.mdb-journal", Art::Datenbank},
        {"Brevolux.ini", Art::Programm},
        {"Versionen.ini", Art::Programm},
        {"Brevolux.lock", Art::Programm},
        // What a save of the settings writes before it takes their place.
        {"Brevolux.ini.neu", Art::Programm},
        {"Versionen.ini.neu", Art::Programm},
        // The copies kept so that nothing is lost: the data a restore replaced, and what the
        // start kept of the database and of what lay beside it, numbered or on its way.
        {"AltStamm.mdb", Art::Programm},
        {"AltStamm.mdb-wal", Art::Programm},
        {"Stamm.mdb.vor-Journal", Art::Programm},
        {"Stamm.mdb.vor-Journal12", Art::Programm},
        {"Stamm.mdb-wal.fremd2", Art::Programm},
        {"Stamm.mdb-shm.fremd", Art::Programm},
        {"Stamm.mdb-journal.fremd", Art::Programm},
        {"Stamm.mdb-wal.defekt3.neu", Art::Programm},
    };
    return namen;
}

// A folder and the protected names in it, matched without regard to case, each with what it
// is.
struct Schutzort
{
    QString ordner;
    QMap<QString, Stammdateien::Schutz> namen;

    const Stammdateien::Schutz* Von(const QString& name) const
    {
        for (auto it = namen.begin(); it != namen.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return &it.value();
        return nullptr;
    }
};

Schutzort Programmordnerschutz(const QString& programm)
{
    Schutzort ort{programm, {}};
    for (auto it = Geschützte().begin(); it != Geschützte().end(); ++it)
        ort.namen.insert(it.key(), {it.value(), it.key()});
    return ort;
}

// Where SQLite keeps the database's files: their folder, and each named by its whole path; and
// the copies the start keeps there, each named after the file it copies, numbered or on its way.
Schutzort Sqliteschutz(const Sqlitenamen& sqlite)
{
    Schutzort ort{QFileInfo(sqlite.datei).absolutePath(), {}};
    for (const QString& datei : {sqlite.datei, sqlite.journal, sqlite.log, sqlite.index})
        ort.namen.insert(QFileInfo(datei).fileName(), {Art::Datenbank, datei});
    for (const QString& kopie :
         {sqlite.datei + ".vor-Journal", sqlite.datei + ".vor-Journal12", sqlite.log + ".fremd2",
          sqlite.index + ".fremd", sqlite.journal + ".fremd", sqlite.log + ".defekt3.neu"})
        ort.namen.insert(QFileInfo(kopie).fileName(), {Art::Programm, kopie});
    return ort;
}

// Whether SQLite opens (or makes) the database by the name `datei`.
bool SqliteÖffnet(const QString& datei)
{
    sqlite3* db = nullptr;
    const int ergebnis = sqlite3_open_v2(QFile::encodeName(datei).constData(), &db,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_close_v2(db);
    return ergebnis == SQLITE_OK;
}

struct Stelle
{
    dev_t gerät;
    ino_t nummer;
    bool operator==(const Stelle&) const = default;
};

// The entries of the folder with a protected name, as the folder spells them, and what each
// leads to.
QMap<QString, Stelle> Geschützteinträge(const Schutzort& ort)
{
    QMap<QString, Stelle> dateien;
    for (const QString& eintrag :
         QDir(ort.ordner)
             .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        if (ort.Von(eintrag)) {
            struct stat angaben = {};
            const bool da =
                ::stat(QFile::encodeName(ort.ordner + '/' + eintrag).constData(), &angaben) == 0;
            dateien.insert(eintrag, da ? Stelle{angaben.st_dev, angaben.st_ino} : Stelle{0, 0});
        }
    return dateien;
}

// What the write of `name` (from the working folder) reached: the protected file it opened or
// whose name it made, none when it reached none; a file of the database before any other, and
// of those the program folder's names first.
Stammdateien::Schutz Schreiben(const QList<Schutzort>& orte, const QByteArray& name)
{
    QList<QMap<QString, Stelle>> vorher;
    for (const Schutzort& ort : orte)
        vorher << Geschützteinträge(ort);
    for (qsizetype schnitt = name.indexOf('/', 1); schnitt > 0;
         schnitt = name.indexOf('/', schnitt + 1))
        ::mkdir(name.left(schnitt).constData(), 0777);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    struct stat geöffnet = {};
    const bool offen = fd >= 0 && ::fstat(fd, &geöffnet) == 0;
    if (fd >= 0)
        ::close(fd);
    Stammdateien::Schutz erreicht;
    for (qsizetype i = 0; i < orte.size(); ++i) {
        const QMap<QString, Stelle> nachher = Geschützteinträge(orte[i]);
        for (auto it = nachher.begin(); it != nachher.end(); ++it) {
            const bool getroffen =
                (offen && it.value() == Stelle{geöffnet.st_dev, geöffnet.st_ino}) ||
                !vorher[i].contains(it.key());
            const Stammdateien::Schutz& schutz = *orte[i].Von(it.key());
            if (getroffen &&
                (!erreicht || (schutz.art == Art::Datenbank && erreicht.art != Art::Datenbank)))
                erreicht = schutz;
        }
    }
    return erreicht;
}

struct Baum
{
    const char* name;
    // "d X" a folder, "f X" a file, "h X Y" X a second name of Y, "l X T" X a link to T; "@"
    // stands for the tree's own folder. The program folder is "prog".
    std::vector<const char*> teile;
    // Names from the tree's folder (the working folder), "@" as above; a leading "+" marks
    // one whose write reaches a protected file (kept to show the tree holds what it is for).
    std::vector<const char*> namen;
};

void PrintTo(const Baum& baum, std::ostream* aus)
{
    *aus << baum.name;
}

void Bauen(const QString& wurzel, const Baum& baum)
{
    for (const char* teil : baum.teile) {
        const QStringList wörter = QString::fromUtf8(teil).replace('@', wurzel).split(' ');
        const QByteArray a = QFile::encodeName(wurzel + '/' + wörter[1]);
        const QByteArray b = wörter.size() > 2 ? QFile::encodeName(wörter[2]) : QByteArray();
        int fehler = 0;
        if (wörter[0] == "d")
            fehler = ::mkdir(a.constData(), 0777);
        else if (wörter[0] == "f")
            fehler = ::close(::open(a.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666));
        else if (wörter[0] == "h")
            fehler = ::link(QFile::encodeName(wurzel + '/' + wörter[2]).constData(), a.constData());
        else
            fehler = ::symlink(b.constData(), a.constData());
        ASSERT_EQ(fehler, 0) << teil;
    }
}

std::vector<const char*> Kette(const char* name, int verweise, const char* ziel)
{
    static std::list<QByteArray> texte;
    std::vector<const char*> teile;
    for (int i = 0; i < verweise; ++i) {
        const QByteArray nächster =
            i + 1 < verweise ? QByteArray(name) + QByteArray::number(i + 1) : QByteArray(ziel);
        texte.push_back("l out/" + QByteArray(name) + QByteArray::number(i) + ' ' + nächster);
        teile.push_back(texte.back().constData());
    }
    return teile;
}

const std::vector<Baum>& Bäume()
{
    static const std::vector<Baum> bäume = [] {
        std::vector<Baum> alle{
            {"a link inside the program folder to its subfolder",
             {"d prog", "d prog/Sub", "f prog/Stamm.mdb", "f prog/Brevolux.ini", "l prog/L Sub"},
             {"+prog/L/../Stamm.mdb", "+prog/L/../Brevolux.ini", "+prog/L/../Stamm.mdb-shm",
              "+prog/L/../L/../Stamm.mdb-wal", "+prog/L/../../prog/Stamm.mdb", "prog/L/liste.pdf",
              "prog/L/../liste.pdf", "+@/prog/L/./../Stamm.mdb"}},
            {"a link outside to a subfolder of the program folder",
             {"d prog", "d prog/Sub", "d prog/Sub/Tief", "f prog/Stamm.mdb", "f prog/Brevolux.ini",
              "d out", "l out/L @/prog/Sub", "l out/R ../prog/Sub/Tief"},
             {"+out/L/../Stamm.mdb", "+out/L/../Brevolux.ini", "+out/L/../Brevolux.lock",
              "+@/out/L/../Stamm.mdb", "out/L/../liste.pdf", "out/L/../../out/Stamm.mdb",
              "+out/R/../../Stamm.mdb", "out/R/../Stamm.mdb", "+out/R/../Neu/../../stamm.MDB",
              "+out/L/Neu/../../Stamm.mdb"}},
            {"a link in the program folder whose \"..\" leads outside it",
             {"d prog", "f prog/Stamm.mdb", "d out", "d out/Tief", "f out/Stamm.mdb",
              "l prog/A @/out/Tief", "l prog/B ../out/Tief"},
             {"prog/A/../Stamm.mdb", "prog/A/../Brevolux.ini", "prog/B/../Stamm.mdb",
              "+prog/A/../../prog/Stamm.mdb", "prog/A/Stamm.mdb"}},
            {"a link to a folder whose \"..\" leads elsewhere",
             {"d prog", "f prog/Stamm.mdb", "d a", "d a/b", "d a/b/c", "f a/b/Stamm.mdb",
              "l prog/Z @/a/b/c", "d out", "l out/Z ../a/b/c"},
             {"prog/Z/../Stamm.mdb", "+prog/Z/../../../prog/Stamm.mdb", "out/Z/../Stamm.mdb",
              "+out/Z/../../../prog/Stamm.mdb-journal", "out/Z/../../../out/Stamm.mdb"}},
            {"a chain of links, relative and absolute",
             {"d prog", "d prog/Sub", "f prog/Stamm.mdb", "d out", "l out/K1 K2",
              "l out/K2 ../prog/K3", "l prog/K3 @/prog/Sub", "l out/D1 D2",
              "l out/D2 @/prog/Stamm.mdb"},
             {"+out/K1/../Stamm.mdb", "out/K1/liste.pdf", "+out/K1/../K3/../Versionen.ini",
              "+out/D1", "+@/out/D1"}},
            {"\"..\" past the root",
             {"d prog", "d prog/Sub", "f prog/Stamm.mdb", "d out", "l out/L @/prog/Sub",
              "l out/W /../../..@/prog", "l out/V ../../../../../../../../../../../..@/prog/Sub"},
             {"+/../../../..@/prog/Stamm.mdb", "+/..@/out/L/../Stamm.mdb", "+out/W/Stamm.mdb",
              "+out/W/Sub/../Brevolux.ini", "+out/V/../Stamm.mdb-wal", "out/V/liste.pdf",
              "/../../..@/out/Stamm.mdb"}},
            {"a link to a file not made yet",
             {"d prog", "d prog/Sub", "f prog/Stamm.mdb", "l prog/L Sub", "d out",
              "l out/neu.pdf ../prog/Stamm.mdb-journal",
              "l out/sperre.pdf @/prog/Sub/../Brevolux.lock",
              "l out/log.pdf ../prog/L/../Stamm.mdb-wal", "l out/fremd.pdf ../prog/Sub/liste.pdf",
              "l out/kette.pdf neu.pdf", "l out/fehlt.pdf ../prog/Fehlt/liste.pdf",
              "l out/Ordner ../prog/L/../Neu"},
             {"+out/neu.pdf", "+out/sperre.pdf", "+out/log.pdf", "out/fremd.pdf", "+out/kette.pdf",
              "out/fehlt.pdf", "out/Ordner/liste.pdf"}},
            {"second names and the case of the names",
             {"d prog", "d prog/Sub", "f prog/STAMM.MDB", "f prog/versionen.INI", "d out",
              "h out/hart.pdf prog/STAMM.MDB", "h out/hart.txt prog/versionen.INI",
              "l out/L @/prog/Sub", "l out/auf.pdf hart.pdf"},
             {"+out/hart.pdf", "+out/hart.txt", "+out/auf.pdf", "+out/L/../stamm.mdb",
              "+out/L/../STAMM.MDB-WAL", "+out/L/../Versionen.ini", "out/L/../Stamm.mdb.txt"}},
            {"a database kept elsewhere through an absolute link",
             {"d prog", "d D", "f D/real.mdb", "f D/real.mdb-wal", "l prog/Stamm.mdb @/D/real.mdb",
              "d out", "l out/L @/D", "h out/hart.pdf D/real.mdb-wal",
              "l out/journal.pdf ../D/real.mdb-journal", "l out/index.pdf @/D/./real.mdb-shm"},
             {"+D/real.mdb-wal", "+D/real.mdb-shm", "+D/real.mdb-journal", "+@/D/real.mdb-shm",
              "+out/L/real.mdb-wal", "+out/L/../D/REAL.MDB-SHM", "+out/L/./real.mdb-journal",
              "+out/hart.pdf", "+out/journal.pdf", "+out/index.pdf", "+D/real.mdb-shm/liste.pdf",
              "+D/real.mdb", "+prog/Stamm.mdb", "+prog/Stamm.mdb-wal", "D/real.mdb.pdf",
              "D/anders.mdb-wal", "out/L/../liste.pdf", "prog/real.mdb-wal"}},
            {"a database kept elsewhere through a relative link and a link on its way",
             {"d prog", "d D", "d D/tief", "d D/sub", "f D/sub/real.mdb", "l D/L tief",
              "l prog/Stamm.mdb ../D/L/../sub/real.mdb", "d out", "l out/K ../D/sub"},
             {"+D/sub/real.mdb-wal", "+D/tief/../sub/real.mdb-shm", "+D/L/../sub/real.mdb-journal",
              "+prog/../D/sub/REAL.mdb-WAL", "+@/D/sub/real.mdb-shm/liste.pdf",
              "+out/K/real.mdb-wal", "D/tief/real.mdb-wal", "D/L/real.mdb-shm",
              "D/sub/real.mdb-wal.pdf", "out/K/../real.mdb-wal"}},
            {"the copies kept beside a database kept elsewhere",
             {"d prog", "d D", "f D/real.mdb", "l prog/Stamm.mdb ../D/real.mdb",
              "f D/real.mdb-wal.fremd2", "f D/real.mdb.vor-Journal", "d out", "l out/L @/D",
              "h out/hart.pdf D/real.mdb-wal.fremd2", "l out/vor.pdf ../D/real.mdb.vor-Journal"},
             {"+D/real.mdb-wal.fremd2", "+out/L/REAL.MDB-WAL.FREMD2", "+out/hart.pdf",
              "+out/vor.pdf", "+@/D/real.mdb.vor-Journal12", "+D/real.mdb-shm.fremd",
              "+out/L/../D/real.mdb-journal.fremd", "+D/real.mdb-wal.defekt3.neu",
              "+D/real.mdb-shm.fremd/liste.pdf", "D/real.mdb-wal.fremdling",
              "D/real.mdb.vor-Journal.alt", "D/anders.mdb-wal.fremd2", "prog/real.mdb-wal.fremd2",
              "out/L/../real.mdb.vor-Journal"}},
            {"a database linked within the program folder",
             {"d prog", "f prog/real.mdb", "l prog/Stamm.mdb real.mdb", "d out",
              "l out/log.pdf ../prog/real.mdb-wal"},
             {"+out/log.pdf", "+prog/real.mdb-shm", "+prog/real.mdb", "+prog/Stamm.mdb-journal",
              "prog/real.pdf"}},
            {"the copies kept so that nothing is lost",
             {"d prog", "f prog/Stamm.mdb", "f prog/AltStamm.mdb", "f prog/Stamm.mdb-wal.fremd2",
              "d out", "h out/alt.pdf prog/AltStamm.mdb", "l out/L @/prog",
              "l out/fremd.pdf ../prog/Stamm.mdb-wal.fremd2"},
             {"+prog/AltStamm.mdb", "+out/alt.pdf", "+out/L/altstamm.MDB-wal",
              "+prog/Stamm.mdb.vor-Journal", "+prog/Stamm.mdb.vor-Journal12",
              "+prog/Stamm.mdb-wal.fremd2", "+out/fremd.pdf", "+out/L/Stamm.mdb-shm.fremd",
              "+prog/Stamm.mdb-wal.defekt3.neu", "+prog/STAMM.MDB-JOURNAL.FREMD",
              "prog/Stamm.mdb.fremdling", "prog/Stamm.mdb-wal.defekt.pdf", "prog/AltStamm.mdb.pdf",
              "prog/Stamm.mdb.vor-Journal.alt"}},
            {"the files a save of the settings passes through",
             {"d prog", "f prog/Stamm.mdb", "f prog/Brevolux.ini", "f prog/Brevolux.ini.neu",
              "d out", "l out/L @/prog", "h out/neu.pdf prog/Brevolux.ini.neu",
              "l out/ini.pdf ../prog/Versionen.ini.neu"},
             {"+prog/Brevolux.ini.neu", "+out/L/BREVOLUX.INI.NEU", "+out/neu.pdf", "+out/ini.pdf",
              "+prog/versionen.ini.neu", "prog/Brevolux.ini.neu.pdf", "prog/Brevolux.ini.alt",
              "prog/Brevolux.neu"}},
        };
        // As many links as the system follows, and one more: then it follows none.
        Baum grenze{"a chain of 40 links and one of 41",
                    {"d prog", "f prog/Stamm.mdb", "d out"},
                    {"+out/E0", "out/F0", "out/S/x"}};
        for (const auto& kette :
             {Kette("E", 40, "../prog/Stamm.mdb"), Kette("F", 41, "../prog/Stamm.mdb")})
            grenze.teile.insert(grenze.teile.end(), kette.begin(), kette.end());
        grenze.teile.push_back("l out/S S");
        alle.push_back(grenze);
        // "Stamm.mdb" at the head of a chain of links to the database elsewhere, as many as
        // SQLite follows and more: the system's open follows no more than 40 of them, SQLite's
        // file layer 201, and names no file beyond (nor in a loop, nor through a file on the way).
        const auto verkettet = [&alle](const char* name, int verweise,
                                       std::vector<const char*> namen) {
            Baum baum{name,
                      {"d prog", "d D", "f D/real.mdb", "d out", "l prog/Stamm.mdb ../out/K0"},
                      std::move(namen)};
            const auto kette = Kette("K", verweise - 1, "../D/real.mdb");
            baum.teile.insert(baum.teile.end(), kette.begin(), kette.end());
            alle.push_back(baum);
        };
        const std::vector<const char*> gefolgt{
            "+D/real.mdb-wal",     "+D/real.mdb-shm", "+D/real.mdb-journal", "+D/real.mdb",
            "+prog/Stamm.mdb-wal", "out/K0",          "D/real.mdb.pdf"};
        const std::vector<const char*> abgewiesen{"D/real.mdb-wal", "D/real.mdb-journal",
                                                  "+prog/Stamm.mdb-wal", "+prog/Stamm.mdb-journal",
                                                  "out/K0"};
        verkettet("a chain of 100 links to the database", 100, gefolgt);
        verkettet("a chain of 101 links to the database", 101, gefolgt);
        verkettet("a chain of 102 links to the database", 102, gefolgt);
        verkettet("a chain of 150 links to the database", 150, gefolgt);
        verkettet("a chain of 201 links to the database", 201, gefolgt);
        verkettet("a chain of 202 links to the database", 202, abgewiesen);
        verkettet("a chain of 203 links to the database", 203, abgewiesen);
        Baum ordnerkette{
            "a chain of 150 links to the database's folder",
            {"d prog", "d D", "f D/real.mdb", "d out", "l prog/Stamm.mdb ../out/K0/real.mdb"},
            gefolgt};
        const auto kette = Kette("K", 149, "../D");
        ordnerkette.teile.insert(ordnerkette.teile.end(), kette.begin(), kette.end());
        alle.push_back(ordnerkette);
        alle.push_back({"a loop of links",
                        {"d prog", "d D", "f D/real.mdb", "d out", "l prog/Stamm.mdb ../out/A",
                         "l out/A B", "l out/B A"},
                        abgewiesen});
        alle.push_back(
            {"a link through a file",
             {"d prog", "d D", "f D/real.mdb", "d out", "l prog/Stamm.mdb ../D/real.mdb/real.mdb"},
             abgewiesen});
        return alle;
    }();
    return bäume;
}

class Namensaufloesung : public Testumgebung, public ::testing::WithParamInterface<Baum>
{
};

TEST_P(Namensaufloesung, the_check_names_what_the_systems_write_of_the_name_reaches)
{
    const Baum& baum = GetParam();
    const Arbeitsordner arbeitsordner;
    for (const char* eingabe : baum.namen) {
        const bool erreichtErwartet = eingabe[0] == '+';
        // SQLite's answer in a tree of its own, its folder's name then put in this one's place;
        // none where SQLite does not open the database by its name.
        std::optional<Sqlitenamen> sqlite;
        QString sqliteort;
        {
            QTemporaryDir wurzel;
            Bauen(wurzel.path(), baum);
            Programmordner::Setzen(wurzel.path() + "/prog");
            const QString stamm = Programmordner::Datenbankdatei();
            if (SqliteÖffnet(stamm))
                sqlite = SqliteNamen(stamm);
            sqliteort = QFileInfo(wurzel.path()).canonicalFilePath();
            // The program's one resolution of the database's name: SQLite's own where
            // "Stamm.mdb" is a link; else the program's spelling of the same file, and so where
            // SQLite names none.
            const QString datei = Stammdateien::Sqlitedatei(stamm);
            if (!sqlite) {
                EXPECT_EQ(datei, stamm);
            } else if (QFileInfo(stamm).isSymLink()) {
                EXPECT_EQ(datei, sqlite->datei);
                EXPECT_EQ(Stammdateien::Begleitdateien(datei),
                          (QStringList{sqlite->journal, sqlite->log, sqlite->index}));
            } else {
                EXPECT_EQ(datei, stamm);
                EXPECT_EQ(QFileInfo(datei).fileName(), QFileInfo(sqlite->datei).fileName());
                EXPECT_EQ(QFileInfo(QFileInfo(datei).absolutePath()).canonicalFilePath(),
                          QFileInfo(sqlite->datei).absolutePath());
            }
        }
        QTemporaryDir wurzel;
        const QString ort = wurzel.path();
        Bauen(ort, baum);
        QList<Schutzort> orte{Programmordnerschutz(ort + "/prog")};
        if (sqlite) {
            for (QString* datei :
                 {&sqlite->datei, &sqlite->journal, &sqlite->log, &sqlite->index}) {
                ASSERT_TRUE(datei->startsWith(sqliteort + '/')) << datei->toStdString();
                datei->replace(0, sqliteort.size(), QFileInfo(ort).canonicalFilePath());
            }
            orte.append(Sqliteschutz(*sqlite));
        }
        ASSERT_TRUE(QDir::setCurrent(ort));
        Programmordner::Setzen(ort + "/prog");
        const QString name =
            QString::fromUtf8(eingabe + (erreichtErwartet ? 1 : 0)).replace('@', ort);
        SCOPED_TRACE(name.toStdString());

        const Stammdateien::Schutz geprüft = Stammdateien::Schutzart(name);
        const Stammdateien::Schutz erreicht = Schreiben(orte, QFile::encodeName(name));

        EXPECT_EQ(static_cast<bool>(erreicht), erreichtErwartet);
        EXPECT_EQ(geprüft.art, erreicht.art);
        EXPECT_EQ(geprüft.datei, erreicht.datei);
    }
}

INSTANTIATE_TEST_SUITE_P(Bäume, Namensaufloesung, ::testing::ValuesIn(Bäume()),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                                 else if (!name.empty() && name.back() != '_')
                                     name += '_';
                             return name;
                         });

} // namespace

// The program folder, and the folder a link "Stamm.mdb" leads to, change between two checks,
// many times over and as fast as they can: a name that comes up there, in any case, counts at
// the next check, and one that went counts no more. Here a PDF file outside is a second name of
// a file in that folder that is renamed to the database's log, to a protected file of the
// program's own and back.
class Programmordnerwechsel : public Testumgebung
{
};

TEST_F(Programmordnerwechsel, a_change_of_the_program_folder_counts_at_the_next_check)
{
    QTemporaryDir anderswo;
    QTemporaryDir verwiesen;
    const QString pdf = anderswo.filePath("liste.pdf");
    DateiSchreiben(pdf, "%PDF-1.4");
    struct Schritt
    {
        QString name;
        Art art;
        QString datei;
    };
    struct Ordnerfall
    {
        const char* name;
        QString ordner;
        QList<Schritt> schritte;
    };
    // The folder the link leads to as SQLite names it.
    const QString dort = QFileInfo(verwiesen.path()).canonicalFilePath();
    const Ordnerfall fälle[] = {
        {"the program folder",
         ordner.path(),
         {{"STAMM.MDB-WAL", Art::Datenbank, "Stamm.mdb-wal"},
          {"liste.pdf", Art::Keine, ""},
          {"brevolux.LOCK", Art::Programm, "Brevolux.lock"},
          {"Brevolux.lock.alt", Art::Keine, ""}}},
        {"the folder a link leads to",
         verwiesen.path(),
         {{"real.mdb-wal", Art::Datenbank, dort + "/real.mdb-wal"},
          {"liste.pdf", Art::Keine, ""},
          {"REAL.mdb-wal.FREMD2", Art::Programm, dort + "/real.mdb-wal.fremd2"},
          {"real.mdb-wal.fremd2.alt", Art::Keine, ""}}},
    };
    for (const Ordnerfall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        if (fall.ordner == verwiesen.path()) {
            DateiSchreiben(verwiesen.filePath("real.mdb"), "");
            ASSERT_TRUE(QFile::link(verwiesen.filePath("real.mdb"), Datei("Stamm.mdb")));
        }
        QString jetzt = QStringLiteral("liste.pdf");
        ASSERT_EQ(::link(QFile::encodeName(pdf).constData(),
                         QFile::encodeName(QDir(fall.ordner).filePath(jetzt)).constData()),
                  0);
        for (int runde = 0; runde < 300; ++runde)
            for (const Schritt& schritt : fall.schritte) {
                SCOPED_TRACE(schritt.name.toStdString());
                ASSERT_TRUE(QFile::rename(QDir(fall.ordner).filePath(jetzt),
                                          QDir(fall.ordner).filePath(schritt.name)));
                jetzt = schritt.name;
                for (int mal = 0; mal < 2; ++mal) {
                    const Stammdateien::Schutz schutz = Stammdateien::Schutzart(pdf);
                    ASSERT_EQ(schutz.art, schritt.art);
                    ASSERT_EQ(schutz.datei, schritt.datei);
                }
            }
        ASSERT_TRUE(QFile::remove(QDir(fall.ordner).filePath(jetzt)));
    }
}
