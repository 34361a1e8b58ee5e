#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class Datenbankverbindung;
class Leseanzeige;

// The import of one dump of the club-striking program (`ClubabschlagDatei_einlesen`): the
// fancier's clock records into `TmpUhr` and `BGTransponder`, his flight records merged into
// `PlovaDaten` as a unit's records read at the window, his pigeons brought in line with the
// dump's assignment table when staged rings do not fit, one read-out log record and
// "Letztes Auslesen". The staging of one dump (clock records, log record, flight records) is
// one transaction: a failure in it stages nothing of the dump. Its messages follow the commit;
// the rebuild, which asks between its writes, runs after it.
namespace Klubabschlagdumps {

// The dump read as bytes, one character per byte: lines at LF (a CR before it dropped, the
// last line without line end counted); per type "0" to "4" the text after the type character
// of its last line, empty for a missing type. Nothing for a file that cannot be read or is
// empty.
struct Dumpzeilen
{
    QByteArray kennung;   // "0": characters 12-21 the fancier, the last 8 the transponder
    QByteArray uhren;     // "2": three clock times of fourteen digits
    QByteArray flugdaten; // "3": records of 69 characters separated by TAB
    QByteArray zuordnung; // "4": assignment entries of 21 characters
};
std::optional<Dumpzeilen> ZeilenLesen(const QString& pfad);

// Imports the dump at `pfad`. True when the dump was taken (its end reached, a cancelled
// rebuild of the assignment table included); false when it was refused: a file that cannot be
// read, a unit without fancier data, a fancier missing from the master data, a flight line
// "Fehler", "TimeOut" or empty (the clock records and the transponder stay), the error trap.
// `jungtauben`: only young birds are handled, so a staged older pigeon calls for a rebuild.
// Without `anzeige` no status or progress is shown; messages are shown all the same.
bool ClubabschlagDatei_einlesen(Datenbankverbindung& db, const QString& pfad, bool jungtauben,
                                Leseanzeige* anzeige = nullptr);

} // namespace Klubabschlagdumps
