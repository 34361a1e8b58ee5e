#pragma once

#include "Fehler.h"

#include <QtGlobal>
#include <functional>

class Datenbankverbindung;
class Leseanzeige;

// What the reading windows' sessions share: their steps under continue-on-error, their pauses
// and the polled pass's terminal probe.

// A step under continue-on-error: a run-time error abandons it without a message.
template <typename Schritt> void Versuchen(Schritt&& schritt)
{
    try {
        schritt();
    } catch (const Fehler&) {
    }
}

// A condition under continue-on-error: a run-time error counts as not met.
template <typename Bedingung> bool Erfüllt(Bedingung&& bedingung)
{
    try {
        return bedingung();
    } catch (const Fehler&) {
        return false;
    }
}

// A pause of more than `millisekunden`, serving events, measured monotonically (a session runs
// across midnight); it ends early once `angehalten` says so.
void Lesepause(int millisekunden, const std::function<bool()>& angehalten);

// The terminal probe of a polled pass on the terminal's open port: ">5", the reply listened
// for; once `sichtbarAb` bytes have come, the busy pointer, the terminal picture and the
// fancier of the reply's header in the status. Then the normal pointer, the port closed, a
// reply read into `TaurisDaten` (`ältereVersion` and `echtzeit` as the terminal reader takes
// them), and the waiting link shown.
void Terminalprobe(Datenbankverbindung& db, Leseanzeige& anzeige, qsizetype sichtbarAb,
                   bool ältereVersion, bool echtzeit);
