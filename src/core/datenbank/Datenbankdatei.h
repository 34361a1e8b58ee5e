#pragma once

#include <QString>
#include <QStringList>

// Maintenance of a database file that no connection of the program has open.
namespace Datenbankdatei {

// How Intakt looks. Öffnen: the file opens as a database, its table definitions read, and the
// length its header gives is the file's length (no file cut short or joined from parts of
// different files); milliseconds on any size. Gründlich: that, and SQLite's integrity check of
// every page, record and index; most of a second on a 50 MB file.
enum class Prüfung { Öffnen, Gründlich };

// True when the file passes the check.
bool Intakt(const QString& pfad, Prüfung prüfung = Prüfung::Gründlich);

// Writes a compacted copy of `quelle` to the new file `ziel` (SQLite's VACUUM INTO); a file
// left at `ziel` is removed first. Throws Fehler.
void Komprimieren(const QString& quelle, const QString& ziel);

// Builds the new file `ziel` from the damaged `quelle`: the same CREATE statements, every row
// that can still be read (with its key), the counters' positions. Returns the tables of which
// some rows could not be read; throws Fehler when the file or its table definitions cannot be
// read at all. A file left at `ziel` is removed first.
QStringList NeuAufbauen(const QString& quelle, const QString& ziel);

// The files SQLite keeps beside the database file `pfad` while it changes it, or leaves there
// when a run broke off: the rollback journal, the write-ahead log and its index. They belong to
// that file: beside another file of the same name the next opening would write their pages
// into it.
QStringList Begleitdateien(const QString& pfad);

} // namespace Datenbankdatei
