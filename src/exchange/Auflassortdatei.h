#pragma once

#include <QString>
#include <optional>

class Datenbankverbindung;
struct Dateiart;

// The release-site file A ("Auflaßortdatei"): one 63-character ANSI line per site of Orte,
// name and place left-aligned in 20, longitude and latitude, the federation site number.

// "&Auflaßorte" of the export menu: the save dialog, then every site in the table's order.
// An empty table gives an empty file and "Keine Auflaßorte gefunden!". Failures show the
// message of 'ExportA'; a cancelled dialog ends quietly without a file.
void ExportA(Datenbankverbindung& db);

// "&Auflaßorte" of the import menu: the open dialog, the check of the whole file, then per
// line (59 or 63 characters after trimming) the site added, or its coordinates and federation
// number updated where they differ, all in one transaction; the summary, and the loft
// distances remeasured after the commit. True when the import was completed (the main list
// then reloads in the release sites' view).
bool ImportA(Datenbankverbindung& db);

// The counts of one import: sites added, existing sites changed.
struct Ortszählung
{
    qint64 neu = 0;
    qint64 geändert = 0;
};

// The import's reading of the file at `pfad`: the check of the whole file, then every line in
// one transaction. Nothing when the file was refused or the import failed (the message shown,
// the database unchanged).
std::optional<Ortszählung> AuflaßortdateiEinlesen(Datenbankverbindung& db, const QString& pfad);

// What the check before the import knows of the file: a site line of 63 characters as the
// export writes it, or of 59 without the federation number, columns counted on the line
// trimmed of blanks: name and place without a tab, the longitude's digits with a minus sign
// before them for a western one, the latitude and the federation number in digits, blanks
// among the digits of each number. A line of another length, an empty one too, or a note after
// the record, is left to the reader ("Falsche Satzlänge!"); a line of two sites joined is
// refused.
const Dateiart& Auflaßortdatei();
