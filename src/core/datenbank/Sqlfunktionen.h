#pragma once

struct sqlite3;

// What every connection gets besides the stored schema, so that any SQLite tool can still read
// the file:
// - the collation DEUTSCH for ORDER BY clauses ("ORDER BY Name COLLATE DEUTSCH"): German
//   order without regard to case, "ä" sorting with "a" and "ß" with "ss";
// - the function AktuellerJahrgang(): the last two digits of the current year as a number,
//   from Zeitdienst, for the young-bird condition "Jahrgang=AktuellerJahrgang()".
namespace Sqlfunktionen {

// Registers both on the connection; throws Fehler when SQLite refuses.
void Registrieren(sqlite3* verbindung);

} // namespace Sqlfunktionen
