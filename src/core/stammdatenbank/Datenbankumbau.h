#pragma once

class Datenbankverbindung;

// Brings the database up to the current schema: adds the fields
// and tables it lacks, converts Züchter.Aktiv, Züchter.Seriennummer and Auswertung.UD from
// their older types, and imports the federation's release-site file "VORTE.MDB" when one lies
// in the program folder (a failing import is passed over without a message). A current
// database is left unchanged. Each conversion runs in one transaction. A failure (for example
// a base table that is missing) throws Fehler and ends the run there; what was done before it
// stays done.
void DatenbankKonvertieren(Datenbankverbindung& db);
