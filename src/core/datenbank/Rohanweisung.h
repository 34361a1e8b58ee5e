#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <sqlite3.h>

// Statements on SQLite's own handles, for the work on a damaged file, where a failure is an
// answer rather than an error. Internal to the database layer.

struct Freigeben
{
    void operator()(sqlite3_stmt* anweisung) const { sqlite3_finalize(anweisung); }
};
using Vorbereitet = std::unique_ptr<sqlite3_stmt, Freigeben>;

// The statement prepared, null where SQLite cannot prepare it.
Vorbereitet Versuchen(sqlite3* db, const QString& sql);

// The statement prepared; a failure throws Fehler.
Vorbereitet Vorbereiten(sqlite3* db, const QString& sql);

// SQL whose failure is an answer: SQLite's result.
int Roh(sqlite3* db, const QString& sql);

// The report of SQLite's check `prüfen` (integrity_check, quick_check) appended to `zeilen`, one
// finding a line; its first row also to `erste` where asked. SQLite's result of the last step,
// SQLITE_DONE also where the check stopped at damage it had reported.
int Prüfzeilen(sqlite3_stmt* prüfen, QStringList& zeilen, QString* erste = nullptr);

// The step of a statement of a connection that reads with the check of cell sizes. SQLite
// marks a page as taken in before it checks its cells, so a page that failed the check would be
// read unchecked the next time while it stays in the connection's cache: after a failure the
// statement lets go of its pages, and the cache gives up every page nobody holds, so that the
// page fails again. The same file so gives the same rows however often a page is asked for.
int GeprüfterSchritt(sqlite3_stmt* anweisung);

// The text of column `spalte` of the row the statement stands on.
QString Spaltentext(sqlite3_stmt* anweisung, int spalte);

// Whether two values read are the same: of one type, with the same bytes.
bool GleicherWert(sqlite3_value* a, sqlite3_value* b);
