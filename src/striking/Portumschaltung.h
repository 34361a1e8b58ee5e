#pragma once

// The hand-over of the serial port between this program and the club-striking program: an
// empty request file in the hand-over folder, "open.port" (the club-striking program is to
// take the port) or "close.port" (it is to release it), which the club-striking program
// deletes once it has done so.
namespace modKlubabschlag {

// The request whose deletion has not been seen yet.
enum class Portwechsel { Keiner, Öffnen, Schließen };
Portwechsel PortWechselAktiv();
// A reading window starting a read-out in club-striking mode: nothing pending any more.
void PortWechselZurücksetzen();

// Requests the port for the club-striking program (`öffnen`) or its release, waits five
// seconds with the event loop running, and answers whether the program deleted the request
// file meanwhile. A call of the direction already pending writes nothing and only waits and
// tests; a call of the other direction deletes the pending file and writes its own. The
// request stays pending until a call sees its file gone; an answer is yes only while the
// request is still this call's (another call of the other direction during the wait takes it
// over). File errors (a missing hand-over folder) are thrown, with nothing marked pending.
bool Port_umschalten(bool öffnen);

// True when the club-striking program's marker "altes.bg" (a base device left to this
// program) lies in the hand-over folder; false also when the folder is missing.
bool AltesBG_vorhanden();

} // namespace modKlubabschlag
