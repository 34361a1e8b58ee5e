#pragma once

#include <QByteArray>

// The vocabulary of the Plova control unit's serial link: control characters, command codes
// and the frames of the direct-mode connection. A byte on the wire is a `char` here; codes
// above 0x7F are kept as unsigned values and turned into bytes by Byte().
namespace Plova {

// Control characters.
inline constexpr char EOT = 0x04; // ends every reply to a connect or one-byte command
inline constexpr char ACK = 0x06; // the electronic-ring query: the unit holds no ring
inline constexpr char TAB = 0x09; // acknowledges one character of a data frame
inline constexpr char NAK = 0x15; // the unit refuses

// Command codes. One-byte commands go through PlovaBefehl, data frames through
// PlovaBefehlDaten, both after connect and unlock and scrambled with the link byte.
inline constexpr quint8 BefehlVerbinden = 0xF7;
inline constexpr quint8 BefehlFreischalten = 0xE9;
inline constexpr quint8 BefehlVersion = 0xF5;
inline constexpr quint8 BefehlVersion2 = 0xC0;
inline constexpr quint8 BefehlZuechternummer = 0xF9;
inline constexpr quint8 BefehlZuechtername = 0xFA;
inline constexpr quint8 BefehlSeriennummer = 0xFF;
inline constexpr quint8 BefehlKoordinaten = 0xC2;
inline constexpr quint8 BefehlZuordnungstabelle = 0xF3;
inline constexpr quint8 BefehlUhrenzeiten = 0xF4;
inline constexpr quint8 BefehlFlugdaten = 0xFD;
inline constexpr quint8 BefehlOrteLoeschen = 0xC3;
// Data frames: command byte and data block, each character acknowledged by TAB.
inline constexpr quint8 BefehlGeheimzahl = 0xEB;              // 6 PIN digits
inline constexpr quint8 BefehlZuechternummerSchreiben = 0xED; // 11 characters
inline constexpr quint8 BefehlZuechternameSchreiben = 0xEE;   // 20 characters
inline constexpr quint8 BefehlSeriennummerSchreiben = 0xEF;   // 10 characters
inline constexpr quint8 BefehlKoordinatenSchreiben = 0xA2;    // up to and including EOT
inline constexpr quint8 BefehlZuordnungenSenden = 0xFC;       // up to and including EOT
inline constexpr quint8 BefehlOrteSchreiben = 0xA0;           // up to and including EOT
// Sent alone, unscrambled, without connect and unlock.
inline constexpr quint8 BefehlERing = 0xFE;         // to the control unit
inline constexpr quint8 BefehlRingLesen = 0x97;     // to the ring antenna
inline constexpr quint8 BefehlRingSchreiben = 0x98; // to the ring antenna

// Direct mode: the unit's call, its answer (followed by the seed of the link byte) and its
// request for confirmation.
inline constexpr quint8 Ruf = 0x8D;
inline constexpr quint8 Antwort = 0x80;
inline constexpr quint8 Bestaetigungsanfrage = 0x8C;

constexpr char Byte(quint8 code)
{
    return static_cast<char>(code);
}

// The program's answer to the call, sent unscrambled.
inline const QByteArray Weckrahmen = QByteArray::fromRawData("\x8D"
                                                             "1100\x84",
                                                             6);
// The confirmation, scrambled with the new link byte before it is sent.
inline const QByteArray Bestaetigungsrahmen = QByteArray::fromRawData("\x8C"
                                                                      "00K\x84",
                                                                      5);

} // namespace Plova
