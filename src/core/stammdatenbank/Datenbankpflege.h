#pragma once

#include <QString>

class Datenbankverbindung;

// The program ini's [Brevolux] `Started`: "False" from the start's beginning until it has
// opened the database, and while the repair or the reorganisation writes into the file in
// place; a start that reads "FALSE" (in any case) repairs first.
namespace Startvermerk {
extern const QString Abschnitt;
extern const QString Schlüssel;
extern const QString Abgebrochen;
} // namespace Startvermerk

// "&Daten reorganisieren": empties the result tables Auswertung, Preisliste and Züchterzettel
// of the open database, closes it, keeps the file in "Copy.mdb", compacts "Stamm.mdb" and opens
// it again as Datenbank. A failing step is skipped without a message. The copy and the
// compaction hold SQLite's write lock on the file from before they read it until the compacted
// file is written into it in place (Datenbankdatei::Umschreiben): another program's commit is
// in both or waits. "Stamm.mdb" is replaced only by a compacted file that passed SQLite's
// integrity check, and only when this run's copy exists; otherwise it stays as it was. While
// another program has the database open or holds the lock, the command waits
// (AnderesProgramm::MitSperre); "Abbrechen" leaves it uncompacted. `Started` reads "False"
// while the file is written (Startvermerk). The compacted file no longer carries the repair's
// mark (Reparaturvermerk): "Copy.mdb" now holds the database as it was before this command.
void mnuReorg_Click();

// "Da&tenbank reparieren": closes the database, keeps "Stamm.mdb" in "Copy.mdb", rebuilds it
// from every readable row when SQLite's integrity check finds it damaged, then compacts and
// reopens it like the reorganisation, without emptying the result tables. "Copy.mdb" keeps the
// file as it was before the repair; the copy, the check and the rebuild are made under the
// write lock as the compaction is. Each failing step shows "Fehler <n> ist aufgetreten!" with
// its description and the command goes on; so does a rebuild that could not read every row. A
// file that SQLite cannot open at all is copied as it lies. While another program has the
// database open or holds the lock, the repair waits (AnderesProgramm::MitSperre); "Abbrechen"
// leaves the file as it is and only reopens it. A rebuild that lost rows carries the mark of
// what it lost (Reparaturvermerk) into "Stamm.mdb"; the clerk is then told the tables, with how
// many rows of how many are missing where that is known, and that "Copy.mdb" holds the state
// before the repair. `Started` reads "False" from before the rebuild is written until the mark
// notes the loss as told: a run killed before is followed by the start's repair, which tells
// it. A mark of an earlier repair goes with the compaction, as "Copy.mdb" is replaced.
void mnuReparieren_Click();

// The repair of the start-up, before it opens the database: mnuReparieren_Click without its
// last opening. The start-up opens the database itself and answers a file that still cannot
// be read with the restore offer, so that the failure is not reported twice. Where the file is
// the sound rebuild of a repair that left its mark (one killed before the start ended, among
// them), it keeps "Copy.mdb" and the mark, and tells a loss not told yet.
void StartReparatur();

// Empties the result tables Auswertung, Preisliste and Züchterzettel, in this order and in one
// transaction; a table that cannot be emptied is passed over.
void ErgebnistabellenLeeren(Datenbankverbindung& db);
