#pragma once

#include "Leitungsoeffnung.h"

class Leseanzeige;
class Plovaverbindung;

// The collecting window's link to a control unit: its port opened at "19200,O,8,1" with the
// reply time-out of `PlovaTimeout` (0 gives 10 s), on `PlovaCOM` or on the club-striking unit's
// `ClubaCOM`, and the direct-mode set-up of a unit that calls.
namespace Verbindungsaufbau {

// True when the port is open; false after the message "Beim Öffnen der PLOVA-Schnittstelle ist
// Fehler <n> aufgetreten!" in the window's display (a port number of 0, "na" included, a
// time-out beyond 255, a port that does not open).
bool PlovaPort_oeffnen(Plovaverbindung& verbindung, Leseanzeige& anzeige);
// The same with the failure told through `melden`.
bool PlovaPort_oeffnen(Plovaverbindung& verbindung, const Öffnungsmeldung& melden);
bool ClubaPort_oeffnen(Plovaverbindung& verbindung, Leseanzeige& anzeige);

// Takes what waits at the open port: without the unit's call false at once, nothing sent and
// nothing shown. Otherwise the connected pictures, both buttons off and the status
// "Verbindung zum Bediengerät wird hergestellt...", the wake-up frame, the answer within 5 s
// (an answer whose key has not come by then counts as none): none gives the message, the close
// button back and false. Then the link byte, the second's pause serving events, and with the
// unit's request the confirmation frame and the wait of `PlovaTimeout` without events: true;
// without the request the message to set PC communication, true once it is closed. The
// real-time window (`echtzeit`) reads the unit at once after the confirmation frame.
bool BGKeyLesen(Plovaverbindung& verbindung, Leseanzeige& anzeige, bool echtzeit = false);

} // namespace Verbindungsaufbau
