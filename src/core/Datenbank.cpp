#include "Datenbank.h"

std::unique_ptr<Datenbankverbindung> Datenbank;
