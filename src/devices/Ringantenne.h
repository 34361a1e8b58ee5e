#pragma once

#include <QByteArray>
#include <QString>

class Datenbankverbindung;
class Plovaverbindung;

// The ring antenna ("ESA") on the control unit's line: raw exchanges with link byte 0, without
// connect and unlock. Each exchange sends the command byte alone, waits up to half a second for
// its echo (one read of exactly that byte; no window events), sends "1", for a write the wire
// text, and EOT, then collects the reply up to EOT while serving events: 0.5 s for a read, 5 s
// for a write or erase, tested in a read that brings nothing new. All limits and pauses go
// through the time service. The caller opens the link (PlovaPortOeffnen) and closes it.

// The text that the last successful RingBeschreiben confirmed by reading it back.
extern QString LetzteRingInfo;
// While true, RingBeschreiben pauses 0.4 s in place of its success message.
extern bool OhneErfolgsmeldung;
// While true, the write command overwrites another fancier's ring information without asking.
extern bool RingUeberschreiben;

namespace Ringantenne {

// Result codes of RingInfoLesen.
enum Leseergebnis : quint8 {
    Gelesen = 0,    // text: the ring information text
    Leer = 1,       // text: the empty block's 16 zeros
    Fehlerhaft = 2, // the third reply malformed
    NichtBeschreibbar = 3,
    Zeitüberschreitung = 4,
    Prüffehler = 5, // text: the wire text of the third block, whose check byte is wrong
};

// The reply to one exchange: the text up to EOT with the command byte in front (put there when
// the echo was taken before), or a time-out.
struct Antennenantwort
{
    QByteArray text;
    bool zeitüberschreitung = false;
};

// One exchange (see above) with `befehl` (0x97 or 0x98) and the data of a write. Serial errors
// (8018 on a closed port, 57 when the line fails) are thrown.
Antennenantwort Austausch(Plovaverbindung& verbindung, quint8 befehl, const QByteArray& daten);

// Busy for `millisekunden` (scaled by the time service) without window events, still taking
// in what the open port receives.
void Pause(Plovaverbindung& verbindung, int millisekunden);

} // namespace Ringantenne

// Reads the ring's block in up to three attempts and returns the result code (Leseergebnis).
// A read reply "/" at position 3 ends at once with 3. A block whose check byte fails on the
// second attempt is erased when the control unit names the ring (ERingLesen, with its own
// messages), the link opened again either way. A reply of 3 characters or fewer, a time-out
// and a serial error count as failed attempts; only the third decides between 2, 4 and 5. On
// 2, 3 and 4 `text` keeps the wire text of an earlier well-formed reply, or what it held.
quint8 RingInfoLesen(Plovaverbindung& verbindung, QString& text);

// Writes the block of `code` and `nummer` (Fehler 6 outside 0 to 1023 and 0 to 2^34 - 1),
// reads it back after a second's pause and reports by message box: success stores the
// confirmed text in RingInfo of the first pigeon whose ERing begins with the control unit's
// ring number (none when no pigeon holds it), sets LetzteRingInfo and shows its message (with
// OhneErfolgsmeldung a pause of 0.4 s); the link is then closed. Each write reply counts as one
// of three attempts, a request to repeat included; a time-out is not repeated. The status line
// shows each step's text; the pointer is busy until a message. Serial and database errors are
// thrown.
void RingBeschreiben(Plovaverbindung& verbindung, Datenbankverbindung& db, int code, qint64 nummer);

// Writes the empty block; the reply is not looked at, errors are ignored. The link stays open.
void RingInfoLoeschen(Plovaverbindung& verbindung);
