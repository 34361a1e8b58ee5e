#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QUrl;

// Starting an outside program (the remote-support tool, a device's download tool, the
// club-striking program) the way the old platform's shell "Open" did: an executable file runs as
// a process of its own, anything else is handed to the desktop, which opens it with the program
// set up for its kind.
namespace Außenprogramm {

// Starts the file at `pfad` and returns at once, without waiting for it and without looking at
// how it ends. An executable file is started detached with `argumente`, each one argument as it
// is (no shell: blanks, quotes and "$" reach the program unchanged); the process keeps the
// program's environment and working folder. Any other file is opened through the desktop
// (arguments are not passed there). The path is never looked up on the search path: a relative
// path is taken from the working folder. False when the path names no file, the process could
// not be started (not a program this system runs) or the desktop refused the file; callers test
// for the file first, to tell the user which of the two went wrong.
bool Starten(const QString& pfad, const QStringList& argumente = {});

// Hands a file or folder to the desktop (the opener below) without testing that it exists: a
// folder opens in the desktop's file manager. True when the desktop took it.
bool DesktopÖffnen(const QString& pfad);

// How a file that is not executable is opened: true when the desktop took it.
using Öffner = std::function<bool(const QUrl& datei)>;

// Installs the opener (tests record the files instead of opening them) and returns the one it
// replaces; an empty function returns to the desktop's (QDesktopServices::openUrl).
Öffner ÖffnerSetzen(Öffner öffner);

} // namespace Außenprogramm
