#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

class Datenbankverbindung;

// What the staging tables hold, as the reading windows count, show and reset it.
namespace Lesestand {

// The counters of the collecting window: fanciers (each distinct fancier of `PlovaDaten` once,
// each `TaurisDaten` row once), pigeons set ("*", "!", "#" and the terminals' `Gesetzt`) and
// pigeons clocked ("!", "#" and `Konstatiert`). Without `raute` (the two-line reader) "#"
// counts neither way.
struct Zähler
{
    qint64 züchter = 0;
    qint64 gesetzt = 0;
    qint64 konstatiert = 0;
};
Zähler Zählen(Datenbankverbindung& db, bool raute = true);

// The rows staged of either kind (`PlovaDaten` and `TaurisDaten`): a pending read-out when not 0.
qint64 Anhängig(Datenbankverbindung& db);

// The fanciers with staged data of either kind.
QSet<qint32> ZüchterMitDaten(Datenbankverbindung& db);

// "Letztes Auslesen" of section "Kommunikation": written after every device as
// "dd.mm.yyyy hh:nn:ss" (fixed digits, never the system's locale), emptied on a reset.
QString LetztesAuslesen();
void LetztesAuslesenSchreiben(const QDateTime& zeitpunkt);

// The question about staged data left from an earlier read-out (Yes, No and Cancel, No the
// default); its answer.
int AnhängigFragen();

// Starts a new flight: deletes every row of `PlovaDaten`, `TaurisDaten` and `TmpUhr` in one
// transaction (a failure throws and deletes nothing), then drops the uncommitted read-out log
// and empties "Letztes Auslesen". `BGTransponder` stays.
void Zurücksetzen(Datenbankverbindung& db);

} // namespace Lesestand
