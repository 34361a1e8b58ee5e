#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class Datenbankverbindung;
class Leseanzeige;
class Plovaverbindung;
struct Uhrreferenz;

// Reading one connected control unit into the staging tables (`PlovaBG_auslesen`): version,
// clock, fancier number and owner, clock records into `TmpUhr` and `BGTransponder`, flight
// records into `PlovaDaten` with the clock comparison in the read-out log, the ring check with
// the rebuild of the assignment table, the counters and "Letztes Auslesen". Every failure ends
// the read of this unit after its message; what was staged before stays.
namespace Bediengeraetlesen {

struct Optionen
{
    // Only young birds are handled (the main window's `mnuJungtauben`): a staged pigeon of an
    // older year class calls for a rebuild.
    bool jungtauben = false;
    // The two-line reader's base device on line n: the version by 0xC0 alone, no clock and
    // no clock records, rows without transponder or placeholder, "#" merged nowhere and left
    // out of the ring check, the rebuild changing nothing on a bad length and carrying no ring
    // information, its messages behind "Leitung n:", no message after a read.
    std::optional<int> leitung;
};

void PlovaBG_auslesen(Datenbankverbindung& db, Plovaverbindung& verbindung, Leseanzeige& anzeige,
                      Uhrreferenz& referenz, const Optionen& optionen);

// The fancier data of a 0xF9 reply as the not-found message shows them: one character per
// place of "@@@ @@@ @@ @@@", filled from the right, blanks for missing characters.
QString Nummernmuster(const QByteArray& daten);

// Which check calls for a rebuild of the fancier's assignment table, and the query kept.
enum class Ringbefund {
    InOrdnung,
    FremderRing,    // a staged ring that is no electronic ring of his pigeons
    KeineJungtaube, // a staged pigeon of an older year class (young birds only)
};
// The checks look at the rows of status "*", "!", "V" and, with `raute`, "#".
Ringbefund RingePrüfen(Datenbankverbindung& db, qint32 züchterID, bool jungtauben, bool raute);
// True when the check still finds what it found.
bool BefundBesteht(Datenbankverbindung& db, qint32 züchterID, Ringbefund befund, bool raute);
// Deletes the fancier's staged rows whose ring is no electronic ring of his pigeons.
void FremdeRingeLöschen(Datenbankverbindung& db, qint32 züchterID, bool raute);

} // namespace Bediengeraetlesen
