#pragma once

#include <QString>

// Keeps a second running program off the program folder: two processes writing one
// "Stamm.mdb" is what must not happen. The lock is the file "Brevolux.lock" in the folder,
// held from the start-up to the shutdown; a lock left by a program that no longer runs is
// taken over.
namespace Startsperre {

inline const QString Dateiname = QStringLiteral("Brevolux.lock");

// Takes the folder's lock for this process. False when another running program (or another
// start in this process) holds it. When no lock file can be made at all (a folder without
// write access) nothing can be told and the result is true.
bool Nehmen(const QString& ordner);

// Gives the lock up; nothing happens when none is held.
void Freigeben();

} // namespace Startsperre
