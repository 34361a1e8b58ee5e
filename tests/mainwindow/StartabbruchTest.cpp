#include "Abbruchlauf.h"
#include "Begleitdateien.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankdatei.h"
#include "Datenbankhilfen.h"
#include "Programmordner.h"
#include "Stammdateien.h"
#include "Startlauf.h"
#include "Startsperre.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

namespace {

// What lies beside "Stamm.mdb".
enum class Beilage {
    EigenesProtokoll,  // the program's own log after a kill
    FremdesProtokoll,  // another database's log beside a sound file
    FremdesJournal,    // another database's journal beside a damaged file
    DefektesProtokoll, // the program's own log with committed changes behind a damaged frame
    DefekterKopf,      // the program's own log whose header does not read
    // The program's own log after a kill beside a file whose index of pigeons is damaged.
    EigenesProtokollBeschädigt,
    // A journal whose first bytes are 0, as a kill at the first writes of the start's repair
    // leaves it beside the damaged file it was mending, `Started` "False".
    NullkopfBeschädigt,
    // The same as a kill at the first writes of the backup leaves it beside a sound file.
    NullkopfHeil,
};

struct Abbruchfall
{
    const char* name;
    Beilage beilage;
    bool weiter;
    int schritte; // at least this many steps of the check a kill can interrupt
    // The start not killed goes on without a word, every row there, and the file passes the
    // check (in the file's own pigeons and fanciers, and in what the log holds).
    bool stumm = false;
};

// The program's own run that is killed with its log beside the file: it adds club 2 and renames
// the first ten fanciers.
const QStringList Lauf = {"INSERT INTO Vereine (VNr,Name) VALUES (2,'Zwei')",
                          "UPDATE Züchter SET Name=Name || ' neu' WHERE ID <= 10"};

class AbbruchBeimPrüfen : public Abbruchlauf, public ::testing::WithParamInterface<Abbruchfall>
{
protected:
    // Kills the start (or the command `befehl`) at its second write into the journal: SQLite
    // has written the journal's header, all 0 until the records are on the disk.
    void NullkopfHinterlassen(const std::optional<QString>& befehl)
    {
        const Startlauf lauf =
            befehl
                ? BefehlslaufAusführen(Programmordner::Pfad(), *befehl, 2, Abbruchstelle::Begleiter)
                : StartlaufAusführen(Programmordner::Pfad(), 2, false, Abbruchstelle::Begleiter);
        ASSERT_TRUE(lauf.getötet);
        const QByteArray journal = Dateiinhalt(Datenbankdatei() + "-journal");
        ASSERT_FALSE(journal.isEmpty());
        EXPECT_EQ(journal.left(12), QByteArray(12, '\0'));
    }

    void Anrichten()
    {
        switch (GetParam().beilage) {
        case Beilage::EigenesProtokoll:
            Markieren(Datenbankdatei());
            AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm,
                                 {"UPDATE Züchter SET Name=Name || ' neu'",
                                  "DELETE FROM Tauben WHERE LfdNr % 2 = 0"});
            break;
        case Beilage::FremdesProtokoll:
            Markieren(Datenbankdatei());
            andererAbgebrochen(Abbruchweise::Programm);
            danebenlegen({"-wal", "-shm"});
            break;
        case Beilage::FremdesJournal:
            andererAbgebrochen(Abbruchweise::Journal);
            RingzeichenÄndern(Datenbankdatei(), "Tauben_PrimaryKey");
            danebenlegen({"-journal"});
            break;
        case Beilage::EigenesProtokollBeschädigt:
            Markieren(Datenbankdatei());
            RingzeichenÄndern(Datenbankdatei(), "Tauben_PrimaryKey");
            AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm, Lauf);
            break;
        case Beilage::NullkopfBeschädigt:
            Markieren(Datenbankdatei());
            RingzeichenÄndern(Datenbankdatei(), "Tauben_PrimaryKey");
            ini.StringValue("Brevolux", "Started", "False");
            NullkopfHinterlassen(std::nullopt);
            break;
        case Beilage::NullkopfHeil:
            Markieren(Datenbankdatei());
            NullkopfHinterlassen("Sichern");
            break;
        case Beilage::DefektesProtokoll: {
            Markieren(Datenbankdatei());
            AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm,
                                 {"UPDATE Züchter SET Name=Name || ' neu'",
                                  "DELETE FROM Tauben WHERE LfdNr % 2 = 0",
                                  "INSERT INTO Vereine (VNr,Name) VALUES (2,'Zwei')"});
            QByteArray log = Dateiinhalt(Datenbankdatei() + "-wal");
            RahmenVerändern(log, 2);
            DateiSchreiben(Datenbankdatei() + "-wal", log);
            break;
        }
        case Beilage::DefekterKopf: {
            Markieren(Datenbankdatei());
            AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm,
                                 {"UPDATE Züchter SET Name=Name || ' neu'",
                                  "INSERT INTO Vereine (VNr,Name) VALUES (2,'Zwei')"});
            QByteArray log = Dateiinhalt(Datenbankdatei() + "-wal");
            log[17] = static_cast<char>(log[17] ^ 0x01);
            DateiSchreiben(Datenbankdatei() + "-wal", log);
            break;
        }
        }
    }
};

