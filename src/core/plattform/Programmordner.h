#pragma once

#include <QString>
#include <QStringList>

// The folder that holds "Stamm.mdb", the ini files and the working subfolders.
namespace Programmordner {

// The folder the program uses: "--ordner DIR" among the arguments, else the environment
// variable BREVOLUX_ORDNER, else the user's data folder.
QString Bestimmen(const QStringList& argumente);

void Setzen(const QString& pfad);
QString Pfad();

// A file or subfolder of the program folder, joined with "/".
QString Datei(const QString& name);

// The database file's name and its path in the program folder.
inline const QString Datenbankname = QStringLiteral("Stamm.mdb");
QString Datenbankdatei();

} // namespace Programmordner
