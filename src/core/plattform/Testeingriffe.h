#pragma once

#include <QString>
#include <functional>

// Named points where a test steps into the program to make a step fail that no test can
// break from outside (a file that the program itself builds and at once puts in place). The
// program calls Eingriff at each point; without a handler, as always outside tests, that does
// nothing. A handler that throws fails the step like a failing disk.
//
// Points: "Datenbankpflege komprimiert" and "Datenbankpflege aufgebaut", with the path of the
// new database file before it is checked and takes the place of "Stamm.mdb"; "Datensicherung
// Volumen", with the path of a backup volume before it is created; "Datensicherung ersetzt",
// with the path of "Stamm.mdb" after the restore put it aside as "AltStamm.mdb" and before the
// restored file takes its place; "Verbandsorte löschen", with the path of the federation's
// file before the import deletes it.
namespace Testeingriffe {

using Handler = std::function<void(const QString& stelle, const QString& detail)>;

// Installs the handler for every point (tests only); returns the one it replaces.
Handler Setzen(Handler handler);

} // namespace Testeingriffe

// The point `stelle`, with a detail for the handler (a path, a step); may throw the handler's
// exception.
void Eingriff(const QString& stelle, const QString& detail);
