#pragma once

#include "Preisvergabe.h"

#include <optional>

class Datenbankverbindung;
struct Wertungsflug;

// The calculation of an evaluation run, after the loft distances are measured: the clock
// correction (UhrenBereinigen), the evaluation table with the speeds
// (AuswertungstabelleBerechnen) and the ranking with prizes and points (PreiseVergeben, which
// hands every row of its pass to `zeile`), each phase in a transaction of its own. What the
// ranking settled when all three ran to the end.
// Nothing ends the run: without a clocked pigeon (after the fill's message), when `zeile`
// stopped the pass, or after a failure, which shows the run's error message "Fehler n ist in
// der Prozedur 'mnuBerechnen' aufgetreten!" with the description; the phases done before a
// failure stay stored, the failing one is undone. Every other end ends the progress display
// and sets the normal pointer.
std::optional<Preisvergabe> FlugBerechnen(Datenbankverbindung& db, const Wertungsflug& flug,
                                          const Preislistenzeile& zeile = {});
