#pragma once

#include "Importdialekt.h"

#include <QString>

class Datenbankverbindung;
struct Dateiart;

// The import of a file of flight-data records (the layout of Uebergabedatei.h) into race
// AktFlugnummer: one engine, whose dialect says how a kind of file differs from the flight-data
// file W.
//
// A run, in this order: the file read (Importzeilen) and checked as a whole (Flugdatendatei; a
// refused file "Die Datei <name> ist keine Übergabedatei." and the like); the question when the
// numbers at characters 2-4 and 5-6 of the file name are not the association's (Yes: the fanciers
// are foreign fanciers of club 100 with the name's numbers; Cancel ends it); "Übergabedatei ist
// leer!" for an empty or missing file; the question when the race header's release differs from
// the race's on day, month, hour or minute (Yes takes the file's into `Auflaß`, Cancel ends the
// run unchanged). Then one transaction with the progress "Flugdaten werden übernommen...   ": the
// race's release, type and medal class (FlugMedaille), the night window, the blocks of fanciers
// with their clock, pigeon and stake records, the race manager of the next-race record, and the
// completion (pigeons set raised to the pigeon rows and empty entries removed, clock set 1 for
// every fancier without one). The messages of the records follow its commit in their order; then
// BenennungenPruefen for every fancier of the race, on the settings read once for all of them,
// whose questions change its rows one by one, as after a take-over. Dates without a year take the
// year nearest to the release (DatumNaheAuflass); arrivals pass the night rule
// (AnkunftNeutralisieren). A failure of the transaction rolls everything back and shows its error
// under the name 'FImport' with "Die Datenbank bleibt unverändert."; one of the limit check shows
// its error under the same name. Returns true when the file's records are committed.
bool ImportW(Datenbankverbindung& db, const QString& pfad);

// The dialects: the flight-data file W, the transfer files of remote and of club striking.
const Importdialekt& Wdialekt();
const Importdialekt& Fernabschlagdialekt();
const Importdialekt& Clubabschlagdialekt();

// The run described above in a dialect; true when the file's records are committed.
bool FlugdatenImportieren(Datenbankverbindung& db, const QString& pfad,
                          const Importdialekt& dialekt, const Importzeilenziel& ziel = {});

// What the check before the import knows of a file of flight-data records in the dialect: a
// fancier record ("1" and digits at 2-6) somewhere, and every line as the dialect's reader
// takes it, by the walk of its record loop (Satzgang): the header in the header's place (the W
// file's reader compares its release, four digits behind it; the transfer files' reader passes
// it over), the fancier records and the clock, pigeon and stake records of their blocks, and the
// W file's next-race record, each as the export writes it (Uebergabedatei.h) and its reader
// takes it, blanks after it free and after its whole record what a blank or a tab sets apart
// from it; of a line that ends a block by another fancier's key that key. A line between blocks
// that opens none (out of order, "5" or "9", a transfer file's blank or star line) and a line of
// the block's fancier of another type are free but for a "0", a record that lost its type; a
// line that the loop passes over unread is free whatever it holds. A W file that ends right
// after the fancier record that opens a block is refused: its reader reads on.
// Valid for as long as the dialect.
Dateiart Flugdatendatei(const Importdialekt& dialekt);
