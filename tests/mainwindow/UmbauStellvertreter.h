#pragma once

#include <QStringList>
#include <functional>

// Test-only definitions of the schema upgrade and the repair commands until their own branch
// is merged: each call is recorded and then runs the test's action, if any.
namespace UmbauStellvertreter {

// Names of the calls in order ("DatenbankKonvertieren", "mnuReparieren_Click", ...); tests
// append their own hooks' calls to the same list to see the order.
QStringList& Aufrufe();

// Runs inside DatenbankKonvertieren (tests throw from it).
extern std::function<void()> BeimKonvertieren;
// Runs inside mnuReparieren_Click.
extern std::function<void()> BeimReparieren;

// Empties the record and removes the actions.
void Zuruecksetzen();

} // namespace UmbauStellvertreter
