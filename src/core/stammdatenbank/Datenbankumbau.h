#pragma once

#include <QString>
#include <functional>

class Datenbankverbindung;

// Brings the database up to the current schema: adds the fields
// and tables it lacks, converts Züchter.Aktiv, Züchter.Seriennummer and Auswertung.UD from
// their older types, and imports the federation's release-site file "VORTE.MDB" when one lies
// in the program folder. A current database is left unchanged. Each conversion runs in one
// transaction. A failure (for example a base table that is missing) throws Fehler and ends the
// run there; what was done before it stays done.
void DatenbankKonvertieren(Datenbankverbindung& db);

namespace Datenbankumbau {

// For tests: called inside the conversion of a field ("Aktiv", "Seriennummer", "UD") after
// each of its parts ("umbenannt", "hinzugefügt", "kopiert"); an exception thrown there ends
// the run like a failure of the database. Returns the one it replaces.
using Eingriff = std::function<void(const QString& feld, const QString& teil)>;
Eingriff EingriffSetzen(Eingriff eingriff);

} // namespace Datenbankumbau
