#pragma once

#include <QString>

// The folder that holds "Stamm.mdb", the ini files and the working subfolders.
namespace Programmordner {

// The folder `pfad` as the system finds it, as an absolute path: a relative one from the working
// folder, each symbolic link on the way followed where it stands and ".." taken after it from the
// folder it led to (Namensweg); the part that does not exist yet is read as text, to be made
// there. Every spelling of one folder (a link, "<link>/..", "x/../x", a trailing "/") gives the
// same path. "" stays "".
QString Auflösen(const QString& pfad);

// The folder the program uses, resolved (Auflösen): the folder given on the command line
// ("--ordner DIR"; "" when none), else the environment variable BREVOLUX_ORDNER, else the
// user's data folder (QStandardPaths::AppDataLocation).
QString Bestimmen(const QString& angegeben);

// Sets the program folder, resolved (Auflösen) before anything in it is looked at, made or
// locked.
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
