#pragma once

#include <QString>

class Datenbankverbindung;
struct Dateiart;

// The import of a file of flight-data records (the layout of Uebergabedatei.h) into race
// AktFlugnummer: one engine, whose dialect says how a kind of file differs from the flight-data
// file W.
//
// A run, in this order: the file read and checked as a whole (Flugdatendatei; a refused file
// "Die Datei <name> ist keine Übergabedatei." and the like); the question when the numbers at
// characters 2-4 and 5-6 of the file name are not the association's (Yes: the fanciers are
// foreign fanciers of club 100 with the name's numbers; Cancel ends it); "Übergabedatei ist
// leer!" for an empty or missing file; then one transaction with the progress "Flugdaten werden
// übernommen...   ": the race's release, type and medal class (FlugMedaille), the night window,
// the version line, the race header (a release that differs from the race's on day, month, hour
// or minute asks whether to take the file's: Yes sets `Auflaß`, Cancel ends the run unchanged),
// the blocks of fanciers with their clock, pigeon and stake records, the race manager of the
// next-race record, and the completion (pigeons set raised to the pigeon rows and empty entries
// removed, clock set 1 for every fancier without one, BenennungenPruefen for every fancier of
// the race). Dates without a year take the year nearest to the release (DatumNaheAuflass);
// arrivals pass the night rule (AnkunftNeutralisieren). Any failure rolls everything back and
// shows its error under the name 'FImport' with "Die Datenbank bleibt unverändert.".
// Returns true when the run completed and its changes are committed.
bool ImportW(Datenbankverbindung& db, const QString& pfad);

// What the check before the import knows of a file of flight-data records: a fancier record
// ("1" and digits at 2-6) somewhere, the records "1" to "4" cut short at the end (shorter than
// 45, 33, 82 or 67 characters), the OEM fields (fancier names; the header's site and place).
const Dateiart& Flugdatendatei();
