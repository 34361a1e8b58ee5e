#pragma once

#include <functional>

class Datenbankverbindung;
struct Wertungsflug;

// The parts of the evaluation run after the prize list, one hook each. An empty hook skips its
// part: without the fancier summary no summary preview, without the sheets no question.
struct Auswertungsschritte
{
    // The fancier summary: its pages into Züchterzettel and "ZListe.txt".
    std::function<void(Datenbankverbindung& db, const Wertungsflug& flug)> Züchterliste;
    // The fancier sheets: their pages into Züchterzettel and one file per fancier.
    std::function<void(Datenbankverbindung& db, const Wertungsflug& flug)> Züchterzettel;
};

inline Auswertungsschritte Auswertungsschritt;
