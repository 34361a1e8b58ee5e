#pragma once

#include "Feldzugriff.h"

#include <QString>

class Datenbankverbindung;

// The printable number of the fancier with this `Züchter`.`ID` in the database:
// "05 012" (club, fancier), for the pseudo club 100 of foreign fanciers "012 345 07 008"
// (regional association, association, real club, fancier); with the flag a blank and the
// name follow. An unknown ID, or any failure, gives the empty text.
QString ZuechterNummerText(Datenbankverbindung& datenbank, qint64 id, bool mitName);

// The same of a fancier row already read (fields `VNr`, `ZNr`, `KV`, `RV`, `FremdVerein`,
// `Name`); a Null number gives its empty text.
QString ZuechterNummerText(const Feldzugriff& züchter, bool mitName);
