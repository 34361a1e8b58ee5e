#pragma once

#include <QString>

class Feldzugriff;

// A fancier's line in the reading windows' list of fanciers (a `Züchter` row): his number as
// ZuechterNummerText writes it ("VV NNN"; "KKK RR FF NNN" for club 100), after one blank for
// club 100 and after `einzug` blanks for any other club; a blank, the name in 25 characters
// (cut or filled with blanks) and the read marker "--".
QString Züchterzeile(const Feldzugriff& züchter, qsizetype einzug);
