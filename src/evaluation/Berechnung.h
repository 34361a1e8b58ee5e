#pragma once

#include "Preisvergabe.h"
#include "Wertungsflug.h"

#include <functional>
#include <optional>

class Datenbankverbindung;
class Preislistenschreiber;

// The calculation of an evaluation run, after the loft distances are measured: the clock
// correction (UhrenBereinigen), the evaluation table with the speeds
// (AuswertungstabelleBerechnen) and the ranking with prizes and points (PreiseVergeben), each
// phase in a transaction of its own; the ranking writes the prize list `preisliste` when there
// is one, in the same transaction, and its file takes its place after the commit. What the
// ranking settled when all three ran to the end.
// Nothing ends the run: without a clocked pigeon (after the fill's message), when the prize
// list stopped the pass (its pages so far and its file are kept), or after a failure, which
// shows the run's error message "Fehler n ist in der Prozedur 'mnuBerechnen' aufgetreten!"
// with the description; the phases done before a failure stay stored, the failing one is
// undone and the prize list's file stays as it was. Every other end ends the progress display
// and sets the normal pointer.
std::optional<Preisvergabe> FlugBerechnen(Datenbankverbindung& db, const Wertungsflug& flug,
                                          Preislistenschreiber* preisliste = nullptr);

struct Flugauswertung
{
    Wertungsflug flug;
    Preisvergabe vergabe;
};

// The evaluation of race `flugnummer` up to its written prize list "Preislst.txt" in the program
// folder, as the evaluation command runs it before its previews and the real-time reading window
// after each device: the checks (BerechnungPrüfen; a hindrance shows its message, a race without
// flight data in silence while `EZLesenAktiv` is set), the loft distances through
// `schlagvermessungOrt` (false ends the run), FlugBerechnen with the busy pointer, then the main
// window's tag "RL" and the busy pointer left on. The race and its prizes when it ran to the end.
std::optional<Flugauswertung>
FlugAuswerten(Datenbankverbindung& db, int flugnummer,
              const std::function<bool(qint32 ortID)>& schlagvermessungOrt);
