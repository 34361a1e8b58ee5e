#pragma once

#include <QString>
#include <functional>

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
// leer!" for an empty or missing file; then one transaction with the progress "Flugdaten werden
// übernommen...   ": the race's release, type and medal class (FlugMedaille), the night window, the
// version line, the race header (a release that differs from the race's on day, month, hour or
// minute asks whether to take the file's: Yes sets `Auflaß`, Cancel ends the run unchanged), the
// blocks of fanciers with their clock, pigeon and stake records, the race manager of the next-race
// record, and the completion (pigeons set raised to the pigeon rows and empty entries removed,
// clock set 1 for every fancier without one, BenennungenPruefen for every fancier of the race).
// Dates without a year take the year nearest to the release (DatumNaheAuflass); arrivals pass the
// night rule (AnkunftNeutralisieren). Any failure rolls everything back and shows its error under
// the name 'FImport' with "Die Datenbank bleibt unverändert.". Returns true when the run completed
// and its changes are committed.
bool ImportW(Datenbankverbindung& db, const QString& pfad);

// How a kind of file of flight-data records differs from the flight-data file W, one switch
// per difference. The transfer files of remote and club striking are W files read so.
struct Importdialekt
{
    // The status text of the progress (Lauf, also 98 before the clock sets and the nomination
    // check's own); empty: no progress at all.
    QString lauftext;
    // "Übergabedatei ist leer!" for an empty or missing file; else the run ends silently.
    bool leermeldung = true;
    // The race header is checked against the race (and the line in its place is never a
    // record); else a header "0" after the version line is passed over unread.
    bool kopfPrüfen = true;
    // The next-race record "5": silent at the top and naming the race manager; else a "5" at
    // the top gets the order message like any other record.
    bool folgeflugsatz = true;
    // Lines beginning with "*", empty lines and lines of blanks between blocks pass silently.
    bool sternzeilenÜbergehen = false;
    // The fancier record's length: 54 reads `MGNummer` at 49-54, 45 (transfer files) does not.
    int züchterlänge = 54;
    // Every fancier of the file is marked as remote striking (`Fernabschlag`).
    bool fernabschlagSetzen = false;
    // The remote-strike flag of the fancier from a 34th character of his clock records.
    bool fernabschlagAusUhr = true;
    // A clock digit 0, above 3 or none in a clock record gives clock 3; the check takes the
    // clock records that this reader takes besides those the export writes (the key alone, a
    // letter as the clock or first in the times).
    bool uhrDreiErsatz = false;
    // Each fancier record says "Importiere Clubabschlag Daten Züchter vv zzz..." to the sink.
    bool statusProZüchter = false;
    // A completed run hands "vv / zzz: n Taube(n) eingelesen" and a line break to the sink: the
    // last fancier record's numbers and the pigeon records read.
    bool schlusszeile = false;
};

// The dialects: the flight-data file W, the transfer files of remote and of club striking.
const Importdialekt& Wdialekt();
const Importdialekt& Fernabschlagdialekt();
const Importdialekt& Clubabschlagdialekt();

// Receives the lines that a dialect shows: the club striking's status, the closing line.
using Importzeilenziel = std::function<void(const QString&)>;

// The run described above in a dialect; true when it completed and its changes are committed.
bool FlugdatenImportieren(Datenbankverbindung& db, const QString& pfad,
                          const Importdialekt& dialekt, const Importzeilenziel& ziel = {});

// What the check before the import knows of a file of flight-data records in the dialect: a
// fancier record ("1" and digits at 2-6) somewhere, and every line as the dialect's reader
// takes it, by the walk of its record loop (Satzgang): the header in the header's place (the W
// file's reader compares its release, "0000" behind it; the transfer files' reader passes it
// over), the fancier records and the clock, pigeon and stake records of their blocks, and the
// W file's next-race record, each as the export writes it (Uebergabedatei.h) and its reader
// takes it, blanks after it free; of a line that ends a block by another fancier's key that
// key, of a line the loop passes over unread its first character (a record type, "*" or a
// letter), of a "0" anywhere but in the header's place nothing: it has lost its type.
// Valid for as long as the dialect.
Dateiart Flugdatendatei(const Importdialekt& dialekt);
