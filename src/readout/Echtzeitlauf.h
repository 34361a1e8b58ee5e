#pragma once

#include "Echtzeitrangliste.h"
#include "Rennstand.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class Datenbankverbindung;
class Uebernahmefenster;

// The steps of the real-time reading session without its window: each device's read-out taken
// over into the current race, and the live update that follows (counters, the evaluation in
// its real-time form, the ranking). The window shows what they return.
namespace Echtzeitlauf {

// What the live update shows: the race's counters, the fanciers to mark "Ja" and both lists.
struct Livestand
{
    Rennstand::Zähler zähler;
    QSet<qint32> gelesen;
    Echtzeitrangliste::Listen listen;
};

// The live update of race `flugnummer`: counters, then the evaluation (FlugAuswerten, with
// `EZLesenAktiv` set by the window: a race without flight data is evaluated in silence) with
// the busy pointer it leaves on reset, then the ranking from the evaluation just written. A
// failure throws, after the steps before it.
Livestand Aktualisieren(Datenbankverbindung& db, qint32 flugnummer,
                        const std::function<bool(qint32 ortID)>& schlagvermessungOrt);

// The take-over of the staged control-unit read-outs (`PlovaDaten`) into the current race: only
// those of `züchter` (the fancier of the unit just read), or every pending fancier without one
// (the continuation at the start). False, without a take-over, when nothing of them is staged.
bool BediengerätÜbernehmen(Datenbankverbindung& db, Uebernahmefenster& fenster,
                           std::optional<qint32> züchter);
// The same for staged terminal read-outs (`TaurisDaten`).
bool TerminalÜbernehmen(Datenbankverbindung& db, Uebernahmefenster& fenster,
                        std::optional<qint32> züchter);

// The status text while a terminal answers: "Flugdaten vom Züchter kkk rr vv zzz werden
// gelesen..." with the fancier from the reply's header, as the terminal reader reads it (bytes
// missing from a short reply read as 0).
QString Terminalstatus(const QByteArray& antwort);

} // namespace Echtzeitlauf
