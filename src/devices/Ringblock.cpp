/*
 * Packs a code and a number into an eight-byte block with a check byte, and unpacks and tests such
 * blocks. Writing goes through RingblockKodieren and RingblockText; reading goes through
 * HexTextZuBytes, RingblockGültig and Ringinformationstext. Both directions rest on the same CRC
 * division.
 */
#include "Ringblock.h"

#include "Fehler.h"
#include "Texthelfer.h"

namespace {

// The generator with its x^8 term: 0x1C3.
constexpr int Generator = 0x1C3;

} // namespace

void RingblockSchieben(int& registerwert, Ringblock& block)
{
    int übertrag = 0;
    // Starts at the lowest byte, so that each byte's top bit is carried into the byte before it.
    for (int i = 7; i >= 0; --i) {
        const int byte = block[i];
        block[i] = static_cast<quint8>((byte << 1) | übertrag);
        übertrag = byte >> 7;
    }
    registerwert = registerwert * 2 + übertrag;
}

quint8 RingblockCRC(Ringblock block)
{
    int registerwert = 0;
    for (int bit = 0; bit < 64; ++bit) {
        RingblockSchieben(registerwert, block);
        // The register is below 256 before each shift and at most 511 after it, so one XOR clears
        // bit 8: 0x80 becomes 0x100, then 0xC3.
        if (registerwert >= 256)
            registerwert ^= Generator;
    }
    return static_cast<quint8>(registerwert);
}

void HexTextZuBytes(const QByteArray& text, Ringblock& block)
{
    // A shorter text leaves the remaining bytes as they were, so the caller passes a zeroed block.
    for (qsizetype p = 0; p + 1 < text.size() && p / 2 < 8; p += 2)
        block[p / 2] = static_cast<quint8>(text.mid(p, 2).toUInt(nullptr, 16));
}

Ringblock RingblockKodieren(int code, qint64 nummer)
{
    using namespace Ringblockcodec;
    if (code < 0 || code > HöchsterCode || nummer < 0 || nummer > HöchsteNummer)
        throw Fehler(Fehlernummer::Überlauf);
    Ringblock block{};
    // Code 49 and number 120345678 (0x72C544E) give the bytes 0C 40 72 C5 44 E0.
    block[0] = static_cast<quint8>(code >> 2);
    block[1] = static_cast<quint8>(((code & 3) << 6) | (nummer >> 28));
    block[2] = static_cast<quint8>((nummer >> 20) & 0xFF);
    block[3] = static_cast<quint8>((nummer >> 12) & 0xFF);
    block[4] = static_cast<quint8>((nummer >> 4) & 0xFF);
    block[5] = static_cast<quint8>((nummer & 0xF) << 4);
    // Byte 7 must still be zero here: the CRC runs over all eight bytes, and only then does the
    // restored check byte bring the remainder to 0.
    block[7] = static_cast<quint8>(~RingblockCRC(block));
    return block;
}

QByteArray RingblockText(const Ringblock& block)
{
    return QByteArray(reinterpret_cast<const char*>(block.data()), 8).toHex().toUpper();
}

bool RingblockGültig(const Ringblock& block)
{
    Ringblock kopie = block;
    // The all-zero block fails, since its byte 7 becomes FF; RingInfoLesen therefore recognises
    // the empty text first.
    kopie[7] = static_cast<quint8>(~kopie[7]);
    return RingblockCRC(kopie) == 0;
}

QString Ringinformationstext(int code, qint64 nummer)
{
    return MitNullen(code, 3) + MitNullen(nummer, 10);
}

QString Ringinformationstext(const Ringblock& block)
{
    const int code = block[0] * 4 + (block[1] >> 6);
    const qint64 nummer = (qint64(block[1] & 0x3F) << 28) + (qint64(block[2]) << 20) +
                          (qint64(block[3]) << 12) + (qint64(block[4]) << 4) + (block[5] >> 4);
    return Ringinformationstext(code, nummer);
}
