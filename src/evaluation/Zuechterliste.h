#pragma once

#include "Preisvergabe.h"

#include <QString>

class Datenbankverbindung;
struct Wertungsflug;

// The fancier summary of the race just ranked: its pages into Züchterzettel (Kopf1
// "Züchterliste") and the text file `datei`. Throws on any failure (the run's error trap shows it).
//
// Lists every fancier of the race once, ordered by club, home club and fancier number: those
// with prizes (from Auswertung, Rang other than 10000) with their count, best and worst rank,
// the others with 0 prizes. Pages of 50 fanciers with a header; the race totals (from `vergabe`:
// pigeons set and prizes with the tie) after the last one, on a page without header when the
// count is a multiple of 50. A fancier of club 100 widens every line from 85 to 92 characters.
// The derby counts take the pigeons of this and last year (Zeitdienst). The old summary pages
// go and the new ones come in one transaction, and the text file (CP1252, a form feed after
// each full page) takes the place of the old one once they are committed: a failure leaves the
// old pages and the old file. A count beyond a 16-bit number throws 6. Progress through Lauf,
// the busy pointer while it runs.
void ZüchterlisteSchreiben(Datenbankverbindung& db, const Wertungsflug& flug,
                           const Preisvergabe& vergabe, const QString& datei);
