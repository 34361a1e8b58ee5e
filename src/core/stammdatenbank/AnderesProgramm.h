#pragma once

#include <functional>

// Another program (a viewer, the sqlite3 tool) may have "Stamm.mdb" open at any time. A command
// that checks, repairs, compacts, saves or replaces the file as a file waits until it is closed
// there, or is cancelled, so that it destroys no change of that program: SQLite's locks on the
// file and its log's index tell it (Datenbankdatei::AnderswoGeöffnet).
namespace AnderesProgramm {

// What the program is about to do with the file.
enum class Vorhaben {
    Prüfen,       // the start's check
    Reparieren,   // "Datenbank reparieren"
    Komprimieren, // "Daten reorganisieren"
    Sichern,      // the backup's compaction and copy
    Zurückholen,  // the restore's exchange of the file
};

// Closes the program's own database (Datenbank) first: asking the system opens and closes the
// file, which would give up every lock that a connection of this process holds on it. Then,
// while another program has "Stamm.mdb" open, tells the clerk so and what the program leaves
// undone, with "Wiederholen" and "Abbrechen", and looks again after each "Wiederholen". True
// when no other program has it open (any more); false when the clerk answered "Abbrechen".
bool Abwarten(Vorhaben vorhaben);

// Abwarten, then `arbeit`, which takes SQLite's write lock on "Stamm.mdb" for what it does
// (Datenbankdatei::Umschreiben). A program between two commits holds no lock the system could
// show, and one may begin to write at any time: where `arbeit` meets another program's lock
// beyond its wait (Gesperrt), the clerk is asked as Abwarten asks, and "Wiederholen" runs it
// again. False when the clerk answered "Abbrechen"; other failures are thrown.
bool MitSperre(Vorhaben vorhaben, const std::function<void()>& arbeit);

} // namespace AnderesProgramm
