#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <optional>

class Datenbankverbindung;
class Feldzugriff;
class Plovaverbindung;

// The pigeon-to-ring assignment table of one fancier written into his control unit (0xFC):
// the block built from his pigeons, the unit's version and owner checked, the block sent with
// progress, and the ring list printed once when the fancier asked for it.

// The most pigeons a unit takes.
inline constexpr int MaxZuordnungen = 1000;

// One entry of a pigeon row (`Land`, `Verband`, `Jahrgang`, `LfdNr`, `Geschlecht`, `ERing`)
// without its end mark: the ring text (`Land` trimmed; a federation ring `Verband` 4,
// `Jahrgang` 2 and `LfdNr` 4 digits; `Verband` 0 and a one-letter `Land` `Jahrgang` 2 and
// `LfdNr` 8; otherwise `Jahrgang` 2 and `LfdNr` 7; zero-padded, longer numbers whole), the sex
// (one blank when it holds nothing, so that every entry keeps its width) and the first eight
// characters of `ERing` ("FFFFFFFF" for none and for a ring beginning "40"). Nothing for a
// two-letter `Land` with `Verband` 0 and a `LfdNr` of more than seven digits.
std::optional<QByteArray> Zuordnungseintrag(const Feldzugriff& taube);

// The block of the entries in order, each ending with TAB but the last, which ends with EOT;
// EOT alone for none.
QByteArray Zuordnungsblock(const QList<QByteArray>& einträge);

// The table write's third step: checks the unit's version (a unit of version 5 against `BG`,
// a clock against `ZV`, a refusal as out of date) and its owner against the 11-digit
// `züchternummer`, then sends `block` with 0xFC, the progress panel counting the
// acknowledgements of its characters. Opens the port unless in direct mode and
// closes it on every way out; each outcome has its message, success ("Zuordnungen wurden
// gesendet.") only outside the combined write (ZTSchreibenMarke empty). A run-time error
// shows "Fehler <n> ist aufgetreten!" and its description.
void ZuordnungenSenden(const QByteArray& züchternummer, const QByteArray& block,
                       Plovaverbindung& verbindung);

// The table of the fancier with this `Züchter`.`ID` into his control unit: recognises a unit
// (false when none answered: the caller tries nothing more and says so), then, true from there
// on, reads his pigeons (only this year's young birds with `nurJungtauben`) ordered by `Land`
// and `LfdNr`, refuses more than 1000, asks before an empty table is written, builds the block
// and sends it with ZuordnungenSenden. Unless `kestrum`, the fancier's ring list of all his
// pigeons is printed afterwards when his `ZuordPrint` is set, which is then reset. The port is
// closed on every way out. A run-time error shows "Fehler <n> ist aufgetreten!" and its
// description.
bool Zuordnungstabelle_schreiben(Datenbankverbindung& db, qint32 züchterID, bool nurJungtauben,
                                 bool kestrum, Plovaverbindung& verbindung);
