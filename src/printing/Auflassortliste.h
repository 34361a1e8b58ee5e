#pragma once

#include "Listenrahmen.h"

class Datenbankverbindung;
class Feldzugriff;

// The printed list of all release sites ("AUFLASSORTE") in the list frame, unpaged: the header
// once, then a site a line; a full sheet goes on on the next one without a new header.

// The header's constants: title, R = 64, 3 empty lines above the title and 1 after the NAME
// line, the caption, the rule of 76.
Kopfform Auflaßortkopf();

// A site's line (fields `Name`, `Platz`, `Länge`, `Breite`, `RVEntfernung`), indent included:
// name and place left-aligned in 20 (empty ones as blanks, longer ones whole, moving the
// columns behind them), a blank each; the longitude rounded to tenths of a second and
// right-aligned in 14 (a western one with its minus before the degrees); the latitude after a
// blank; for a measured site (`RVEntfernung` not 0 or empty) "n km" right-aligned in 8, else
// the line ends after the latitude.
QString Auflaßortzeile(const Feldzugriff& ort);

// "&Auflaßortliste drucken": every site in the order of its key, on the program's printer. No
// site: "Keine Auflaßorte gefunden!" before the printer check. Failures are reported (list
// frame) and never passed on.
void AuflaßorteDrucken(Datenbankverbindung& db);
