#pragma once

#include "Feldzugriff.h"

#include <QList>
#include <QString>
#include <optional>

class Datenbankverbindung;

// One line of the pick dialog's list and the key of the record it stands for.
struct Suchzeile
{
    QString text;
    qint32 id = 0;

    bool operator==(const Suchzeile&) const = default;
};

// What the pick dialog reads and hands back, without a window.
namespace Suchabfragen {

// A pigeon's line, 30 characters before the electronic ring: country (3, left), association
// (5, right; three blanks when it is 0, the year column then 7 wide instead of 5), year ("00",
// right), running number (10, right), sex (4, right), three blanks, then `ERing` as stored
// (nothing when it is empty). Reads `Land`, `Verband`, `Jahrgang`, `LfdNr`, `Geschlecht`,
// `ERing`.
QString Taubenzeile(const Feldzugriff& taube);

// The typed search text as a number: only a run of the digits 0 to 9 that fits in 64 bits;
// nothing for any other text (one that was pasted), which finds no pigeon.
std::optional<qint64> Suchzahl(const QString& text);

// The fancier's pigeons, ordered by `Land` and `LfdNr`, with the age restriction of the list
// tag: "" all, "J" only this year's young birds, any other text only older birds. With a
// running number only the pigeons that carry it. Database errors throw.
QList<Suchzeile> Tauben(Datenbankverbindung& db, qint32 züchterID, const QString& listeTag,
                        std::optional<qint64> lfdNr = std::nullopt);

// The fancier's pigeons whose running number ends in `endziffern`: its last four decimal digits,
// read as a number, equal it (123 finds 123, 10123 and 1230123). With `nurJungtauben` only this
// year's young birds. Ordered by `Land` and `LfdNr`; database errors throw.
QList<Suchzeile> TaubenMitEndziffern(Datenbankverbindung& db, qint32 züchterID, qint64 endziffern,
                                     bool nurJungtauben);

// The fancier text handed back for a fancier's line: its first ten characters (the number's
// digits) grouped as "@@@ @@ @@ @@@" from the right and trimmed, then everything after the
// 15th character. "05021" + 15 blanks + "Name" gives "05 021     Name".
QString Züchtertext(const QString& zeile);

} // namespace Suchabfragen
