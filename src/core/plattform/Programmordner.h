#pragma once

#include <QString>

// The folder that holds "Stamm.mdb", the ini files and the working subfolders.
namespace Programmordner {

// The folder the program uses, as an absolute path: the folder given on the command line
// ("--ordner DIR"; "" when none), else the environment variable BREVOLUX_ORDNER, else the
// user's data folder (QStandardPaths::AppDataLocation).
QString Bestimmen(const QString& angegeben);

void Setzen(const QString& pfad);
QString Pfad();

// A file or subfolder of the program folder, joined with "/".
QString Datei(const QString& name);

// The file or folder of this name in the program folder, each part of the name ("Zarvex/
// info.txt") matched without regard to case, the spelling given first; where none exists,
// Datei(name). Every file the program opens there by a fixed name goes through this, so that
// a folder written elsewhere ("STAMM.MDB") is read and written as it is.
QString VorhandeneDatei(const QString& name);

// The database file's name and its path in the program folder, as VorhandeneDatei finds it:
// the existence test, the opening and the repair all use this one file.
inline const QString Datenbankname = QStringLiteral("Stamm.mdb");
QString Datenbankdatei();

} // namespace Programmordner
