#pragma once

#include <QString>

// Keeps a second running program off the program folder: two processes writing one
// "Stamm.mdb" is what must not happen. The lock is one the system holds on "Brevolux.lock" in
// the folder for this process (flock on a descriptor kept open from the start-up to the
// shutdown) and gives back when the process ends, however it ends: only a running program holds
// it. What the file holds, or that it is left by a program that no longer runs (empty after a
// power cut, from another computer, a folder of that name), counts for nothing.
namespace Startsperre {

inline const QString Dateiname = QStringLiteral("Brevolux.lock");

enum class Ergebnis {
    Genommen,
    // Another running program (or another start in this process) holds it.
    Besetzt,
    // No lock file can be made there (no write access, no such folder): the program cannot
    // protect the folder, and every save would fail as well.
    NichtMöglich,
    // The disk holding the folder has no room left for the lock file.
    KeinPlatz,
    // The lock file is there, but this user may not open it.
    KeinZugriff,
    // The name leads to the database or a file beside it (Stammdateien::Geschützt): a
    // descriptor opened and closed on it would give up SQLite's locks there. Nothing is opened.
    Datenbankname,
    // The name leads to another file of the program's own (its settings, "Copy.mdb"): the lock
    // would be taken on it and the file removed at the end. Nothing is opened.
    Programmdatei,
    // Neither a file nor a folder lies under the name (a link that leads nowhere, a device, a
    // pipe): nothing is opened.
    KeineDatei,
    // The lock file opens, but its file system takes no lock on it.
    KeineSperre,
};

// Takes the folder's lock for this process. A lock file that this process makes holds its
// number, for a person who looks; no start reads it. Only the holder of the lock removes the
// file: a start that is refused removes nothing, also not a file it made itself, which another
// start may have opened and locked before it (test point "Startsperre geöffnet", with the
// path, between the opening and the lock).
Ergebnis Nehmen(const QString& ordner);

// The path of the lock file in the folder.
QString Pfad(const QString& ordner);

// Gives the lock up, and removes the lock file where it is a plain file of that name; nothing
// happens when none is held.
void Freigeben();

} // namespace Startsperre
