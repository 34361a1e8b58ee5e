#pragma once

#include <QString>

// Keeps a second running program off the program folder: two processes writing one
// "Stamm.mdb" is what must not happen. The lock is the file "Brevolux.lock" in the folder,
// held from the start-up to the shutdown; a lock left by a program that no longer runs is
// taken over.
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
};

// Takes the folder's lock for this process.
Ergebnis Nehmen(const QString& ordner);

// Gives the lock up; nothing happens when none is held.
void Freigeben();

} // namespace Startsperre
