#include "Journaldatei.h"

#include <QFile>
#include <QtEndian>
#include <functional>

namespace {

// SQLite's journal layout: each segment begins with a header of one sector (the magic number,
// the count of its records, the checksum's start value, the database's size in pages before the
// change, and in the first one the sector and the page size), then records of the page number,
// the page and a checksum. Numbers are big-endian.
const QByteArray magie = QByteArray::fromHex("d9d505f920a163d7");
constexpr qint64 datenbankkopf = 100;
// The page that holds SQLite's lock bytes is never journaled: a record of it is no record.
constexpr qint64 sperrbyte = 0x40000000;
// The sector size of SQLite's own journal headers on this system (its unix files report
// power-safe overwrites, for which it takes the smallest, 512). The first header of a journal
// must fit into that many bytes before SQLite reads the sector size the header names; from
// then on the header's own counts.
constexpr qint64 eigenerSektor = 512;

quint32 Zahl(const QByteArray& bytes, qint64 stelle)
{
    return qFromBigEndian<quint32>(bytes.constData() + stelle);
}

bool Zweierpotenz(quint32 wert, quint32 von, quint32 bis)
{
    return wert >= von && wert <= bis && (wert & (wert - 1)) == 0;
}

QByteArray Lesen(const QString& datei, qint64 länge = -1)
{
    QFile offen(datei);
    if (!offen.open(QIODevice::ReadOnly))
        return {};
    return länge < 0 ? offen.readAll() : offen.read(länge);
}

// The first header, as the playback reads it.
struct Kopf
{
    quint32 seite = 0;
    quint32 seitenzahl = 0; // of the database before the change
};

// Reads the journal as SQLite's playback does: segment after segment, each record up to the
// first whose page number is 0 or that of the lock bytes, whose checksum fails, or that is cut
// off. `zurück` gets each record that the playback writes into the file (a page beyond the
// file's size before the change is passed over), by its page number and where its page begins;
// false ends the reading. `ersatzseite`: the page size of a header that gives none. Nothing
// when SQLite reads no header: no magic number, impossible sizes, or shorter than SQLite's own
// sector. A journal shorter than the sector its header names is read: it has no records, and
// its playback only gives the file its length before the change.
std::optional<Kopf> Abspielen(const QByteArray& bytes, quint32 ersatzseite,
                              const std::function<bool(quint32 nummer, qint64 stelle)>& zurück)
{
    if (bytes.size() < eigenerSektor || !bytes.startsWith(magie))
        return std::nullopt;
    const quint32 sektor = Zahl(bytes, 20);
    Kopf kopf{Zahl(bytes, 24), Zahl(bytes, 16)};
    if (kopf.seite == 0)
        kopf.seite = ersatzseite;
    if (!Zweierpotenz(sektor, 32, 65536) || !Zweierpotenz(kopf.seite, 512, 65536))
        return std::nullopt;
    const qint64 satzlänge = 4 + qint64(kopf.seite) + 4;
    const qint64 sperrseite = sperrbyte / kopf.seite + 1;
    // Each later header must fit into the sector the first one named.
    for (qint64 anfang = 0;
         (anfang == 0 || anfang + sektor <= bytes.size()) && bytes.mid(anfang, 8) == magie;) {
        const quint32 angegeben = Zahl(bytes, anfang + 8);
        const quint32 startwert = Zahl(bytes, anfang + 12);
        qint64 satz = anfang + sektor;
        // 0xffffffff: as many records as the file holds.
        const qint64 sätze =
            angegeben == 0xffffffffu ? (bytes.size() - sektor) / satzlänge : qint64(angegeben);
        for (qint64 i = 0; i < sätze; ++i, satz += satzlänge) {
            if (satz + satzlänge > bytes.size())
                return kopf;
            const quint32 nummer = Zahl(bytes, satz);
            if (nummer == 0 || nummer == sperrseite)
                return kopf;
            if (nummer > kopf.seitenzahl)
                continue;
            // SQLite's checksum: the start value and every 200th byte of the page from its end.
            quint32 summe = startwert;
            for (qint64 j = qint64(kopf.seite) - 200; j > 0; j -= 200)
                summe += static_cast<quint8>(bytes[satz + 4 + j]);
            if (summe != Zahl(bytes, satz + 4 + kopf.seite))
                return kopf;
            if (!zurück(nummer, satz + 4))
                return kopf;
        }
        // The next segment begins at the next sector.
        anfang = (satz + sektor - 1) / sektor * sektor;
    }
    return kopf;
}

} // namespace

namespace Journaldatei {

std::optional<QByteArray> Seite1Kopf(const QString& journal)
{
    const QByteArray bytes = Lesen(journal);
    std::optional<QByteArray> kopf;
    Abspielen(bytes, 0, [&](quint32 nummer, qint64 stelle) {
        if (nummer == 1)
            kopf = bytes.mid(stelle, datenbankkopf);
        return !kopf;
    });
    return kopf;
}

bool Wirksam(const QString& journal, const QString& datenbank)
{
    const QByteArray bytes = Lesen(journal);
    const qint64 dateilänge = QFile(datenbank).size();
    if (bytes.isEmpty() || bytes[0] == 0 || dateilänge == 0)
        return false;
    // The file's page size, for a header that gives none; 1 stands for 65536.
    const QByteArray dateikopf = Lesen(datenbank, 18);
    const quint32 dateiseite =
        dateikopf.size() < 18 ? 0 : qFromBigEndian<quint16>(dateikopf.constData() + 16);
    bool zurück = false;
    const std::optional<Kopf> kopf =
        Abspielen(bytes, dateiseite == 1 ? 65536 : dateiseite, [&](quint32, qint64) {
            zurück = true;
            return false;
        });
    if (!kopf)
        return false;
    // The playback first gives the file the length it had before the change: it cuts what is
    // longer and writes a page of zeros at the end of what is a page or more shorter.
    const qint64 länge = qint64(kopf->seitenzahl) * kopf->seite;
    return zurück || dateilänge > länge || dateilänge + kopf->seite <= länge;
}

} // namespace Journaldatei
