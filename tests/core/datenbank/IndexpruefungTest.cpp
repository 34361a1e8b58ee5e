#include "Indexpruefung.h"
#include "Datenbankdatei.h"
#include "Fehler.h"
#include "Rohanweisung.h"
#include "Testumgebung.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

void Ausführen(sqlite3* db, const QString& sql)
{
    char* fehler = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &fehler), SQLITE_OK)
        << sql.toStdString() << ": " << (fehler ? fehler : "");
    sqlite3_free(fehler);
}

// A file of tables with no index (Notizen, with a CHECK), one index (Orte), and several
// (Tauben: one of SQLite's own for its UNIQUE column, one unique, one of two columns, one
// partial; Flüge: two, without an INTEGER PRIMARY KEY), of a few hundred rows each.
void Anlegen(const QString& pfad)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(pfad.toUtf8().constData(), &db), SQLITE_OK);
    for (const char* sql :
         {"CREATE TABLE Notizen (ID INTEGER PRIMARY KEY, Text TEXT CHECK (length(Text) < 40))",
          "CREATE TABLE Orte (ID INTEGER PRIMARY KEY, Name TEXT, Breite INTEGER)",
          "CREATE INDEX Orte_Breite ON Orte (Breite)",
          "CREATE TABLE Tauben (ID INTEGER PRIMARY KEY, Ring TEXT UNIQUE, Züchter INTEGER, "
          "Jahr INTEGER NOT NULL, Info TEXT)",
          "CREATE UNIQUE INDEX Tauben_Nummer ON Tauben (Jahr, Ring)",
          "CREATE INDEX Tauben_Züchter ON Tauben (Züchter, Jahr)",
          "CREATE INDEX Tauben_Info ON Tauben (Info) WHERE Info IS NOT NULL",
          "CREATE TABLE Flüge (Flug INTEGER, Taube INTEGER, Ankunft TEXT)",
          "CREATE INDEX Flüge_Taube ON Flüge (Taube)", "CREATE INDEX Flüge_Flug ON Flüge (Flug)",
          "BEGIN",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300) "
          "INSERT INTO Notizen SELECT i, 'Notiz ' || i FROM n",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300) "
          "INSERT INTO Orte SELECT i, 'Ort ' || i, i % 17 FROM n",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<600) "
          "INSERT INTO Tauben SELECT i, 'DV-' || i, i % 23, 2020 + i % 5, "
          "CASE WHEN i % 3 THEN 'Info ' || i END FROM n",
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<900) "
          "INSERT INTO Flüge SELECT i % 9, i, '12:00:' || i FROM n",
          "COMMIT"})
        Ausführen(db, QString::fromUtf8(sql));
    sqlite3_close(db);
}

// Gives the index `index` (now made by `erstellt`) the entries that `anders` makes, without a
// change to its table: what only the comparison of an index with its table finds.
QString Umindizieren(const QString& index, const QString& erstellt, const QString& anders)
{
    return QStringLiteral("PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql='%2' WHERE "
                          "name='%1'; PRAGMA writable_schema=RESET; REINDEX \"%1\"; PRAGMA "
                          "writable_schema=ON; UPDATE sqlite_master SET sql='%3' WHERE "
                          "name='%1'; PRAGMA writable_schema=RESET; PRAGMA writable_schema=OFF")
        .arg(index, anders, erstellt);
}

struct Fall
{
    const char* name;
    QString schaden; // SQL on the sound file; empty for none
};

void PrintTo(const Fall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// SQLite's own report as a set of lines: the oracle the parts must give.
QSet<QString> Zeilen(const QStringList& befunde)
{
    return {befunde.begin(), befunde.end()};
}

QStringList Ganz(sqlite3* db)
{
    QStringList zeilen;
    Vorbereitet prüfen = Vorbereiten(db, QStringLiteral("PRAGMA integrity_check"));
    while (sqlite3_step(prüfen.get()) == SQLITE_ROW)
        zeilen.append(Spaltentext(prüfen.get(), 0).split('\n', Qt::SkipEmptyParts));
    return zeilen;
}

QByteArray Prüfsumme(const QString& pfad)
{
    QFile datei(pfad);
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(datei.readAll(), QCryptographicHash::Sha256);
}

// The file of Anlegen, in a folder of its own.
struct Prüfdatei
{
    QTemporaryDir ordner;
    QString pfad = ordner.filePath("Prüfung.mdb");

    Prüfdatei() { Anlegen(pfad); }
    sqlite3* Öffnen() const
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(pfad.toUtf8().constData(), &db), SQLITE_OK);
        return db;
    }
};

class Teilprüfung : public ::testing::TestWithParam<Fall>
{
};

TEST_P(Teilprüfung, reports_in_parts_what_sqlites_whole_check_reports)
{
    const Prüfdatei datei;
    sqlite3* db = datei.Öffnen();
    if (!GetParam().schaden.isEmpty())
        Ausführen(db, "PRAGMA ignore_check_constraints=ON; " + GetParam().schaden);
    sqlite3_close(db);
    const QByteArray vorher = Prüfsumme(datei.pfad);
    db = datei.Öffnen();
    const QStringList ganz = Ganz(db);
    const std::optional<QStringList> geteilt = Indexprüfung::Befunde(db, [] { return false; });
    sqlite3_close(db);
    ASSERT_EQ(ganz == QStringList{"ok"}, GetParam().schaden.isEmpty())
        << ganz.join('\n').toStdString();
    ASSERT_TRUE(geteilt.has_value());
    EXPECT_EQ(Zeilen(*geteilt), Zeilen(ganz)) << geteilt->join('\n').toStdString();
    // The parts' changes of the definitions stay in memory.
    EXPECT_EQ(Prüfsumme(datei.pfad), vorher);
}

