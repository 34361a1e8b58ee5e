#pragma once

#include <QString>
#include <QStringList>

// What the installation supplies.
namespace Installation {

// Creates the database file with the base tables and nothing else; throws Fehler (3204 when
// the file exists already). On failure the file goes again, with the journal or log beside it
// that SQLite left, where none lay there before.
void DatenbankAnlegen(const QString& datei);

// A program folder that does not exist yet, or an existing one that holds nothing but the
// entries named in `eigene` (the start's own lock file), gets its "Stamm.mdb"; returns true
// then. The file (DatenbankAnlegen) gets a mark of its own (Laufmarken: a new `marke`,
// `vormarke` 0), so that a journal of the first run's first change belongs to it for certain.
// The file is built as "Stamm.mdb.neu" and takes its name when it is whole: what an
// installation killed in the middle left under that name is removed, and it starts over. A
// folder with anything else in it is left untouched, also without "Stamm.mdb" (the start-up
// then reports the missing database). On failure Fehler is thrown and only what this call made
// goes again: the database file, and a folder created here when nothing else lies in it
// (folders above it that were created with it stay).
bool ProgrammordnerAnlegen(const QString& ordner, const QStringList& eigene = {});

} // namespace Installation
