#pragma once

#include "Kommunikationseinstellungen.h"
#include "Tabellenrekonstruktion.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

class Datenbankverbindung;
class Leseanzeige;
class Plovaverbindung;
struct Uhrreferenz;
namespace Plovaantworten {
struct Uhrenzeiten;
}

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
    // The real-time window: its closing prompt is the one line "Gerät von … wurde ausgelesen.
    // Bitte nächstes anschließen.".
    bool echtzeit = false;
    // The session reads its units in direct mode: no prompt asks for the next unit. Left out,
    // it follows the key `Direktmodus` as the prompt's own rule reads it: any number but 0.
    bool direktmodus = Kommunikation::ZahlLesen(Kommunikation::Schlüssel::Direktmodus) != 0;
};

// The unit's fancier once the read has found him, also when it ends on a failure after that;
// none when it ended before. The caller makes him the current fancier (AktZüchterID).
std::optional<qint32> PlovaBG_auslesen(Datenbankverbindung& db, Plovaverbindung& verbindung,
                                       Leseanzeige& anzeige, Uhrreferenz& referenz,
                                       const Optionen& optionen);

// A reply judged as its step: "Fehler" the step's failure text, "TimeOut" its time-out text
// with the advice to check the link (both with the exclamation icon), an empty reply silent;
// true for a success. `vorsatz` goes in front of the message (the two-line reader's line).
bool AntwortBeurteilen(Leseanzeige& anzeige, const QByteArray& antwort, const QString& fehler,
                       const QString& zeit, const QString& vorsatz = {});
// The same for the flight records.
bool FlugdatenBeurteilen(Leseanzeige& anzeige, const QByteArray& antwort,
                         const QString& vorsatz = {});
// A flight record of the wrong length, with the stop icon.
void StreifenfehlerMelden(Leseanzeige& anzeige, const QString& nummer);

// The error trap of a reader: "Fehler <n> ist aufgetreten!" and the description (Fehlertext).
// The readers' busy pointers are scoped: it is normal again by the time the error gets here.
void FehlerfalleMelden(Leseanzeige& anzeige, const std::exception& fehler);

// A fancier number as the not-found message shows it: one character per place of the groups
// (a 0xF9 reply's "@@@ @@@ @@ @@@" by default), filled from the right, blanks for missing
// characters.
QString Nummernmuster(const QByteArray& daten,
                      std::initializer_list<qsizetype> gruppen = {3, 3, 2, 3});

// The fancier of a unit's number: the club tried as his club and as the club of a foreign
// fancier; the first by `ID`.
struct Züchterfund
{
    qint32 id = 0;
    qint64 kv = 0;
    qint64 rv = 0;
    qint64 vnr = 0;
    qint64 znr = 0;
};
std::optional<Züchterfund> ZüchterSuchen(Datenbankverbindung& db, qint64 kv, qint64 rv,
                                         qint64 verein, qint64 znr);
// "Züchter <nummer> nicht in Stammdaten gefunden!" with the advice to rebuild his data.
void ZüchterFehltMelden(Leseanzeige& anzeige, const QString& nummer, const QString& vorsatz = {});

// A unit's clock records into `TmpUhr` (a clock set staged once per fancier) and its
// transponder into `BGTransponder` with the version, in one transaction. A clock time that is
// not fourteen digits of a valid date and time throws before anything is written.
void Uhrenzeiten_ablegen(Datenbankverbindung& db, qint32 züchterID,
                         const Plovaantworten::Uhrenzeiten& uhren, const QByteArray& transponder,
                         const QByteArray& version);

// The ring check after a unit's records are staged and, when it finds something, the rebuild of
// the assignment table by `versuch` (the status "Zuordnungstabelle wird rekonstruiert...", the
// window disabled): a failure offered again with Retry and Cancel (Cancel drops the fancier's
// staged rows), a success told and his ring list printed, an empty table neither; then the
// staged rows whose rings still are none of his pigeons' are deleted. With the two-line reader's
// `leitung` the check leaves out the rows of status "#" and the Retry question names the line
// in its own wording.
void Zuordnung_abgleichen(Datenbankverbindung& db, Leseanzeige& anzeige, qint32 züchterID,
                          bool jungtauben,
                          const std::function<Tabellenrekonstruktion::Ergebnis()>& versuch,
                          std::optional<int> leitung = std::nullopt);

// Which check calls for a rebuild of the fancier's assignment table, and the query kept.
enum class Ringbefund {
    InOrdnung,
    FremderRing,    // a staged ring that is no electronic ring of his pigeons
    KeineJungtaube, // a staged pigeon of an older year class (young birds only)
};
// The checks look at the rows of status "*", "!", "V" and, with `raute`, "#".
Ringbefund RingePrüfen(Datenbankverbindung& db, qint32 züchterID, bool jungtauben,
                       bool raute = true);
// True when the check still finds what it found.
bool BefundBesteht(Datenbankverbindung& db, qint32 züchterID, Ringbefund befund, bool raute = true);
// Deletes the fancier's staged rows whose ring is no electronic ring of his pigeons.
void FremdeRingeLöschen(Datenbankverbindung& db, qint32 züchterID, bool raute = true);

} // namespace Bediengeraetlesen
