#pragma once

// Brings the schema of the open Datenbank up to date: adds the fields and tables that an older
// "Stamm.mdb" lacks. Throws Fehler.
void DatenbankKonvertieren();