// Killed at any step of the check (a message it shows included), the start leaves the folder so
// that the next start, which repairs first after one that broke off, ends as the killed one
// would have, and tells the clerk all the killed one would have told, unless that one had
// told all of it.
TEST_P(AbbruchBeimPrüfen, the_next_start_ends_as_the_killed_one_would_have)
{
    Anrichten();
    const QMap<QString, QByteArray> anfang = Ordnerstand();
    Hinlegen(anfang);
    const Ende erwartet = Durchstarten(GetParam().weiter);
    ASSERT_EQ(erwartet.weiter, GetParam().weiter);
    if (GetParam().stumm) {
        EXPECT_EQ(erwartet.meldungen, QStringList());
        for (const QString& name : erwartet.dateien)
            EXPECT_FALSE(name.startsWith("Stamm.mdb") && name != "Stamm.mdb") << name.toStdString();
        Datenbankverbindung db(Datenbankdatei());
        EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        EXPECT_EQ(Anzahl(db, "Tauben"), 600);
        const bool lauf = GetParam().beilage == Beilage::EigenesProtokollBeschädigt;
        EXPECT_EQ(Anzahl(db, "Vereine", "VNr=2"), lauf ? 1 : 0);
        EXPECT_EQ(Anzahl(db, "Züchter", "Name LIKE '% neu'"), lauf ? 10 : 0);
    }
    if (GetParam().beilage == Beilage::DefekterKopf) { // the files' last change, as laid out
        EXPECT_TRUE(erwartet.meldungen.join(' ').contains(
            "bis zum 02.05.2026 10:30 in sie geschrieben wurden; die danach gespeicherten, "
            "zuletzt am 02.05.2026 10:30, fehlen ihr."));
    }

    int getötet = 0;
    for (int schritt = 1; schritt < 30; ++schritt) {
        SCOPED_TRACE(schritt);
        Hinlegen(anfang);
        const std::optional<QStringList> gesagt = AbgebrochenStarten(schritt);
        if (!gesagt)
            break;
        ++getötet;

        Ende nachher = Durchstarten(GetParam().weiter);

        // All of it again, or nothing when the killed start had told all of it already.
        if (nachher.meldungen.isEmpty())
            nachher.meldungen = *gesagt;
        EXPECT_EQ(nachher, erwartet);
    }
    EXPECT_GE(getötet, GetParam().schritte);
}

