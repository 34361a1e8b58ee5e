#include "Protokolldatei.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <cstring>
#include <optional>

namespace {

// The log's layout (SQLite's file format): a header of 32 bytes, then frames of a header of 24
// bytes and one page each. Numbers are big-endian; the checksums run over 32-bit words in the
// order that the magic number's lowest bit names.
constexpr quint32 magie = 0x377f0682;
constexpr quint32 formatversion = 3007000;
constexpr qsizetype kopflänge = 32;
constexpr qsizetype rahmenkopflänge = 24;

// The index ("-shm") holds its header twice (48 bytes each) and then the checkpoint's
// progress, in the byte order of the machine that wrote it.
constexpr qsizetype indexkopflänge = 48;
constexpr qsizetype indexlänge = 2 * indexkopflänge + 4;

quint32 Groß(const char* bytes)
{
    return qFromBigEndian<quint32>(bytes);
}

quint32 Eigen(const char* bytes)
{
    return qFromUnaligned<quint32>(bytes);
}

struct Prüfsumme
{
    quint32 s1 = 0;
    quint32 s2 = 0;

    void Weiter(const char* bytes, qsizetype länge, bool großEndian)
    {
        for (qsizetype i = 0; i + 8 <= länge; i += 8) {
            const quint32 a = großEndian ? Groß(bytes + i) : qFromLittleEndian<quint32>(bytes + i);
            const quint32 b =
                großEndian ? Groß(bytes + i + 4) : qFromLittleEndian<quint32>(bytes + i + 4);
            s1 += a + s2;
            s2 += b + s1;
        }
    }
    bool Gleich(const char* gespeichert) const
    {
        return s1 == Groß(gespeichert) && s2 == Groß(gespeichert + 4);
    }
};

// How far SQLite reads the log, and what lies behind that.
struct Lesung
{
    qint64 rahmen = 0;     // whole frames in the file
    qint64 übernommen = 0; // the last commit frame SQLite reads (0: none)
    bool dahinter = false; // a commit frame of the log's own salt behind where reading stopped
    QByteArray salz;       // bytes 16 to 23 of the header
};

// Reads the log as SQLite's recovery does; nothing when the file holds no log SQLite would
// look at (empty, too short, no magic number, an impossible page size).
std::optional<Lesung> Lesen(const QByteArray& log)
{
    if (log.size() < kopflänge)
        return std::nullopt;
    const char* kopf = log.constData();
    const quint32 seitengröße = Groß(kopf + 8);
    if ((Groß(kopf) & ~1u) != magie || seitengröße < 512 || seitengröße > 65536 ||
        (seitengröße & (seitengröße - 1)) != 0)
        return std::nullopt;
    const bool großEndian = (Groß(kopf) & 1) != 0;
    Lesung lesung;
    lesung.salz = log.mid(16, 8);
    const qsizetype rahmenlänge = rahmenkopflänge + seitengröße;
    lesung.rahmen = (log.size() - kopflänge) / rahmenlänge;

    const auto rahmenkopf = [&](qint64 rahmen) {
        return kopf + kopflänge + (rahmen - 1) * rahmenlänge;
    };
    // Frames of an earlier pass through the file carry an earlier salt.
    const auto eigenes = [&](const char* r) { return std::memcmp(r + 8, kopf + 16, 8) == 0; };

    Prüfsumme summe;
    summe.Weiter(kopf, kopflänge - 8, großEndian);
    // A header that does not read lets SQLite take in nothing.
    qint64 rahmen = 1;
    if (summe.Gleich(kopf + 24) && Groß(kopf + 4) == formatversion) {
        for (; rahmen <= lesung.rahmen; ++rahmen) {
            const char* r = rahmenkopf(rahmen);
            if (!eigenes(r) || Groß(r) == 0)
                break;
            summe.Weiter(r, 8, großEndian);
            summe.Weiter(r + rahmenkopflänge, seitengröße, großEndian);
            if (!summe.Gleich(r + 16))
                break;
            if (Groß(r + 4) != 0)
                lesung.übernommen = rahmen;
        }
    }
    // A commit frame (one that gives the file's length) behind that point was committed.
    for (; rahmen <= lesung.rahmen; ++rahmen)
        lesung.dahinter =
            lesung.dahinter || (eigenes(rahmenkopf(rahmen)) && Groß(rahmenkopf(rahmen) + 4) != 0);
    return lesung;
}

// The index of the killed run that wrote the log: the last commit frame it counted, and how
// many frames a checkpoint had written into the file already. Nothing when it is no index of
// this log (another log's salt, a torn or unfinished header).
struct Indexstand
{
    quint32 letzter = 0;
    quint32 geschrieben = 0;
};

std::optional<Indexstand> IndexLesen(const QString& datei, const QByteArray& salz)
{
    QFile index(datei);
    if (!index.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = index.read(indexlänge);
    if (bytes.size() < indexlänge)
        return std::nullopt;
    const char* kopf = bytes.constData();
    if (bytes.left(indexkopflänge) != bytes.mid(indexkopflänge, indexkopflänge) || kopf[12] == 0 ||
        Eigen(kopf) != formatversion || bytes.mid(32, 8) != salz)
        return std::nullopt;
    quint32 s1 = 0;
    quint32 s2 = 0;
    for (int i = 0; i < 40; i += 8) {
        s1 += Eigen(kopf + i) + s2;
        s2 += Eigen(kopf + i + 4) + s1;
    }
    if (s1 != Eigen(kopf + 40) || s2 != Eigen(kopf + 44))
        return std::nullopt;
    return Indexstand{Eigen(kopf + 16), Eigen(kopf + 2 * indexkopflänge)};
}

} // namespace

namespace Protokolldatei {

Verlust Prüfen(const QString& datenbank)
{
    QFile datei(datenbank + QStringLiteral("-wal"));
    if (!datei.open(QIODevice::ReadOnly))
        return Verlust::Keiner;
    const std::optional<Lesung> lesung = Lesen(datei.readAll());
    if (!lesung)
        return Verlust::Keiner;
    if (lesung->dahinter)
        return Verlust::Beschädigt;
    const std::optional<Indexstand> index =
        IndexLesen(datenbank + QStringLiteral("-shm"), lesung->salz);
    // Frames a checkpoint had written into the file are there whatever became of the log.
    if (!index || index->letzter <= lesung->übernommen || index->letzter <= index->geschrieben)
        return Verlust::Keiner;
    return index->letzter > lesung->rahmen ? Verlust::Gekürzt : Verlust::Beschädigt;
}

} // namespace Protokolldatei
