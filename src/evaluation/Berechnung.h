#pragma once

#include "Preisvergabe.h"

#include <optional>

class Datenbankverbindung;
class Preislistenschreiber;
struct Wertungsflug;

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