INSTANTIATE_TEST_SUITE_P(
    Programmstart, AbbruchBeimPrüfen,
    ::testing::Values(
        Abbruchfall{"the_programs_own_log", Beilage::EigenesProtokoll, true, 3},
        Abbruchfall{"a_foreign_log_beside_a_sound_file", Beilage::FremdesProtokoll, true, 7},
        Abbruchfall{"a_foreign_journal_beside_a_damaged_file", Beilage::FremdesJournal, true, 4},
        Abbruchfall{"the_programs_own_log_damaged", Beilage::DefektesProtokoll, true, 5},
        Abbruchfall{"the_programs_own_log_with_a_damaged_header", Beilage::DefekterKopf, true, 5},
        Abbruchfall{"the_programs_own_log_beside_a_damaged_file",
                    Beilage::EigenesProtokollBeschädigt, true, 3, true},
        Abbruchfall{"a_zero_header_journal_beside_a_damaged_file", Beilage::NullkopfBeschädigt,
                    true, 2, true},
        Abbruchfall{"a_zero_header_journal_beside_a_sound_file", Beilage::NullkopfHeil, true, 2,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// The repair after a start that broke off writes the rebuilt file, and then the compacted one,
// into "Stamm.mdb" in place under the file's journal. Killed at any write of it (the first
// pages of the rebuilt file in, half of them, all but the last; the same of the compacted file),
// the next start rolls the journal back, finds the file the repair began with, and repairs it
// again as the first time: it ends as the start that was not killed, without a restore.
TEST_F(Abbruchlauf, a_repair_killed_while_it_writes_into_the_file_is_repaired_at_the_next_start)
{
    Markieren(Datenbankdatei());
    TabellenseiteVerdrehen(Datenbankdatei(), "Züchter");
    ini.StringValue("Brevolux", "Started", "False");
    const QMap<QString, QByteArray> anfang = Ordnerstand();
    Hinlegen(anfang);
    const Ende erwartet = Durchstarten(true);
    ASSERT_TRUE(erwartet.weiter);
    ASSERT_EQ(erwartet.meldungen,
              QStringList{"Fehler 3049 ist aufgetreten!\nDie Datenbank war beschädigt. Nicht alle "
                          "Datensätze der Tabellen Züchter (60 von 60 fehlen) konnten gelesen "
                          "werden; der Stand vor der Reparatur liegt in \"Copy.mdb\"."});

    int imSchreiben = 0;
    for (int schritt = 1;; ++schritt) {
        SCOPED_TRACE(schritt);
        Hinlegen(anfang);
        const std::optional<QStringList> gesagt =
            AbgebrochenStarten(schritt, Abbruchstelle::Schreiben);
        if (!gesagt)
            break;
        // Killed in the middle of a write into the file: its journal lies beside it.
        if (QFile::exists(Datenbankdatei() + "-journal"))
            ++imSchreiben;

        Ende nachher = Durchstarten(true);

        // The repair's message again, or nothing when the killed start had shown it already.
        if (nachher.meldungen.isEmpty())
            nachher.meldungen = *gesagt;
        EXPECT_EQ(nachher, erwartet);
    }
    EXPECT_GE(imSchreiben, 6);
}

// Sixty commits of the program's own run, each 60 pigeons more: its log adds pages to the file.
QStringList SechzigCommits()
{
    QStringList sql;
    for (int commit = 1; commit <= 60; ++commit)
        sql.append(QStringLiteral("INSERT INTO Tauben (ZüchterID,Land,Jahrgang,Verband,LfdNr) "
                                  "SELECT ID,'DV',25,601,ID*100+%1 FROM Züchter")
                       .arg(commit));
    return sql;
}

const QStringList DreiCommits = Lauf + QStringList{"INSERT INTO Vereine (VNr,Name) VALUES "
                                                   "(3,'Drei')"};

// The rows a case counts, in one text: pigeons, clubs, fanciers renamed.
const QString Zählung = "SELECT (SELECT count(*) FROM Tauben) || '/' || (SELECT count(*) FROM "
                        "Vereine) || '/' || (SELECT count(*) FROM Züchter WHERE Name LIKE '% neu')";

// What the start finds beside the damaged file.
enum class Erholung {
    Übernahme, // the program's own log of a killed run
    Rücknahme, // the journal of the repair of a start after one that broke off, killed in the
               // middle of its write into the file
};

struct Erholungsfall
{
    const char* name;
    Erholung erholung;
    QStringList sql;     // of the killed run
    const char* zählung; // after the start not killed
    bool wächst;         // the file with the log holds pages beyond the file's end
    Abbruchstelle stelle;
    int dicht;      // each of the first writes, then ever fewer
    int mindestens; // at least this many kills
};

void PrintTo(const Erholungsfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class AbbruchBeimErholen : public Abbruchlauf, public ::testing::WithParamInterface<Erholungsfall>
{
};

// The start's own recovery killed at each of its writes: the take-in of the program's own log
// into a damaged file (a checkpoint writes page 1 first, so that the file holds the log's mark
// from the first write on), the rollback of the repair's journal, and the repair that follows
// both, into "Stamm.mdb" and into its journal and log. Each of the first writes, then ever
// fewer. The next start finishes what the kill left, and so does the one after it: both go on
// without a word, nothing put aside, every committed row there, the file passing SQLite's
// check, as after the start that was not killed.
TEST_P(AbbruchBeimErholen, the_next_start_finishes_what_the_kill_left)
{
    const Erholungsfall& fall = GetParam();
    Markieren(Datenbankdatei());
    RingzeichenÄndern(Datenbankdatei(), "Tauben_PrimaryKey");
    ini.StringValue("Brevolux", "Started", "True");
    if (fall.erholung == Erholung::Übernahme) {
        AbgebrochenSchreiben(Datenbankdatei(), Abbruchweise::Programm, fall.sql);
    } else {
        ini.StringValue("Brevolux", "Started", "False");
        ASSERT_TRUE(AbgebrochenStarten(3, Abbruchstelle::Schreiben));
        ASSERT_TRUE(QFile::exists(Datenbankdatei() + "-journal"));
    }
    ASSERT_TRUE(mitBegleiternBeschädigt());
    {
        const QString probe = Datei("Anderer/Probe.mdb");
        Datenbankdatei::Kopieren(Datenbankdatei(), probe);
        Datenbankverbindung db(probe);
        const qint64 länge = db.Einzelwert("PRAGMA page_count").toLongLong() *
                             db.Einzelwert("PRAGMA page_size").toLongLong();
        ASSERT_EQ(länge > QFileInfo(Datenbankdatei()).size(), fall.wächst);
    }
    const QMap<QString, QByteArray> anfang = Ordnerstand();
    const Ende erwartet = Durchstarten(true);
    ASSERT_EQ(erwartet.meldungen, QStringList());
    {
        Datenbankverbindung db(Datenbankdatei());
        ASSERT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        ASSERT_EQ(db.Einzelwert(Zählung).toString(), fall.zählung);
    }

    int getötet = 0;
    for (int schritt = 1;; schritt += schritt < fall.dicht ? 1 : schritt / 2) {
        SCOPED_TRACE(schritt);
        Hinlegen(anfang);
        if (!AbgebrochenStarten(schritt, fall.stelle))
            break;
        ++getötet;

        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);

            const Ende nachher = Durchstarten(true);

            EXPECT_EQ(nachher, erwartet);
            Datenbankverbindung db(Datenbankdatei());
            EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        }
    }
    EXPECT_GE(getötet, fall.mindestens);
}

INSTANTIATE_TEST_SUITE_P(
    Programmstart, AbbruchBeimErholen,
    ::testing::Values(
        Erholungsfall{"the_take_in_of_a_log_of_60_commits_that_grew_the_file", Erholung::Übernahme,
                      SechzigCommits(), "4200/2/0", true, Abbruchstelle::Schreiben, 24, 20},
        Erholungsfall{"the_take_in_of_a_log_of_3_commits", Erholung::Übernahme, DreiCommits,
                      "600/4/10", false, Abbruchstelle::Schreiben, 16, 16},
        Erholungsfall{"the_take_in_of_a_log_of_3_commits_at_the_writes_into_journal_and_log",
                      Erholung::Übernahme, DreiCommits, "600/4/10", false, Abbruchstelle::Begleiter,
                      8, 12},
        Erholungsfall{"the_rollback_of_the_repairs_journal",
                      Erholung::Rücknahme,
                      {},
                      "600/2/0",
                      false,
                      Abbruchstelle::Schreiben,
                      8,
                      12}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's run on a damaged file (a damage in the index of pigeons that no look so far
// tripped over) killed at its first writes into its journal and its log: the switch into the
// log, then the log's header and the header of its first frame. An own log that holds no frame
// (0, 32 or 56 bytes) is no log: the next start removes it without a word and repairs the file,
// as it does with a journal that SQLite would not play back; the start after it is silent too.
TEST_F(Abbruchlauf, an_own_log_without_a_frame_beside_a_damaged_file_is_no_log)
{
    Markieren(Datenbankdatei());
    RingzeichenÄndern(Datenbankdatei(), "Tauben_PrimaryKey");
    ini.StringValue("Brevolux", "Started", "True");
    const QMap<QString, QByteArray> anfang = Ordnerstand();
    QList<qint64> längen;
    for (int schritt = 1;; ++schritt) {
        SCOPED_TRACE(schritt);
        Hinlegen(anfang);
        ASSERT_TRUE(BefehlslaufAusführen(Programmordner::Pfad(), "Schliessen", schritt,
                                         Abbruchstelle::Begleiter)
                        .getötet);
        const QString wal = Datenbankdatei() + "-wal";
        const qint64 länge = QFile::exists(wal) ? QFileInfo(wal).size() : -1;
        // A frame written: the log holds the run's mark, and is a log.
        if (länge > 56)
            break;
        längen.append(länge);

        const Ende erster = Durchstarten(true);
        const Ende zweiter = Durchstarten(true);

        EXPECT_EQ(erster.meldungen, QStringList());
        EXPECT_EQ(erster.dateien, QStringList({"Brevolux.ini", "Stamm.mdb", "Versionen.ini"}));
        EXPECT_EQ(zweiter, erster);
        Datenbankverbindung db(Datenbankdatei());
        EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        EXPECT_EQ(Anzahl(db, "Tauben"), 600);
        EXPECT_EQ(Anzahl(db, "Vereine", "VNr=9"), 0);
    }
    for (const qint64 länge : {0, 32, 56})
        EXPECT_TRUE(längen.contains(länge)) << länge;
}

struct Menübefehlsfall
{
    const char* befehl;
    bool beschädigt;
    int schritt;     // between the writes the process is killed at
    int imSchreiben; // at least this many kills in the middle of a write
};

class MenübefehlAbgebrochen : public Abbruchlauf,
                              public ::testing::WithParamInterface<Menübefehlsfall>
{
};

// "Datenbank reparieren" and "Daten reorganisieren" from the menu of a running program (the ini
// says "True" for its start) write the rebuilt and the compacted file into "Stamm.mdb" in place.
// Killed at any write of it, the next start rolls the journal back and, as `Started` reads
// "False" from the command's write on, repairs the file first: it ends with what the command
// would have left, without a restore offer.
TEST_P(MenübefehlAbgebrochen,
       the_menus_repair_and_compaction_killed_while_they_write_are_repaired_next_time)
{
    const Menübefehlsfall& fall = GetParam();
    const QMap<QString, QByteArray> ursprung = Ordnerstand();
    Hinlegen(ursprung);
    Markieren(Datenbankdatei());
    if (fall.beschädigt)
        TabellenseiteVerdrehen(Datenbankdatei(), "Tauben");
    ini.StringValue("Brevolux", "Started", "True");
    const QMap<QString, QByteArray> anfang = Ordnerstand();
    const Startlauf ganz = BefehlslaufAusführen(Programmordner::Pfad(), fall.befehl, 0);
    ASSERT_EQ(ganz.weiter, true);
    EXPECT_EQ(ini.StringValue("Brevolux", "Started"), "True");
    const Ende erwartet = Durchstarten(true);
    ASSERT_TRUE(erwartet.weiter);

    int imSchreiben = 0;
    for (int schritt = 1;; schritt += fall.schritt) {
        SCOPED_TRACE(schritt);
        Hinlegen(anfang);
        if (!BefehlslaufAusführen(Programmordner::Pfad(), fall.befehl, schritt).getötet)
            break;
        // Killed in the middle of a write into the file: its journal lies beside it.
        if (QFile::exists(Datenbankdatei() + "-journal"))
            ++imSchreiben;

        const Ende nachher = Durchstarten(true);

        EXPECT_TRUE(nachher.weiter);
        EXPECT_EQ(nachher.datenbank, erwartet.datenbank);
        for (const QString& meldung : nachher.meldungen)
            EXPECT_FALSE(meldung.contains("wahrscheinlich beschädigt")) << meldung.toStdString();
    }
    EXPECT_GE(imSchreiben, fall.imSchreiben);
}

INSTANTIATE_TEST_SUITE_P(Programmstart, MenübefehlAbgebrochen,
                         ::testing::ValuesIn(std::vector<Menübefehlsfall>{
                             {"mnuReparieren", true, 1, 6}, {"mnuReorg", false, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.befehl); });

struct Erstschreibfall
{
    const char* name;
    const char* befehl; // "": the start, which repairs after one that broke off
    bool beschädigt;    // the index of pigeons
    int mindestens;     // at least this many kills
};

class AbbruchBeimErstenSchreiben : public Abbruchlauf,
                                   public ::testing::WithParamInterface<Erstschreibfall>
{
};

// The first writes of a command go into the journal of "Stamm.mdb" (the repair's, the backup's
// and the restore's writes into the file in place, and the close's switch back from the log)
// or into its log (the program's run): SQLite writes the journal's header with its magic
// number only after the records, so a kill there leaves a journal whose first bytes are 0, or
// an unfinished one, beside the file as it was. Killed at each such write in turn, the next
// start goes on with every committed row: without a word about the journal, without a copy of
// the file, the file passing the check, a damaged one repaired.
TEST_P(AbbruchBeimErstenSchreiben,
       kills_at_the_first_writes_of_the_journal_and_the_log_leave_a_start_that_goes_on)
{
    const Erstschreibfall& fall = GetParam();
    Markieren(Datenbankdatei());
    SicherungAnlegen();
    ini.StringValue("Brevolux", "Started", "True");
    const QMap<QString, QByteArray> ursprung = Ordnerstand();
    // What a start makes of the file before any command (its upgrade among it).
    const QStringList vorher = Durchstarten(true).datenbank;
    const QString befehl = QString::fromUtf8(fall.befehl);
    Hinlegen(ursprung);
    if (fall.beschädigt)
        RingzeichenÄndern(Datenbankdatei(), "Tauben_PrimaryKey");
    ini.StringValue("Brevolux", "Started", befehl.isEmpty() ? "False" : "True");
    const QMap<QString, QByteArray> anfang = Ordnerstand();
    // What the command leaves when it runs to its end.
    const Startlauf ganz =
        befehl.isEmpty()
            ? StartlaufAusführen(Programmordner::Pfad(), 0, false, Abbruchstelle::Begleiter)
            : BefehlslaufAusführen(Programmordner::Pfad(), befehl, 0, Abbruchstelle::Begleiter);
    ASSERT_EQ(ganz.weiter, true);
    const Ende danach = Durchstarten(true);
    ASSERT_TRUE(danach.weiter);

    int getötet = 0;
    int nullkopf = 0;
    // Each of the first sixteen writes, then ever fewer of those that follow: the journal's
    // appends go out together, so that a small file's write takes only a few.
    for (int schritt = 1;; schritt += schritt < 16 ? 1 : schritt / 2) {
        SCOPED_TRACE(schritt);
        Hinlegen(anfang);
        const Startlauf lauf = befehl.isEmpty()
                                   ? StartlaufAusführen(Programmordner::Pfad(), schritt, false,
                                                        Abbruchstelle::Begleiter)
                                   : BefehlslaufAusführen(Programmordner::Pfad(), befehl, schritt,
                                                          Abbruchstelle::Begleiter);
        if (!lauf.getötet)
            break;
        ++getötet;
        const QString journal = Datenbankdatei() + "-journal";
        if (QFile::exists(journal) && Dateiinhalt(journal).startsWith('\0'))
            ++nullkopf;

        const Ende nachher = Durchstarten(true);

        EXPECT_TRUE(nachher.weiter);
        EXPECT_EQ(nachher.meldungen, QStringList());
        for (const QString& name : nachher.dateien)
            EXPECT_FALSE(name.startsWith("Stamm.mdb") && name != "Stamm.mdb") << name.toStdString();
        Datenbankverbindung db(Datenbankdatei());
        EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
        // A repair ends with the file it makes; a backup changes no row, a restore leaves
        // the file before it or the one restored, and a change told as stored is there.
        if (fall.beschädigt || lauf.meldungen.contains("gespeichert"))
            EXPECT_EQ(nachher.datenbank, danach.datenbank);
        else
            EXPECT_TRUE(nachher.datenbank == vorher || nachher.datenbank == danach.datenbank);
    }
    EXPECT_GE(getötet, fall.mindestens);
    EXPECT_GE(nullkopf, 1);
}

INSTANTIATE_TEST_SUITE_P(Programmstart, AbbruchBeimErstenSchreiben,
                         ::testing::ValuesIn(std::vector<Erstschreibfall>{
                             {"the_starts_repair", "", true, 12},
                             {"the_menus_repair", "mnuReparieren", true, 12},
                             {"the_backup", "Sichern", false, 10},
                             {"the_restore", "Zurueckholen", false, 8},
                             {"the_close", "Schliessen", false, 4},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows of the database file with what lies beside it, as SQLite reads them, read from a copy
// in "Anderer", so that the file and what lies beside it stay as they are.
QStringList ZeilenMitBegleitern(const QString& datei)
{
    const QString kopie = QFileInfo(datei).dir().filePath("Anderer/Gelesen.mdb");
    Datenbankdatei::Kopieren(datei, kopie);
    QStringList zeilen;
    {
        Datenbankverbindung db(kopie);
        zeilen = ZeilenAbbild(db);
    }
    for (const QString& name : Stammdateien::Begleitdateien(kopie) + QStringList{kopie})
        QFile::remove(name);
    return zeilen;
}

struct Zurückholfall
{
    const char* name;
    Abbruchweise weise;
    QStringList sql; // none: the file alone
    bool schreiben;  // also killed at its writes into "Stamm.mdb"
};

class ZurückholenAbgebrochen : public Abbruchlauf,
                               public ::testing::WithParamInterface<Zurückholfall>
{
};

// The restore's exchange killed before each of its steps (and, where it writes the restored file
// into "Stamm.mdb" in place, at the writes of that), with the previous file alone, with the
// journal of a change that a kill broke off beside it, and with the program's own log of a
// killed run: the next start and the one after it go on without a word, and the exchange is
// undone ("Stamm.mdb" the previous data, "AltStamm.mdb" the one before) or finished
// ("Stamm.mdb" the restored data, "AltStamm.mdb" with what lies beside it the previous data as
// they lay), with no copy and no joined file ("NeuStamm.mdb") left over and the database sound.
TEST_P(ZurückholenAbgebrochen,
       a_restore_killed_in_its_exchange_is_undone_or_finished_at_the_next_start)
{
    const Zurückholfall& fall = GetParam();
    Markieren(Datenbankdatei());
    SicherungAnlegen();
    DateiSchreiben(Datei("AltStamm.mdb"), "frühere Daten");
    ini.StringValue("Brevolux", "Started", "True");
    const QMap<QString, QByteArray> ursprung = Ordnerstand();
    Hinlegen(ursprung);
    if (!fall.sql.isEmpty())
        AbgebrochenSchreiben(Datenbankdatei(), fall.weise, fall.sql);
    const QMap<QString, QByteArray> anfang = Ordnerstand();
    if (!fall.sql.isEmpty()) {
        ASSERT_TRUE(anfang.contains(fall.weise == Abbruchweise::Journal ? "Stamm.mdb-journal"
                                                                        : "Stamm.mdb-wal"));
    }
    const QStringList früher = ZeilenMitBegleitern(Datenbankdatei());
    // What a start makes of the previous file, and of the restored one.
    const QStringList vorher = Durchstarten(true).datenbank;
    Hinlegen(anfang);
    ASSERT_EQ(
        BefehlslaufAusführen(Programmordner::Pfad(), "Zurueckholen", 0, Abbruchstelle::Austausch)
            .weiter,
        true);
    EXPECT_EQ(ZeilenMitBegleitern(Datei("AltStamm.mdb")), früher);
    const QStringList danach = Durchstarten(true).datenbank;
    ASSERT_NE(danach, vorher);

    int beendet = 0;
    int rückgängig = 0;
    std::vector<Abbruchstelle> stellen{Abbruchstelle::Austausch};
    if (fall.schreiben)
        stellen.push_back(Abbruchstelle::Schreiben);
    for (const Abbruchstelle stelle : stellen) {
        for (int schritt = 1;;
             schritt += stelle == Abbruchstelle::Austausch || schritt < 4 ? 1 : schritt / 2) {
            SCOPED_TRACE((stelle == Abbruchstelle::Austausch ? "step " : "write ") +
                         std::to_string(schritt));
            Hinlegen(anfang);
            if (!BefehlslaufAusführen(Programmordner::Pfad(), "Zurueckholen", schritt, stelle)
                     .getötet)
                break;

            // The next start, and the one after it.
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE("start " + std::to_string(start));
                const Ende nachher = Durchstarten(true);

                EXPECT_TRUE(nachher.weiter);
                EXPECT_EQ(nachher.meldungen, QStringList());
                for (const QString& name : nachher.dateien)
                    EXPECT_FALSE(name.startsWith("AltStamm.mdb.neu") ||
                                 name.startsWith("NeuStamm.mdb") ||
                                 (name.startsWith("Stamm.mdb") && name != "Stamm.mdb"))
                        << name.toStdString();
                {
                    Datenbankverbindung db(Datenbankdatei());
                    EXPECT_EQ(db.Einzelwert("PRAGMA integrity_check"), QVariant("ok"));
                }
                if (nachher.datenbank == danach) {
                    beendet += start == 1;
                    EXPECT_EQ(ZeilenMitBegleitern(Datei("AltStamm.mdb")), früher);
                } else {
                    rückgängig += start == 1;
                    EXPECT_EQ(nachher.datenbank, vorher);
                    EXPECT_EQ(Dateiinhalt(Datei("AltStamm.mdb")), "frühere Daten");
                }
            }
        }
    }
    // Killed before the restored file is in place, and after.
    EXPECT_GE(rückgängig, 2);
    EXPECT_GE(beendet, 1);
}

INSTANTIATE_TEST_SUITE_P(Programmstart, ZurückholenAbgebrochen,
                         ::testing::ValuesIn(std::vector<Zurückholfall>{
                             {"alone", Abbruchweise::Programm, {}, true},
                             {"with_a_journal",
                              Abbruchweise::Journal,
                              {"UPDATE Züchter SET Name=Name || ' offen'"},
                              false},
                             {"with_the_programs_log",
                              Abbruchweise::Programm,
                              {"INSERT INTO Vereine (VNr,Name) VALUES (2,'Zwei')"},
                              false},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// A restore killed before its copy got the name "AltStamm.mdb", which a folder of that name
// holds: each start tells once where the data from before the restore lie and goes on with the
// restored file; once the name is free, the next start gives the copy its name without a word.
TEST_F(Abbruchlauf, a_copy_that_cannot_get_its_name_is_told_at_each_start_until_it_can)
{
    Markieren(Datenbankdatei());
    SicherungAnlegen();
    ini.StringValue("Brevolux", "Started", "True");
    ASSERT_TRUE(QDir().mkpath(Datei("AltStamm.mdb/Inhalt")));
    const QStringList früher = ZeilenMitBegleitern(Datenbankdatei());
    // Killed before the third step of the exchange: the copy made, the restored file written.
    ASSERT_TRUE(
        BefehlslaufAusführen(Programmordner::Pfad(), "Zurueckholen", 3, Abbruchstelle::Austausch)
            .getötet);
    const QString meldung =
        QStringLiteral("Beim Abschluss eines unterbrochenen Zurückholens ist ein Fehler(Error #75) "
                       "aufgetreten.\nDie Daten von vor dem Zurückholen liegen in \"%1\"; sie "
                       "konnten nicht unter dem Namen \"%2\" abgelegt werden. Das Programm "
                       "versucht es beim nächsten Start noch einmal.")
            .arg(Datei("AltStamm.mdb.neu"), Datei("AltStamm.mdb"));

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const Ende ende = Durchstarten(true);

        EXPECT_TRUE(ende.weiter);
        EXPECT_EQ(ende.meldungen, QStringList{meldung});
        EXPECT_EQ(ZeilenMitBegleitern(Datei("AltStamm.mdb.neu")), früher);
        Datenbankverbindung db(Datenbankdatei());
        EXPECT_EQ(Anzahl(db, "Tauben"), 300);
    }

    ASSERT_TRUE(QDir(Datei("AltStamm.mdb")).removeRecursively());
    EXPECT_EQ(Durchstarten(true).meldungen, QStringList());
    EXPECT_EQ(ZeilenMitBegleitern(Datei("AltStamm.mdb")), früher);
    EXPECT_FALSE(QFile::exists(Datei("AltStamm.mdb.neu")));
}

// A "Stamm.mdb" that the program may not write, as a user other than root (root writes any
// file): the start says so, naming the file, and changes nothing, not even the program ini, so
// that the next start says the same instead of repairing the file away.
TEST_F(Begleitdateien, a_database_the_program_cannot_write_is_refused_and_nothing_changes)
{
    QTemporaryDir oben(QStringLiteral("/tmp/brevolux-XXXXXX"));
    const QString ordner = OrdnerFürAlle(oben);
    for (const QString name : {"Stamm.mdb", "Brevolux.ini"})
        ASSERT_TRUE(QFile::copy(Datei(name), ordner + "/" + name));
    ASSERT_TRUE(QFile::setPermissions(ordner + "/Stamm.mdb",
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ZweimalAbgewiesen(
        ordner,
        QStringLiteral("Fehler 70 ist beim Programmstart aufgetreten!\nDie Datenbank \"%1\" kann "
                       "nicht beschrieben werden: Die Datei ist schreibgeschützt, oder Sie haben "
                       "nicht das Recht, sie zu ändern. Das Programm hat nichts an ihr "
                       "geändert.\nHeben Sie den Schreibschutz auf, und starten Sie das Programm "
                       "dann neu.")
            .arg(QDir::toNativeSeparators(ordner + "/Stamm.mdb")));
}

} // namespace
