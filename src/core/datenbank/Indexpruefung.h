#pragma once

#include <QStringList>
#include <functional>
#include <optional>
#include <sqlite3.h>

// SQLite's integrity check of a file in parts that run at once: the lookup of every row of a
// table in each of its indexes takes most of the check's time, one index after the other. Each
// part is SQLite's own check of the tables with several indexes, on a private image of the file
// in memory whose definitions give each such table one of its indexes only; beside them SQLite's
// check of every page (quick_check) and its check of each other table on the file itself.
// Together they report what the whole check reports, each finding of SQLite's own.
namespace Indexprüfung {

// The findings, one a line ("ok" alone for none), of the main file that `db` reads: nullopt where
// no table has two indexes of its own, or a part failed otherwise than by finding damage (the
// caller then runs the check whole). `abbrechen` breaks the parts off, asked from their threads
// (a statement of `db` itself breaks off by SQLite's interrupt); the statement that broke off
// throws as one that failed. The parts run below the caller's priority, on cores that work of
// its own leaves free. The file must not change while it runs.
std::optional<QStringList> Befunde(sqlite3* db, const std::function<bool()>& abbrechen);

} // namespace Indexprüfung
