#pragma once

#include <QString>

// What failed, with the system's text for errno.
QString Systemfehler(const char* was);

// A mount namespace of the calling thread, private to it: mounts made there stay there, and the
// processes the thread starts see them too. As root it needs nothing more; otherwise, with
// `alsBenutzer`, it takes a user namespace first in which the process is root, which works only
// while the process has a single thread. Empty on success; else why not.
QString EigenerMountNamensraum(bool alsBenutzer);

// Gives the test process a serial lock folder of its own: QSerialPort always locks in the
// system's folder (SerielleSchnittstelle::Sperrordner), so that folder is bound, in a mount
// namespace of the process, to a fresh folder under the temporary folder. Tests side by side,
// the programs they start and every other program then never see each other's "LCK.." files.
// Needs root and must run before the process starts a thread; without root the tests share the
// system's folder. Returns the folder to remove at the end (empty when none was made).
QString EigenerSperrordner();
