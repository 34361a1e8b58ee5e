#pragma once

#include <QString>

class Datenbankverbindung;
struct Wertungsflug;

// The fancier sheets of the race just ranked: one Züchterzettel row per fancier and one file
// per fancier in the folder `ordner` (created when missing). Throws on any failure.
//
// A sheet is made for every fancier of the race with a loft distance to its site, ordered by
// club, foreign club and number. The older sheets (every row whose Kopf1 is not
// "Züchterliste", ace-point pages included) are deleted and the new rows inserted in one
// transaction, and the files (CP1252) take the places of those of the same names once the rows
// are committed: a failure leaves the stored rows and the files as they were. No fancier in the
// race throws 3021 before anything changes. The fees come from the program ini ([Korbgeld]
// Korb and Liste, decimal comma; absent or empty: no line, a text that is no number throws
// 13). An empty TGesetzt counts as 0.
void ZüchterzettelSchreiben(Datenbankverbindung& db, const Wertungsflug& flug,
                            const QString& ordner);
