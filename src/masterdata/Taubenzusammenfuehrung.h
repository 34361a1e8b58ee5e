#pragma once

#include "Suchabfragen.h"

#include <QList>
#include <QString>

class Datenbankverbindung;

// Giving pigeons to another fancier, without a window.

// The label over the receivers: "1 Taube zusammenführen:", "3 Tauben zusammenführen:".
QString Taubenanzahltext(int anzahl);

// Every fancier who can receive pigeons, all but the foreign fanciers of club 100, ordered by
// KV, RV, VNr, ZNr: "012/34 05/678 Name" with the fancier's ID. Database errors throw.
QList<Suchzeile> Empfängerzeilen(Datenbankverbindung& db);

// The pigeons with these IDs go to the fancier `empfänger` (an ID that no pigeon has is
// skipped); both he and the fancier `bisher` who gave them get ZuordPrint set, so that their
// ring lists are printed after the next assignment. Only Tauben.ZüchterID changes: the flight
// data keep their rows. One transaction: a failure throws and changes nothing.
void TaubenZusammenführen(Datenbankverbindung& db, const QList<qint32>& tauben, qint32 empfänger,
                          qint32 bisher);
