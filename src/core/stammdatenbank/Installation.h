#pragma once

#include <QString>

// What the installation supplies.
namespace Installation {

// Creates the database file with the base tables and nothing else; throws Fehler (3204 when
// the file exists already).
void DatenbankAnlegen(const QString& datei);

// A program folder that does not exist yet, or an existing empty one, gets its "Stamm.mdb";
// returns true then. A folder with anything in it is left untouched, also without "Stamm.mdb"
// (the start-up then reports the missing database). On failure a folder created here is
// removed again (folders above it that were created with it stay), an existing empty one stays
// empty, and Fehler is thrown.
bool ProgrammordnerAnlegen(const QString& ordner);

} // namespace Installation
