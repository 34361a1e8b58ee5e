#pragma once

#include <QString>

class Datenbankverbindung;

// The federation's release-site list: replaces the rows of `Verbandsorte` in `db` by those of
// the table Verbandsorte of the file at `pfad` (a Jet or an SQLite file): `Name` without
// surrounding blanks and cut to 20 characters, `PlatzLang` cut to 30 (one blank when Null),
// `VerbandsID` from `VID` (0 when Null). Of rows with the same coordinates the first stays; a
// later certified one makes it certified with its `VID`. Then the file is copied into the
// program folder's "Orte" unless a "VORTE.MDB" lies there, and deleted. A file whose table is
// empty empties `Verbandsorte` and stays where it is. Reports progress through the registered
// main window's Lauf: 1 to 99 over the rows, 100, then 0 once the file is moved.
//
// The whole file is read before anything changes. Throws Fehler on any failure (3024 no file,
// 3049 no database or a damaged one, 3078 no table, 3265 a missing field, 94 coordinates
// missing, 13 a value that is no number, 6 one out of range, file errors): `Verbandsorte`
// keeps its rows and the file stays. Returns false when the rows were replaced but the file
// could not be deleted afterwards (it stays, and the next start imports it again); true
// otherwise. The test point "Verbandsorte löschen" (Testeingriffe), with the file's path, comes
// before the deletion; a handler that throws makes it fail.
bool VerbandsorteImportieren(Datenbankverbindung& db, const QString& pfad);
