#pragma once

class Datenbankverbindung;
struct Dateiart;

// The race-schedule file R ("Reiseplandatei"): one 51-character ANSI line per race with its
// release site's name and coordinates, release date and time, clocking days, race type and
// medal class; a western longitude is written with its sign and makes the line 52 long.

// "Reiseplan" of the export menu: the save dialog, then every race that has a release site,
// in ascending number. No such race gives an empty file and "Keinen Reiseplan angelegt!".
// Failures show the message of 'ExportR'; a cancelled dialog ends quietly without a file.
void ExportR(Datenbankverbindung& db);

// "Reiseplan" of the import menu: the open dialog, the check of the whole file, the question,
// then in one transaction every race deleted with its flight data, clock sets and stakes, and
// one race added per line, its site found by name and coordinates or created. True when the
// import was completed (the main list then reloads).
bool ImportR(Datenbankverbindung& db);

// What the check before the import knows of the file: a record is 51 characters, or 52 with
// the sign of a western longitude in column 36, with digits in the date and time columns,
// digits and blanks in the number, the days, type and medal class and the coordinates, and a
// name without a tab. A line of another length, an empty one too, or a note after the record,
// is left to the reader ("Falsche Satzlänge!"); a line of two races joined is refused.
const Dateiart& Reiseplandatei();
