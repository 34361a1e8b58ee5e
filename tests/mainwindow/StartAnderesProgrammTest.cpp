#include "Begleitdateien.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Fremdprogramm.h"
#include "Sqlitewerkzeug.h"

#include <QDir>
#include <QFileInfo>

// Another program (the sqlite3 tool) has "Stamm.mdb" open while the program starts: its log
// and index, or its journal, beside the file are its own and no leftovers of a killed run.

namespace {

// What the tool does at a message of the start, before it is answered "Wiederholen".
struct Werkzeugschritt
{
    QString sql;
    bool beenden = false; // then the tool quits
};

struct Offenfall
{
    const char* name;
    QString vorher;                    // what the tool has done when the program starts
    QStringList beilagen;              // what lies beside the file then
    QList<Werkzeugschritt> beiMeldung; // one per message of the start that waits
    QString danach;                    // what the tool does while the program runs
    QStringList vereine;               // the clubs the tool added, all in the file at the end
    // "Stamm.mdb" a link to the file the tool has open, beside which it keeps its files.
    Verweis verweis = Verweis::Keiner;
};

class AnderesProgramm : public Begleitdateien, public ::testing::WithParamInterface<Offenfall>
{
protected:
    QString Offenmeldung() const
    {
        return ::Offenmeldung(Datenbankdatei(), NichtsGeändert("prüft dieses Programm sie nicht"),
                              "beendet dieses Programm");
    }
};

// "Abbrechen" ends the start with every file as it was, the ini included, so that a later start
// says the same; "Wiederholen" looks again, and the start goes on once the tool has let the
// database go. Every change of the tool is in "Stamm.mdb" in the end, also those it committed
// while the start waited or while the program ran, and the tool never fails. Where "Stamm.mdb"
// is a link, the tool keeps its log and index beside the file it leads to, and the start looks
// there.
TEST_P(AnderesProgramm, the_start_changes_nothing_while_it_is_open_and_loses_none_of_its_changes)
{
    const Offenfall& fall = GetParam();
    Verweisen(fall.verweis);
    Sqlitewerkzeug werkzeug(Datenbankdatei());
    werkzeug.Ausführen(QString(fall.vorher).replace("{datei}", Datenbankdatei()));
    const QMap<QString, QByteArray> vorher = Ordnerstand();
    const QString stamm = fall.verweis == Verweis::Keiner ? "Stamm.mdb" : Sqlitedatei();
    for (const QString& endung : fall.beilagen)
        ASSERT_TRUE(vorher.contains(stamm + endung)) << endung.toStdString();

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        dialoge->meldungen.clear();
        merk->vorAntwort = [&](const QString&) { EXPECT_EQ(Ordnerstand(), vorher); };
        dialoge->Antworten({vbCancel});

        EXPECT_FALSE(Starten());

        EXPECT_EQ(dialoge->texte(), QStringList{Offenmeldung()});
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbRetryCancel | vbExclamation);
        EXPECT_FALSE(Datenbank);
        EXPECT_EQ(Ordnerstand(), vorher);
        Neustart();
    }

    dialoge->meldungen.clear();
    std::optional<Sqlitewerkzeug::Ende> ende;
    qsizetype schritt = 0;
    merk->vorAntwort = [&](const QString&) {
        ASSERT_LT(schritt, fall.beiMeldung.size());
        const Werkzeugschritt& tun = fall.beiMeldung[schritt++];
        werkzeug.Ausführen(tun.sql);
        if (tun.beenden)
            ende = werkzeug.Beenden();
    };
    for (qsizetype i = 0; i < fall.beiMeldung.size(); ++i)
        dialoge->antworten.enqueue(vbRetry);
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->texte(), QStringList(fall.beiMeldung.size(), Offenmeldung()));
    ASSERT_TRUE(Datenbank);
    if (!fall.danach.isEmpty())
        werkzeug.Ausführen(fall.danach);
    Datenbank.reset();
    if (!ende)
        ende = werkzeug.Beenden();
    EXPECT_TRUE(ende->ordentlich);
    EXPECT_EQ(ende->fehler, QString());
    EXPECT_EQ(ordnerinhalt(), QStringList({"Brevolux.ini", "Stamm.mdb", "Versionen.ini"}));
    if (fall.verweis != Verweis::Keiner) {
        EXPECT_EQ(sqliteordnerinhalt(), QStringList{QFileInfo(Sqlitedatei()).fileName()});
    }
    Datenbankverbindung db(Datenbankdatei());
    EXPECT_EQ(Zeilen(db, "SELECT Name FROM Vereine WHERE VNr > 200 ORDER BY VNr"), fall.vereine);
    EXPECT_EQ(Anzahl(db, "Züchter"), 60);
}

