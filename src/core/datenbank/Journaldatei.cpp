#include "Journaldatei.h"

#include <QFile>
#include <QtEndian>

namespace {

// SQLite's journal layout: each segment begins with a header of one sector (the magic number,
// the count of its records, the checksum's start value, the database's size before the change,
// and in the first one the sector and the page size), then records of the page number, the
// page and a checksum. Numbers are big-endian.
const QByteArray magie = QByteArray::fromHex("d9d505f920a163d7");
constexpr qint64 datenbankkopf = 100;

quint32 Zahl(const QByteArray& bytes, qint64 stelle)
{
    return qFromBigEndian<quint32>(bytes.constData() + stelle);
}

bool Zweierpotenz(quint32 wert, quint32 von, quint32 bis)
{
    return wert >= von && wert <= bis && (wert & (wert - 1)) == 0;
}

} // namespace

namespace Journaldatei {

std::optional<QByteArray> Seite1Kopf(const QString& journal)
{
    QFile datei(journal);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = datei.readAll();
    if (bytes.size() < 28 || !bytes.startsWith(magie))
        return std::nullopt;
    const quint32 sektor = Zahl(bytes, 20);
    const quint32 seite = Zahl(bytes, 24);
    if (!Zweierpotenz(sektor, 32, 65536) || !Zweierpotenz(seite, 512, 65536))
        return std::nullopt;
    const qint64 satzlänge = 4 + qint64(seite) + 4;
    for (qint64 kopf = 0; kopf + 28 <= bytes.size() && bytes.mid(kopf, 8) == magie;) {
        const quint32 angegeben = Zahl(bytes, kopf + 8);
        const quint32 startwert = Zahl(bytes, kopf + 12);
        qint64 satz = kopf + sektor;
        // 0xffffffff: as many records as the file holds.
        const qint64 sätze =
            angegeben == 0xffffffffu ? (bytes.size() - satz) / satzlänge : qint64(angegeben);
        for (qint64 i = 0; i < sätze && satz + satzlänge <= bytes.size(); ++i, satz += satzlänge) {
            // SQLite's checksum: the start value and every 200th byte of the page from its end.
            // The playback ends at the first record whose checksum fails.
            quint32 summe = startwert;
            for (qint64 j = qint64(seite) - 200; j > 0; j -= 200)
                summe += static_cast<quint8>(bytes[satz + 4 + j]);
            if (summe != Zahl(bytes, satz + 4 + seite))
                return std::nullopt;
            if (Zahl(bytes, satz) == 1)
                return bytes.mid(satz + 4, datenbankkopf);
        }
        if (angegeben == 0xffffffffu || angegeben == 0)
            break;
        // The next segment begins at the next sector.
        kopf = (satz + sektor - 1) / sektor * sektor;
    }
    return std::nullopt;
}

} // namespace Journaldatei
