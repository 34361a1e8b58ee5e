#pragma once

#include <QString>
#include <QStringList>

// The program's database "Stamm.mdb" and the files that belong to it: what SQLite keeps beside
// it, and the files the program builds to take its place. Nothing but SQLite may open them
// while the database is open: a descriptor of this process opened and closed on one of them
// gives up every lock the process holds there.
namespace Stammdateien {

// The files SQLite keeps beside the database file `pfad` while it changes it, or leaves there
// when a run broke off: the rollback journal, the write-ahead log and its index. They belong to
// that file: beside another file of the same name the next opening would write their pages
// into it.
QStringList Begleitdateien(const QString& pfad);

// Whether `pfad` leads to the database of the program folder, a file beside it, or one the
// program builds to take its place ("NeuStamm.mdb", "Copy2.mdb"), by any path: another spelling
// of the folder, a symbolic or a hard link. Asks the system only for names and inodes, and
// opens nothing.
bool Geschützt(const QString& pfad);

// What the clerk reads when he chose such a file in a file dialog.
QString Abweisung(const QString& pfad);

} // namespace Stammdateien
