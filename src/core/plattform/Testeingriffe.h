#pragma once

#include <QString>
#include <functional>

// Named points where a test steps into the program to make a step fail that no test can
// break from outside (a file that the program itself builds and at once puts in place), or to
// give a value that no test can set from outside (the free space of a disk). The program calls
// Eingriff or Eingriffswert at each point; without a handler, as always outside tests, that
// does nothing. A handler that throws fails the step like a failing disk.
//
// Points of Eingriff: "Datenbankpflege komprimiert" and "Datenbankpflege aufgebaut", with the
// path of the new database file before it is checked and written into "Stamm.mdb" (the repair's
// in a thread of its own, beside the writing);
// "Datensicherung Volumen", with the path of a backup volume before it is created (in a folder,
// in the folder "Datensicherung.neu" in it, where the set is written);
// "Datensicherung lesen", with the path of a volume or saved file before a piece of it is read;
// "Datensicherung ersetzt", with the path that the restore's exchange writes next: the copy
// "AltStamm.mdb.neu" and the copy of each file beside the previous one, each file beside
// "Stamm.mdb" then removed, "AltStamm.mdb" that the copy replaces and each name beside it that a
// file beside the copy takes, and "Stamm.mdb" that the restored
// file replaces; "Ergebnistabelle geleert", with the name of the result table just emptied
// inside the transaction that empties all three; "Verbandsorte löschen", with the path of the
// federation's file before the import deletes it; "Einsatzliste schreiben", with the running
// number of the basketing list's write (1 for its first line) before it goes to the printer;
// "Taube schreiben", with the running number of the pigeon (from 1) before the pigeon file's
// line for it is formed; "Startprüfung", with the step of the check of "Stamm.mdb" at start
// just done: "kopiert" (the copy for the check made), "zusammen geprüft" (the file checked with
// what lies beside it), "allein geprüft", "aufbewahrt" and the path of the copy of the
// program's own log kept before it is taken in, "entfernt" and the path of the log or its
// index removed when nothing of the log may go into the file, "übernommen" (what lay beside the
// file taken into it), "gemeldet", "beiseitegelegt" and the path of the file put aside;
// "Datenbank wartet", with the path of a database file, when a connection of the program begins
// to wait for a lock on it (SQLite's busy wait; a handler that throws ends that wait at once);
// "Druckdialog gebaut", with the window title of Qt's print dialog once it is built, before the
// program looks for the children of it that it guards; "Startsperre geöffnet", with the path of
// the start's lock file once it is open, before the lock is taken on it; "Installation
// angelegt", with the path of the installation's new database file once it is made and open,
// before its tables; "Vorsichern", with the path of the database file that the repair's write
// puts on the disk while it waits to be given free, before that sync; "Abbild sichern", with the
// path of a copy of a database file's bytes (Datenbankdatei::Abbilden) once they are written,
// before they are put on the disk.
//
// Points of Eingriffswert: "Freier Speicher", with the path whose file system was asked and
// the bytes free there; "Umschreiben Datenversion", with the path of the database file written
// in place and SQLite's result code of its query of the file's data version; "Sammelkopie",
// with the name of a table in doubt whose rows SQLite copies itself in the repair's rebuild and
// SQLite's result code of that copy.
namespace Testeingriffe {

using Handler = std::function<void(const QString& stelle, const QString& detail)>;
using Werthandler =
    std::function<qint64(const QString& stelle, const QString& detail, qint64 wert)>;

// Installs the handler for every point (tests only); returns the one it replaces.
Handler Setzen(Handler handler);

// Installs the handler for every value point (tests only); it returns the value that the
// program goes on with. Returns the one it replaces.
Werthandler WertSetzen(Werthandler handler);

} // namespace Testeingriffe

// The point `stelle`, with a detail for the handler (a path, a step); may throw the handler's
// exception.
void Eingriff(const QString& stelle, const QString& detail);

// The value point `stelle`: `wert` as measured, or what the handler makes of it.
qint64 Eingriffswert(const QString& stelle, const QString& detail, qint64 wert);
