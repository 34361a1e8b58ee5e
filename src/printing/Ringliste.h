#pragma once

#include "Zweispaltenliste.h"

#include <QList>
#include <QString>
#include <QStringList>

class Datenbankverbindung;
class Feldzugriff;
struct Verbandsangaben;

// The ring list of one fancier: his pigeons with running number, ring number, sex and the
// beginning of the electronic ring, two columns to a page, under a header with his numbers and
// the serial numbers of his base devices; every page ends with the signature lines of the
// assignment commission and the fancier.
namespace Ringliste {

// The list's layout: every line after 4 blanks, the right column 5 blanks after the left
// entry, line 6 cut to 48 characters before "... Seite n von m".
extern const Zweispaltenliste::Form Form;
// The places of the electronic ring shown.
inline constexpr int ERingBreite = 8;
// The further serial numbers take exactly this many characters.
inline constexpr int WeitereSeriennummernBreite = 40;

// The `Nummer` of each of the fancier's `BGSN` rows in stored order, each followed by ",",
// filled with blanks and cut to exactly 40 characters; "" without a row.
QString WeitereSeriennummern(Datenbankverbindung& db, qint32 züchterID);

// The row of one pigeon (running number from 1): running number, ring number and a blank, the
// sex, three blanks and the first 8 places of the electronic ring; 32 characters.
QString Zeile(const Feldzugriff& taube, int nummer);

// What every page of the fancier's list shows besides the rows: the header of `verband`
// and `züchter` at `jetzt`, line 6 with "," and the further serial numbers when they are not
// blank, the signature lines of the assignment commission and the fancier at the foot.
Zweispaltenliste::Kopf Kopf(const Verbandsangaben& verband, const Feldzugriff& züchter,
                            const QString& weitereSeriennummern, const QDateTime& jetzt);

// Prints the ring list of the fancier with this `Züchter`.`ID` for the selection, with the
// young birds of the year of Zeitdienst's today: "Keine Tauben gefunden!" when the selection
// is empty, before the printer is touched; then the printer check, the paper check (its No
// ends it), progress, copies reset to 1, the font set-up and the pages. Asks nothing else and
// passes no failure on: a failing step shows the error report and the list goes on; a printer
// failure ends the list after one message (Druckauftrag).
void Drucken(Datenbankverbindung& db, qint32 züchterID, Zweispaltenliste::Taubenauswahl auswahl);

} // namespace Ringliste
