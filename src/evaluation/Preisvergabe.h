#pragma once

#include <functional>

class Datenbankverbindung;
class Feldzugriff;
struct Wertungsflug;

// The prize count from the quota: pigeons set x per cent / 100, a fraction rounded up, at most
// the number of clocked pigeons and at least 0.
int Preisanzahl(int gesetzt, double prozentPreise, int tauben);

// The ace points of a rank among `preise` prizes: (preise - rang + 1) / preise x 10,000,
// rounded halves to even, / 100; the first place gets 100.
double Aspunkte(int rang, int preise);

// The size of one list part for points: the prize count / the number of parts, rounded halves
// to even. Beyond a 16-bit number it throws 6.
int Teilgröße(int preise, double listenteilung);

// What the ranking settled.
struct Preisvergabe
{
    int gesetzt = 0;         // S: pigeons set in the race (sum of TGesetzt)
    int tauben = 0;          // N: clocked pigeons, the rows of Auswertung
    int preise = 0;          // P0: prizes from the quota
    int mitGleichstand = 0;  // P: prizes with the pigeons tied with the last one
    int gleichstand = 0;     // E: pigeons added by that tie
    int teilgröße = 0;       // G: ranks per list part; 0 without points
    int besucht = 0;         // rows visited by the pass (at most P + 21)
    bool angehalten = false; // the pass was stopped by the caller
};

// Each row of the ranking pass, in ranking order, after its rank, ace points and points are
// stored: `position` counts from 1, `zeile` holds every field of the Auswertung row as stored
// now (Rang 10000 for a pigeon without a prize) and its rowid as `Zeile`. Returning false
// stops the pass there: the rows after it are not ranked, what is stored so far stays.
using Preislistenzeile = std::function<bool(int position, const Feldzugriff& zeile)>;

// The third phase of the evaluation. Sets Aspunkte and Punkte of every Taubenflugdaten row of
// the race to 0, fixes the prize count, and ranks the rows of Auswertung by speed (descending)
// and, for the pigeons below the minimum speed, by moved arrival (ascending), pigeons of equal
// value sharing the rank of the first of them (1, 2, 2, 4). Every pigeon whose rank is within
// the prize count wins a prize, also all that tie with the last prize: its Rang, ace points
// and (when the association divides the list into parts) points go into its Auswertung row
// and into the flight-data row of the fancier who set it. The pass visits the first P + 21
// rows and hands each to `zeile`. Progress through the main window's Lauf. One transaction:
// a failure (also one thrown by `zeile`) leaves the database as it was and throws; more than
// 32,767 pigeons set throw 6.
Preisvergabe PreiseVergeben(Datenbankverbindung& db, const Wertungsflug& flug,
                            const Preislistenzeile& zeile = {});
