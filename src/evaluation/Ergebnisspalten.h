#pragma once

#include "Dateioperationen.h"
#include "Feldzugriff.h"

#include <QString>
#include <QVariant>

// The pieces that the result texts of an evaluation (prize list, fancier summary, fancier
// sheets) share: German number forms fixed, whatever the locale, and the text files.

inline const QString Zeilenende = QStringLiteral("\r\n");


// Ace points and points: "0.00" right-aligned in 6 and a blank; 0 gives seven blanks.
QString Punktspalte(const QVariant& wert);

// The quota `teil` of `ganzes` as a percentage with two decimals (halves away from zero) and
// "%": 1 of 3 "33,33%", 1 of 32 "3,13%". Without a part or a whole "0,00%", never a division
// by zero.
QString Prozenttext(qint64 teil, qint64 ganzes);

// A row whose sex Null reads as the empty text of a cock, so that the ring number never drops
// out of a result line.
class OhneNullGeschlecht : public Feldzugriff
{
public:
    explicit OhneNullGeschlecht(const Feldzugriff& zeile) : m_zeile(zeile) {}
    QVariant Wert(const QString& feld) const override;

private:
    const Feldzugriff& m_zeile;
};

// The club a result line shows: VNr, for a fancier of club 100 his real club (FremdVerein).
qint64 Vereinsnummer(const Feldzugriff& zeile);

// A result text file in the ANSI code page. It takes the place of the old one only through
// Einsetzen, which the run calls once the pages it belongs to are committed: until then, and
// after any failure, the old file stays. Every write, the flush and the close are checked (a
// full disk throws 61, any other failure its own number).
class Ergebnisdatei : public Ersatzdatei
{
public:
    using Ersatzdatei::Ersatzdatei;
    void Schreiben(const QString& text);
};

// The columns "Diff", "m/min", "Aspkt." and, with points, "Punkte" of a pigeon's result line
// from its Auswertung row, each ending in a blank: the clock difference (Zahltext) right-aligned
// in 4; the speed with three decimals right-aligned in 8, or for a pigeon below the minimum
// speed (speed 0) the time of day of its moved arrival; then Punktspalte of the ace points and
// of the points.
QString Wertungsspalten(const Feldzugriff& zeile, bool mitPunkten);