QString Verein(int nummer)
{
    return QStringLiteral("INSERT INTO Vereine (VNr, Name) VALUES (%1, 'Werkzeug %1');")
        .arg(nummer);
}

// The tool reads the database file by a descriptor of its own and closes it: the system takes
// every lock of the tool on the file with it, and only its lock on the log's index is left.
const QString DateiGelesen = QStringLiteral(" SELECT length(readfile('{datei}')) > 0;");

INSTANTIATE_TEST_SUITE_P(
    Programmstart, AnderesProgramm,
    ::testing::Values(
        Offenfall{"in_log_mode_after_a_committed_fix",
                  "PRAGMA journal_mode=WAL; " + Verein(201),
                  {"-wal", "-shm"},
                  {{Verein(202)}, {{}, true}},
                  {},
                  {"Werkzeug 201", "Werkzeug 202"}},
        Offenfall{"in_log_mode_in_the_middle_of_a_write",
                  "PRAGMA journal_mode=WAL; BEGIN; " + Verein(201),
                  {"-wal", "-shm"},
                  {{Verein(202) + " COMMIT;", true}},
                  {},
                  {"Werkzeug 201", "Werkzeug 202"}},
        // Once committed, the tool holds no lock in the journal mode until its next change:
        // the program starts beside it, and that change goes into the program's log.
        Offenfall{"in_journal_mode_in_the_middle_of_a_write",
                  "BEGIN; " + Verein(201),
                  {"-journal"},
                  {{Verein(202) + " COMMIT;"}},
                  Verein(203),
                  {"Werkzeug 201", "Werkzeug 202", "Werkzeug 203"}},
        Offenfall{"in_log_mode_with_only_its_lock_on_the_index",
                  "PRAGMA journal_mode=WAL; " + Verein(201) + DateiGelesen,
                  {"-wal", "-shm"},
                  {{Verein(202)}, {{}, true}},
                  {},
                  {"Werkzeug 201", "Werkzeug 202"}},
        Offenfall{"through_an_absolute_link_in_log_mode_after_a_committed_fix",
                  "PRAGMA journal_mode=WAL; " + Verein(201),
                  {"-wal", "-shm"},
                  {{Verein(202)}, {{}, true}},
                  {},
                  {"Werkzeug 201", "Werkzeug 202"},
                  Verweis::Absolut},
        Offenfall{"through_an_absolute_link_in_log_mode_with_only_its_lock_on_the_index",
                  "PRAGMA journal_mode=WAL; " + Verein(201) + DateiGelesen,
                  {"-wal", "-shm"},
                  {{Verein(202)}, {{}, true}},
                  {},
                  {"Werkzeug 201", "Werkzeug 202"},
                  Verweis::Absolut},
        Offenfall{"through_a_relative_link_in_log_mode_in_the_middle_of_a_write",
                  "PRAGMA journal_mode=WAL; BEGIN; " + Verein(201),
                  {"-wal", "-shm"},
                  {{Verein(202) + " COMMIT;", true}},
                  {},
                  {"Werkzeug 201", "Werkzeug 202"},
                  Verweis::Relativ},
        Offenfall{"through_a_relative_link_in_log_mode_with_only_its_lock_on_the_index",
                  "PRAGMA journal_mode=WAL; " + Verein(201) + DateiGelesen,
                  {"-wal", "-shm"},
                  {{Verein(202)}, {{}, true}},
                  {},
                  {"Werkzeug 201", "Werkzeug 202"},
                  Verweis::Relativ},
        Offenfall{"through_an_absolute_link_in_journal_mode_in_the_middle_of_a_write",
                  "BEGIN; " + Verein(201),
                  {"-journal"},
                  {{Verein(202) + " COMMIT;"}},
                  Verein(203),
                  {"Werkzeug 201", "Werkzeug 202", "Werkzeug 203"},
                  Verweis::Absolut}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
