#pragma once

#include <QtGlobal>

class Datenbankverbindung;

// The loft distance of every fancier to every release site, in whole metres, in
// ZüchterEntfernungen, and each site's mean distance (the sum of its distances other than 0
// divided by the number of all fanciers, whole kilometres, halves to the even number) in
// Orte.RVEntfernung. Progress through the main window's Lauf, the busy pointer meanwhile. A
// coordinate fault (its messages first the site's, then the fancier's) stops the run, and so
// does a failed distance declined by the user (accepted, the pair is stored with 0); the pairs
// stored before stay. A database failure is reported and leaves the database as it was.
void Schlagvermessung(Datenbankverbindung& db);

// The same for one site; true only when its distances and its mean were written to the end.
// A failed distance stops it with a message.
bool SchlagvermessungOrt(Datenbankverbindung& db, qint32 ortID);
