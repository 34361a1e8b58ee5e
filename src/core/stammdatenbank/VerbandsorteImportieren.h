#pragma once

#include <QString>
#include <functional>

// The federation import: refills `Verbandsorte` from the federation's release-site file at
// `pfad` and moves the file into the folder Orte. Calls the import that is set; until the
// federation import is built none is, and the call does nothing.
void VerbandsorteImportieren(const QString& pfad);

using Verbandsortimport = std::function<void(const QString& pfad)>;

// Sets the import that VerbandsorteImportieren runs (the federation import plugs itself in
// here, tests record the call); returns the one it replaces.
Verbandsortimport VerbandsortimportSetzen(Verbandsortimport import);
