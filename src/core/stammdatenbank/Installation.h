#pragma once

#include <QString>

// What the installation supplies.
namespace Installation {

// Creates the database file with the base tables and nothing else; throws Fehler (3204 when
// the file exists already).
void DatenbankAnlegen(const QString& datei);

// A program folder that does not exist yet is created with its "Stamm.mdb"; returns true
// then. An existing folder is left untouched, also without "Stamm.mdb" (the start-up then
// reports the missing database). On failure the new folder is removed again (folders above it
// that were created with it stay) and Fehler is thrown.
bool ProgrammordnerAnlegen(const QString& ordner);

} // namespace Installation
