#pragma once

#include <QString>
#include <optional>

class Datenbankverbindung;
struct Dateiart;

// The pigeon file T ("Tauben-Stammdatendatei"): one ANSI line of 29 characters per pigeon of
// the fanciers outside club 100, with its owner's club and fancier number, ring, sex and
// electronic ring.

// Writes the file: every pigeon, or with `nurJungtauben` those of the current year
// (AktuellerJahrgang). Without `pfad` ("&Taubendaten" of the export menu) the save dialog asks
// for it; with it (the flight-data export) the file name's leading "T" takes the current race's
// prefix. No pigeon: "Taubenstamm ist leer!" and no file. The status line counts the pigeons
// written; the caption before comes back at the end. A pigeon that fails asks with Abort,
// Retry (the pigeon again) and Ignore (the next pigeon); Abort keeps the lines written.
void ExportT(Datenbankverbindung& db, bool nurJungtauben,
             const std::optional<QString>& pfad = std::nullopt);

// "&Taubendaten" of the import menu: the open dialog, the check of the whole file, the
// question when the file name's numbers are another association's (Yes: the pigeons of the
// foreign fanciers of that association); a first reading of the file that tells each line's
// messages and asks whether a pigeon moves between fanciers and whether an electronic ring is
// taken from other pigeons (questions that Cancel switches off for the rest of the file), in the
// order of the lines; then in one transaction the pigeons of known fanciers created or updated
// as decided. True when the import was completed (the main list then reloads).
bool ImportT(Datenbankverbindung& db);

// What the check before the import knows of the file: a pigeon record "0" as the export writes
// it, 29 characters, or 19 and 18 without electronic ring and sex (their blanks trimmed): the
// numbers in digits and blanks, the ring's marker of letters, "0" and blanks, the sex blank,
// "w" or "m", the electronic ring of 6, 8 or 10 hexadecimal digits with blanks around it; after
// the whole record what a blank or a tab sets apart from it. A line of another type is left to the
// reader ("Unbekannter Datensatz!"). The kind is told by a line beginning with "0" of 18 to 32
// characters, or a longer one that is a record and what follows it.
const Dateiart& Taubendatei();
