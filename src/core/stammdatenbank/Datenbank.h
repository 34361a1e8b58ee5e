#pragma once

#include "Datenbankverbindung.h"

#include <memory>

// The open "Stamm.mdb" of the program folder, shared by every subsystem; null while no
// database is open (before the start-up opens it, and while backup, restore, compacting or
// repair have it closed).
extern std::unique_ptr<Datenbankverbindung> Datenbank;

// The open Datenbank for a window handler; throws Fehler 91 while none is open.
Datenbankverbindung& OffeneDatenbank();

// Closes the open database, if any, and opens the program folder's "Stamm.mdb" as Datenbank;
// throws Fehler (3024 missing, 3049 no database) and leaves none open then. Its commits go
// through the write-ahead log (Datenbankverbindung::VorausprotokollFühren).
void StammdatenbankÖffnen();

// StammdatenbankÖffnen with SQLite's integrity check of the file first, before the program reads
// anything from it or writes to it: a damaged file throws 3049 naming the damage
// (Datenbankdatei::GeprüftÖffnen) and stays as it was, and none is open then.
void StammdatenbankGeprüftÖffnen();

// Closes the open database, if any, as the program's end does (Datenbankverbindung::Schließen):
// Datenbank is null afterwards, and a file found damaged or whose log could not go into it
// throws Fehler naming the file.
void StammdatenbankSchließen();
