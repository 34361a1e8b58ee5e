#pragma once

#include <QString>
#include <optional>

class Inifile;

// The rules of the money-game parameters dialog, free of widgets.
namespace Geldspielparameter {

// The working copy "geld.ini" in the program folder, through which the dialog edits the
// program ini's `Geldspiel` sections while it is open.
QString Arbeitskopie();

// An amount box's text on leaving it: its value (decimal comma) rounded to two decimals and
// written with exactly two ("1,5" gives "1,50", ",5" gives "0,50"). Nothing for an empty text
// and for a text that is no number or too large (a lone comma): the box keeps its text.
std::optional<QString> Betrag(const QString& text);

// The series check: false when the series sizes are to be enforced and either size (the
// leading number of its box's text, an empty box 0) is 0.
bool SerienVollständig(bool serienCheck, const QString& taubenA, const QString& taubenB);

// Copies the 27 keys of the sections `Geldspiel1` to `Geldspiel5` from the working copy into the
// program ini, game by game in the write order, each key singly (a key missing in the copy as an
// empty value), so that the program ini's other sections and keys stay as they are.
void Zurückschreiben(const Inifile& kopie, Inifile& programm);

} // namespace Geldspielparameter
