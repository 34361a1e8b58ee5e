#pragma once

#include <QString>
#include <QStringList>

// The program's database "Stamm.mdb" and the files that belong to it: what SQLite keeps beside
// it, and the files the program builds to take its place. Nothing but SQLite may open them
// while the database is open: a descriptor of this process opened and closed on one of them
// gives up every lock the process holds there.
//
// Every file that the program reads or writes by a name from outside (a file dialog, the print
// dialog, a setting of the program ini, the backup's target) passes Geschützt before anything
// is changed.
namespace Stammdateien {

// The files SQLite keeps beside the database file `pfad` while it changes it, or leaves there
// when a run broke off: the rollback journal, the write-ahead log and its index. They belong to
// that file: beside another file of the same name the next opening would write their pages
// into it.
QStringList Begleitdateien(const QString& pfad);

// Whether `pfad` is, or lies in the place of, the database of the program folder, a file beside
// it, or one that a command writes into its place ("NeuStamm.mdb" of the restore, "Copy2.mdb"
// of the backup, "Stamm.mdb.neu" of the compaction and the repair, "AltStamm.mdb.neu" of the
// restore), by any path: another spelling of the folder or of the name's case, "..", a symbolic
// link (also one that leads nowhere yet) or a hard link. A path below such a name counts too:
// making its folder would take the file's place. A relative path counts from the working
// folder. Asks the system only for names and inodes, and opens nothing.
bool Geschützt(const QString& pfad);

// What the clerk reads when he chose such a file in a file dialog or the print dialog.
QString Abweisung(const QString& pfad);

// What the clerk reads when the key `schlüssel` in section `abschnitt` of the program ini names
// such a file.
QString Abweisung(const QString& pfad, const QString& abschnitt, const QString& schlüssel);

// The check of a name the clerk chose: true when `pfad` may be used; otherwise he reads the
// refusal (OK, exclamation icon), and false.
bool Zulassen(const QString& pfad);

// The check of a name that a setting of the program ini gives: true when `pfad` may be used;
// otherwise the clerk reads the refusal naming the setting (OK, exclamation icon), and false.
bool EinstellungZulassen(const QString& pfad, const QString& abschnitt, const QString& schlüssel);

} // namespace Stammdateien