INSTANTIATE_TEST_SUITE_P(
    Fälle, Teilprüfung,
    ::testing::Values(
        Fall{"sound", {}},
        // An entry missing from each of the indexes of the tables with several, and from the
        // only one of a table.
        Fall{"entry_missing_from_a_unique_index",
             Umindizieren("Tauben_Nummer",
                          "CREATE UNIQUE INDEX Tauben_Nummer ON Tauben (Jahr, Ring)",
                          "CREATE UNIQUE INDEX Tauben_Nummer ON Tauben (Jahr, Ring) WHERE ID<>7")},
        Fall{"entry_missing_from_an_index_of_two_columns",
             Umindizieren("Tauben_Züchter", "CREATE INDEX Tauben_Züchter ON Tauben (Züchter, Jahr)",
                          "CREATE INDEX Tauben_Züchter ON Tauben (Züchter, Jahr) WHERE ID<>8")},
        Fall{"entry_missing_from_a_partial_index",
             Umindizieren("Tauben_Info",
                          "CREATE INDEX Tauben_Info ON Tauben (Info) WHERE Info IS NOT NULL",
                          "CREATE INDEX Tauben_Info ON Tauben (Info) WHERE Info IS NOT NULL AND "
                          "ID<>10")},
        Fall{"entry_missing_from_the_second_index_without_a_key",
             Umindizieren("Flüge_Flug", "CREATE INDEX Flüge_Flug ON Flüge (Flug)",
                          "CREATE INDEX Flüge_Flug ON Flüge (Flug) WHERE rowid<>5")},
        Fall{"entry_missing_from_the_only_index",
             Umindizieren("Orte_Breite", "CREATE INDEX Orte_Breite ON Orte (Breite)",
                          "CREATE INDEX Orte_Breite ON Orte (Breite) WHERE ID<>3")},
        // Entries with other values, in two indexes at once.
        Fall{"entries_with_other_values",
             Umindizieren("Tauben_Züchter", "CREATE INDEX Tauben_Züchter ON Tauben (Züchter, Jahr)",
                          "CREATE INDEX Tauben_Züchter ON Tauben (Züchter, Jahr + (ID=11))") +
                 "; " +
                 Umindizieren("Flüge_Taube", "CREATE INDEX Flüge_Taube ON Flüge (Taube)",
                              "CREATE INDEX Flüge_Taube ON Flüge (Taube + (Taube=13))")},
        // SQLite's own index of the UNIQUE column, which stays with every part: a row deleted
        // while its definitions hid that index as a table.
        Fall{"entry_left_in_sqlites_own_index",
             "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql=replace(sql, 'Ring TEXT "
             "UNIQUE', 'Ring TEXT') WHERE name='Tauben'; UPDATE sqlite_master SET type='table', "
             "name='Versteck', tbl_name='Versteck', sql='CREATE TABLE Versteck (a, b)' WHERE "
             "name='sqlite_autoindex_Tauben_1'; PRAGMA writable_schema=RESET; DELETE FROM Tauben "
             "WHERE ID=600; PRAGMA writable_schema=ON; UPDATE sqlite_master SET type='index', "
             "name='sqlite_autoindex_Tauben_1', tbl_name='Tauben', sql=NULL WHERE "
             "name='Versteck'; UPDATE sqlite_master SET sql=replace(sql, 'Ring TEXT,', 'Ring "
             "TEXT UNIQUE,') WHERE name='Tauben'; PRAGMA writable_schema=RESET; PRAGMA "
             "writable_schema=OFF"},
        // A unique index over rows that are not unique, a row against a NOT NULL and one
        // against a CHECK of the table.
        Fall{"unique_index_over_equal_rows",
             "UPDATE Flüge SET Taube=1 WHERE rowid=2; " +
                 Umindizieren("Flüge_Taube", "CREATE UNIQUE INDEX Flüge_Taube ON Flüge (Taube)",
                              "CREATE INDEX Flüge_Taube ON Flüge (Taube)")},
        Fall{"null_against_not_null",
             "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql=replace(sql, 'Jahr INTEGER "
             "NOT NULL', 'Jahr INTEGER') WHERE name='Tauben'; PRAGMA writable_schema=RESET; "
             "UPDATE Tauben SET Jahr=NULL WHERE ID=4; PRAGMA writable_schema=ON; UPDATE "
             "sqlite_master SET sql=replace(sql, 'Jahr INTEGER,', 'Jahr INTEGER NOT NULL,') WHERE "
             "name='Tauben'; PRAGMA writable_schema=RESET; PRAGMA writable_schema=OFF"},
        Fall{"row_against_a_check", "UPDATE Notizen SET Text=printf('%050d', 1) WHERE ID=9"}),
    [](const ::testing::TestParamInfo<Fall>& info) { return std::string(info.param.name); });

TEST(Teilprüfung, breaks_off_when_asked_and_leaves_files_without_two_indexes_to_the_whole_check)
{
    const Prüfdatei datei;
    sqlite3* db = datei.Öffnen();
    EXPECT_THROW(Indexprüfung::Befunde(db, [] { return true; }), Fehler);
    // The connection reads on as before.
    EXPECT_EQ(Ganz(db), QStringList{"ok"});
    Ausführen(db, "DROP INDEX Tauben_Züchter; DROP INDEX Tauben_Info; DROP INDEX Tauben_Nummer; "
                  "DROP INDEX Flüge_Flug");
    EXPECT_FALSE(Indexprüfung::Befunde(db, [] { return false; }).has_value());
    sqlite3_close(db);
}

} // namespace
