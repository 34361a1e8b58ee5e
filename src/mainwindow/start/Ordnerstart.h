#pragma once

#include "Startsperre.h"

#include <QString>

// The program folder at the start: made where it is missing, locked against a second running
// program before anything in it is made, and installed when it is new. Two starts on a new
// folder: the one that holds the lock installs, the other is refused and changes nothing.
namespace Ordnerstart {

// Makes the folder where none is (the folders above it too) and takes the start lock in it
// (Startsperre::Nehmen); returns the lock's result. With the lock taken, a folder that holds
// nothing but the lock file gets the installation's "Stamm.mdb"
// (Installation::ProgrammordnerAnlegen). A failed installation throws its Fehler, after what
// this start made has gone again: the database file (the installation's own clean-up), the
// lock (given up, its file removed), and a folder this start made when nothing else lies in
// it. A refused start removes nothing but a folder it made that is still empty.
Startsperre::Ergebnis Einrichten(const QString& ordner);

} // namespace Ordnerstart
