#pragma once

#include <QString>
#include <functional>

// How a kind of file of flight-data records (the layout of Uebergabedatei.h) differs from the
// flight-data file W, one switch per difference: what the record walk (Satzgang) and the import
// (Flugdatenimport.h) both go by. The transfer files of remote and club striking are W files
// read so.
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
    // A fancier record that opens a block must be followed by a line: the W file's reader reads
    // the block's first line without looking for the file's end, and fails there. Else such a
    // block is empty.
    bool blockVerlangtZeile = true;
};

// Receives the lines that a dialect shows: the club striking's status, the closing line.
using Importzeilenziel = std::function<void(const QString&)>;
