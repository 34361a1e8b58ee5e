#pragma once

#include "Feldzugriff.h"
#include "Suchabfragen.h"

#include <QList>
#include <QString>
#include <QVariant>

class Datenbankverbindung;

// What adding a fancier or a pigeon to a race reads and writes. Database errors throw; a
// failing insert throws too (3022 for a row that is already there).
namespace Flugaufnahme {

// A fancier's line in the pick dialog, the name in column 21 either way: an own fancier as club
// ("00") and number ("000") with 15 blanks, a foreign one (club 100) as region ("000"),
// association ("00"), club ("00") and number ("000") with 10 blanks. Reads `VNr`, `KV`, `RV`,
// `FremdVerein`, `ZNr`, `Name`.
QString Züchterzeile(const Feldzugriff& züchter);
// Every fancier's line with his ID, ordered by club, foreign club and number.
QList<Suchzeile> Züchterzeilen(Datenbankverbindung& db);

bool ZüchterImFlug(Datenbankverbindung& db, int flug, qint32 züchterID);
// Only the race and the fancier, TGesetzt unwritten: the flight-data dialog writes the rest.
void ZüchterEintragen(Datenbankverbindung& db, int flug, qint32 züchterID);
// `TGesetzt` of the fancier in the race: null when never written (or when he is not in it).
QVariant GesetzteTauben(Datenbankverbindung& db, int flug, qint32 züchterID);
bool HatTauben(Datenbankverbindung& db, qint32 züchterID);
// The pick dialog's age restriction from the race type `Art`: "H" (1, autumn race, older
// birds only), "J" (2, young-bird race), "" for any other type or no race.
QString Altersbeschränkung(Datenbankverbindung& db, int flug);
// Whether the pigeon is in the race, under whatever fancier.
bool TaubeImFlug(Datenbankverbindung& db, int flug, qint32 taubenID);
void TaubeEintragen(Datenbankverbindung& db, int flug, qint32 züchterID, qint32 taubenID);

} // namespace Flugaufnahme
