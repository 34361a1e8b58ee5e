#pragma once

#include "Datenbankdatei.h"

#include <QList>
#include <QString>

class Datenbankverbindung;

// The mark of a repair that could not read every row: the table "Reparaturvermerk" in the file
// it rebuilt, one row for each table that lost rows (how many of how many, where known) and
// whether the clerk has been told. It goes into the rebuilt file before that file replaces the
// database, so it is there whatever kill strikes afterwards, and it goes on through every
// compaction: a repair that runs again after a kill knows its own earlier rebuild by it, keeps
// the damaged file in "Copy.mdb" and tells the loss if the killed run could not. Only a repair
// or a reorganisation the clerk starts removes it again, and with it what it kept.
namespace Reparaturvermerk {

// The table's name.
extern const QString Tabelle;

// Writes the mark with the losses `verluste` into the rebuilt file `db` has open, none of them
// told yet; a mark the file had goes. Throws Fehler.
void Schreiben(Datenbankverbindung& db, const QList<Datenbankdatei::Verlust>& verluste);

// Whether the database carries the mark; false where that cannot be read.
bool Vorhanden(Datenbankverbindung& db);

// The losses of the mark that the clerk has not been told yet. Throws Fehler.
QList<Datenbankdatei::Verlust> Ungemeldet(Datenbankverbindung& db);

// Notes that the clerk has been told every loss of the mark. Throws Fehler.
void Gemeldet(Datenbankverbindung& db);

// Removes the mark from the database; nothing where it has none. Throws Fehler.
void Entfernen(Datenbankverbindung& db);

// "Die Datenbank war beschädigt. Nicht alle Datensätze der Tabellen … konnten gelesen werden;
// der Stand vor der Reparatur liegt in "Copy.mdb".", each table with how many of its rows are
// missing where that is known.
QString Meldung(const QList<Datenbankdatei::Verlust>& verluste);

} // namespace Reparaturvermerk
