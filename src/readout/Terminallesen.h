#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class Datenbankverbindung;
class Leseanzeige;
struct Terminalbesitzer;

// Reading one TauRIS terminal's reply to ">5" into the staging table `TaurisDaten`
// (`TaurisTerminal_auslesen`): the shape and count checks, the fancier from the header, the
// next clock number, the clock texts (the year nearest to the read), the flights and counts,
// the refusal of a block already staged (its bytes compared exactly), the row with the block
// as bytes, the read-out log, the counters, the message and "Letztes Auslesen". Every failure
// ends after its message; nothing of the block is staged then.
namespace Terminallesen {

// `ältereVersion`: the window's box "Tauris Version kleiner 8.10" (31-byte records).
// `echtzeit`: the real-time window's closing message "Terminal von … wurde ausgelesen. Bitte
// nächstes anschließen.". The terminal's fancier once the header has named him, also when the
// read ends on a failure after that; none when it ended before. The caller makes him the current
// fancier (AktZüchterID).
std::optional<qint32> TaurisTerminal_auslesen(Datenbankverbindung& db, const QByteArray& antwort,
                                              bool ältereVersion, Leseanzeige& anzeige,
                                              bool echtzeit = false);

// The owner's number from a terminal's header as the readers show it: "KKK RR VV ZZZ".
QString Besitzernummer(const Terminalbesitzer& besitzer);

} // namespace Terminallesen
