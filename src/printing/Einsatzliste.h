#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class Datenbankverbindung;
class Iniabschnitt;

// The basketing list of one fancier as raw printer text: one line per pigeon with its ring,
// the stake amounts of money games 1 and 2 on the right, a seven-line header on every page and
// a form feed after it. Lines end with CR LF. The names of the header's first line and the
// whole second line are in the OEM code page (CP850), everything else in the ANSI code page
// (CP1252); a character without a place there is "?".
namespace Einsatzliste {

// What the page header prints: the association's numbers and name, the fancier's club and
// number, name and loft coordinates (DDMMSSss).
struct Kopfdaten
{
    QVariant kvNr, rvNr, verbandsname;
    QVariant vnr, znr, name, länge, breite;
};

// The ring of one pigeon as stored in `Tauben`.
struct Ring
{
    QVariant land, jahrgang, verband, lfdNr, geschlecht;
};

struct Daten
{
    Kopfdaten kopf;
    QList<Ring> tauben;
};

// The fancier's pigeons (all, or only this year's young birds) ordered by `Land`, `LfdNr`,
// and, when he has any, the association record and his own. Without pigeons the header is
// left empty; with pigeons a missing association or fancier record throws Fehler 3021.
Daten Lesen(Datenbankverbindung& db, qint32 züchterID, bool nurJungtauben);

// The ring field: exactly 33 characters, blanks on the right. Layout A ("NL 05  1234567m")
// when `Verband` is 0; layout B ("06013 21   123w") when `Land` is "D" without its blanks;
// layout C ("A0140 21   123 ") for any other pigeon. A value longer than its place moves
// the rest to the right; only the end of the 33 characters cuts. No sex letter is a blank.
QString Ringfeld(const Ring& ring);

// One write of the list: a line with its CR LF, or a form feed. The page counts as begun once
// the step that marks it has run.
struct Schritt
{
    QByteArray bytes;
    bool seiteBegonnen = false;
};

// The writes of one copy: up to 60 pigeon lines a page under the header with its page number,
// the amounts of `Geldspiel1` (`spiel1`) on lines 2 to 18 and of `Geldspiel2` (`spiel2`) on
// lines 23 to 39, the basket and list fee of `Geldspiel1` on lines 44 and 45, the last page
// completed with its amount lines up to line 45; each amount exactly as stored, a missing key
// printing nothing. Every copy is the same.
QList<Schritt> Exemplar(const Daten& daten, const Iniabschnitt& spiel1, const Iniabschnitt& spiel2);

} // namespace Einsatzliste
