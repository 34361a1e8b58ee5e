#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// The 8-byte information block of an electronic ring, read as one 64-bit big-endian number:
// a 10-bit code (bits 63-54), a 34-bit number (bits 53-20), zeros, and in byte 7 the complement
// of the block's CRC-8. Pure functions, no device.
using Ringblock = std::array<quint8, 8>;

namespace Ringblockcodec {

// The code the program writes: the number is a fancier's identification.
inline constexpr int Züchtercode = 49;
// The largest code and number a block holds.
inline constexpr int HöchsterCode = 1023;
inline constexpr qint64 HöchsteNummer = (qint64(1) << 34) - 1;

// The wire text of the empty block: all 8 bytes zero, the check byte included, so that it is
// recognised by its text only (the valid check of seven zero bytes would be FF).
inline const QByteArray LeererText = QByteArray(16, '0');

} // namespace Ringblockcodec

// Shifts the block left by one bit as one big-endian number; the bit leaving byte 0 enters the
// register from the right (register * 2 + bit).
void RingblockSchieben(int& registerwert, Ringblock& block);

// The CRC-8 (x^8 + x^7 + x^6 + x + 1, initial 0, most significant bit first, no reflection, no
// final XOR) register after all 64 bits of the block went through it: the block is a copy and
// ends all zero, as the division consumes it.
quint8 RingblockCRC(Ringblock block);

// Byte (p - 1) / 2 of the block from the two hexadecimal characters at each odd position p
// (1-based) of the text, up to its length (at most 8 bytes; either letter case). A character
// that is no hexadecimal digit counts as 0.
void HexTextZuBytes(const QByteArray& text, Ringblock& block);

// The block of a code (0 to 1023) and a number (0 to 2^34 - 1): bytes 0 to 5 from the two,
// byte 6 zero, byte 7 the complement of the CRC of bytes 0 to 6. Throws Fehler 6 (overflow)
// outside those ranges.
Ringblock RingblockKodieren(int code, qint64 nummer);

// The 16 upper-case hexadecimal characters of the block, byte 0 first.
QByteArray RingblockText(const Ringblock& block);

// True when the CRC over the block with its check byte complemented back comes out 0.
bool RingblockGültig(const Ringblock& block);

// The ring information text: the code with at least three digits followed by the number with
// at least ten (13 digits for a code up to 999 and a number below 10^10, longer otherwise).
QString Ringinformationstext(int code, qint64 nummer);
// The same of a block's code and number; the check byte is not looked at.
QString Ringinformationstext(const Ringblock& block);
