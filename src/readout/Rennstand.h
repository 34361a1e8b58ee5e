#pragma once

#include <QSet>

class Datenbankverbindung;

// How far the current race has been read, as the real-time reading window counts it: the
// race's own flight data, since every device is taken over into the race at once.
namespace Rennstand {

struct Zähler
{
    qint64 züchter = 0;     // distinct fanciers with pigeon flight data in the race
    qint64 gesetzt = 0;     // the race's pigeon flight data rows
    qint64 konstatiert = 0; // those with an arrival
};
Zähler Zählen(Datenbankverbindung& db, qint32 flugnummer);

// The fanciers to mark "Ja": staged terminal data, or fancier flight data in the race.
QSet<qint32> Gelesen(Datenbankverbindung& db, qint32 flugnummer);

} // namespace Rennstand
