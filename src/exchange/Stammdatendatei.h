#pragma once

#include <QString>
#include <optional>

class Datenbankverbindung;
struct Dateiart;

// The association file S ("RV-Stammdatendatei"): the association's numbers and name, its
// clubs (club 100 left out) and their fanciers, as fixed-width lines; the three name fields
// in the OEM code page (CP850), everything else ANSI.

// Writes the file. Without `pfad` ("RV-&Stammdaten" of the export menu) the save dialog asks
// for it; with it (the flight-data export) the file name's leading "S" takes the current
// race's prefix (MitFlugartpraefix) and no dialog is shown. Failures, a club without a name
// among them, show the message of 'ExportS'; lines written before stay in the file.
void ExportS(Datenbankverbindung& db, const std::optional<QString>& pfad = std::nullopt);

// "RV-&Stammdaten" of the import menu: the open dialog, the check of the whole file, the
// question when the file name's numbers are another association's (Yes: its fanciers are
// taken over as foreign fanciers of club 100); from a first reading of the file the messages of
// its lines in their order, then a question and a confirmation on each club, then each fancier,
// that the file no longer lists; then in one transaction the association, clubs and fanciers
// brought in line and those confirmed removed with all that hangs on them; then the closing
// message. True when the import was completed (the main list then reloads).
bool ImportS(Datenbankverbindung& db);

// What the check before the import knows of the file: the records "1", "2 ", "3" and "4" as
// the export writes them, columns counted on the trimmed line; a club line also ending in its
// name or after its number, a fancier line also ending after his longitude (42), his status
// (53), his latitude or in his name, its blanks trimmed; numbers in digits and blanks, a minus
// sign before a western longitude taking a column of its own, the eighth digit of each
// coordinate a digit (a blank in a field left blank); the OEM names; after a whole record what
// a blank or a tab sets apart from it. A line of another digit first is a record that lost its
// type; one of any other first character is passed over by the reader. The kind is told by the
// fixed characters of a record and the numbers.
const Dateiart& Stammdatendatei();
