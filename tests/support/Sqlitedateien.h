#pragma once

#include "Datenbankverbindung.h"

#include <QByteArray>
#include <QString>
#include <ostream>

// The database file and what lies beside it while a connection of this process has it open.
// Closing any descriptor of a file gives up every lock that the process holds on that file
// (POSIX locks), so another program could take itself for the file's last user and write its
// log into it or build the log's index afresh under the open connection. A test reads such a
// file only through SQLite's own file layer, which keeps its descriptor open as long as a
// connection of the process holds a lock on the file.

// The bytes of the file as they lie on the disk at this moment (what a power failure leaves),
// read through SQLite's file layer: for the database file, its journal and its log; the log's
// index ("-shm") it refuses. A failure fails the test.
QByteArray DurchSqliteLesen(const QString& datei);

// Those bytes written to `ziel` (a file no connection has open).
void DurchSqliteKopieren(const QString& datei, const QString& ziel);

// The marks in the header of the file alone, read so.
Laufmarken OffeneKopfmarken(const QString& datei);

// Whether this process holds a lock on the file, as the system shows them for the process's own
// descriptors of it (/proc/self/fdinfo).
bool EigeneSperre(const QString& datei);

// The files SQLite keeps for the database it opens by the name `datei` (a symbolic link
// followed to the file it leads to), as SQLite itself gives them on a connection of its own:
// the file (sqlite3_db_filename), its journal and its log (sqlite3_filename_journal,
// sqlite3_filename_wal), and the log's index as the file that comes up beside them when that
// connection goes into the log mode. The file is made where it is not there yet and left in the
// journal mode; call it only while no other connection of the process has the file open.
struct Sqlitenamen
{
    QString datei;
    QString journal;
    QString log;
    QString index;
};
Sqlitenamen SqliteNamen(const QString& datei);

// How the database lies where the program opens it: as the file itself, or as a symbolic link
// (absolute, or relative from the link's folder) to a file elsewhere, a database kept on
// another disk.
enum class Verweis { Keiner, Absolut, Relativ };
void PrintTo(Verweis verweis, std::ostream* aus);

// Moves the database file `datei` (no connection has it open) to "real.mdb" in the folder
// `ordner`, in place of what an earlier call left there, and puts a link of the kind `verweis`
// in its place; returns SqliteNamen of the link:
// where SQLite keeps the file's journal, log and index then. Nothing for Verweis::Keiner.
Sqlitenamen Verlinken(const QString& datei, const QString& ordner, Verweis verweis);
