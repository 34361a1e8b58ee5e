#pragma once

#include "Datenbankdatei.h"

#include <QString>

class Datenbankverbindung;

// "&Daten reorganisieren": empties the result tables Auswertung, Preisliste and Züchterzettel
// of the open database, closes it, keeps the file in "Copy.mdb", compacts "Stamm.mdb" and opens
// it again as Datenbank. A failing step is skipped without a message. "Stamm.mdb" is replaced
// only by a compacted file that passed SQLite's integrity check, and only when this run's copy
// exists; otherwise it stays as it was. While another program has the database open, the copy
// and the compaction wait (AnderesProgramm::Abwarten); "Abbrechen" leaves it uncompacted.
void mnuReorg_Click();

// "Da&tenbank reparieren": closes the database, keeps "Stamm.mdb" in "Copy.mdb", rebuilds it
// from every readable row when SQLite's integrity check finds it damaged, then compacts and
// reopens it like the reorganisation, without emptying the result tables. "Copy.mdb" keeps the
// file as it was before the repair. Each failing step shows "Fehler <n> ist aufgetreten!" with
// its description and the command goes on; so does a rebuild that could not read every row.
// While another program has the database open, the repair waits (AnderesProgramm::Abwarten);
// "Abbrechen" leaves the file as it is and only reopens it.
void mnuReparieren_Click();

// The repair of the start-up, before it opens the database: mnuReparieren_Click without its
// last opening. The start-up opens the database itself and answers a file that still cannot
// be read with the restore offer, so that the failure is not reported twice.
void StartReparatur();

// Empties the result tables Auswertung, Preisliste and Züchterzettel, in this order and in one
// transaction; a table that cannot be emptied is passed over.
void ErgebnistabellenLeeren(Datenbankverbindung& db);

// Compacts the closed database file `quelle` (the program folder's "Stamm.mdb" or a copy of
// it) into a new file, checks it (Datenbankdatei::Intakt) and writes it into "Stamm.mdb" in
// place (Datenbankdatei::Einsetzen), which keeps its permissions and its owner. On any failure
// "Stamm.mdb" stays as it was and Fehler is thrown.
void StammdatenbankKomprimieren(
    const QString& quelle, Datenbankdatei::Prüfung prüfung = Datenbankdatei::Prüfung::Gründlich);
