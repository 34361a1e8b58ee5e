/*
 * Holds the shared database connection; reopening releases the old one first, so a failed open
 * leaves Datenbank null.
 */
#include "Datenbank.h"

#include "Programmordner.h"

std::unique_ptr<Datenbankverbindung> Datenbank;

void StammdatenbankOeffnen()
{
    Datenbank.reset();
    Datenbank = std::make_unique<Datenbankverbindung>(Programmordner::Datenbankdatei());
}
