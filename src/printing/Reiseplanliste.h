#pragma once

#include "Listenrahmen.h"

class Datenbankverbindung;
class Feldzugriff;

// The printed race schedule ("REISEPLAN") in the list frame, unpaged: the header once, then a
// race a line; a full sheet goes on on the next one without a new header.

// The header's constants: title, R = 57, 3 empty lines above the title and 1 after the NAME
// line, the caption, the rule of 69.
Kopfform Reiseplankopf();

// A race's line (fields `Nummer`, `Name` of its site, `Auflaß`, `Art`), indent included: the
// number as "@@@\. ", the site's name left-aligned in 20 (an empty one as blanks, a longer one
// whole, moving the columns behind it), "   dd.mm.yyyy    hh:nn   " of the release (blanks
// when it has none), the race type's text (empty outside 0 to 2).
QString Reiseplanzeile(const Feldzugriff& flug);

// "Reise&plan drucken": the races that have a release site, by number, on the program's
// printer. None: "Reiseplan ist leer." before the printer check. Failures are reported (list
// frame) and never passed on.
void ReiseplanDrucken(Datenbankverbindung& db);
