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

bool Seitengröße(quint32 bytes)
{
    return bytes >= 512 && bytes <= 65536 && (bytes & (bytes - 1)) == 0;
}

// How far SQLite reads the log, and what lies behind that.
struct Lesung
{
    bool kopf = false;     // the header reads as SQLite reads it
    qint64 rahmen = 0;     // whole frames in the file
    qint64 übernommen = 0; // the last commit frame SQLite reads (0: none)
    bool dahinter = false; // a commit frame of the log's own salt behind where reading stopped
    bool eigene = false;   // some frame carries the header's salt
    QByteArray salz;       // bytes 16 to 23 of the header
};

// Reads the log of at least a header as SQLite's recovery does. Its frames are counted by the
// page size of the header, or by `ersatzgröße` where the header's own does not read.
Lesung Lesen(const QByteArray& log, quint32 ersatzgröße)
{
    const char* kopf = log.constData();
    const quint32 angegeben = Groß(kopf + 8);
    const quint32 seitengröße = Seitengröße(angegeben)     ? angegeben
                                : Seitengröße(ersatzgröße) ? ersatzgröße
                                                           : 512;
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
    lesung.kopf = (Groß(kopf) & ~1u) == magie && Seitengröße(angegeben) &&
                  Groß(kopf + 4) == formatversion && summe.Gleich(kopf + 24);
    qint64 rahmen = 1;
    // The frame where reading stopped continues the chain of checksums, only its salt differs:
    // one of this pass through the file whose salt was damaged, not one of an earlier pass.
    bool kette = false;
    if (lesung.kopf) {
        for (; rahmen <= lesung.rahmen; ++rahmen) {
            const char* r = rahmenkopf(rahmen);
            if (Groß(r) == 0)
                break;
            Prüfsumme weiter = summe;
            weiter.Weiter(r, 8, großEndian);
            weiter.Weiter(r + rahmenkopflänge, seitengröße, großEndian);
            if (!weiter.Gleich(r + 16))
                break;
            if (!eigenes(r)) {
                kette = true;
                break;
            }
            summe = weiter;
            if (Groß(r + 4) != 0)
                lesung.übernommen = rahmen;
        }
    }
    for (qint64 r = 1; r <= lesung.rahmen && !lesung.eigene; ++r)
        lesung.eigene = eigenes(rahmenkopf(r));
    // A commit frame (one that gives the file's length) behind that point was committed.
    for (qint64 r = rahmen; r <= lesung.rahmen; ++r)
        lesung.dahinter = lesung.dahinter || ((eigenes(rahmenkopf(r)) || (kette && r == rahmen)) &&
                                              Groß(rahmenkopf(r) + 4) != 0);
    return lesung;
}

// The index of the killed run that wrote the log: its salt, the last commit frame it counted,
// how many frames a checkpoint had written into the file already, and the page size. Nothing
// when it does not read (a torn or unfinished header).
struct Indexstand
{
    QByteArray salz;
    quint32 letzter = 0;
    quint32 geschrieben = 0;
    quint32 seitengröße = 0;
};

QByteArray Anfang(const QString& datei, qint64 länge)
{
    QFile gelesen(datei);
    if (!gelesen.open(QIODevice::ReadOnly))
        return {};
    return länge < 0 ? gelesen.readAll() : gelesen.read(länge);
}

std::optional<Indexstand> IndexLesen(const QString& datei)
{
    const QByteArray bytes = Anfang(datei, indexlänge);
    if (bytes.size() < indexlänge)
        return std::nullopt;
    const char* kopf = bytes.constData();
    if (bytes.left(indexkopflänge) != bytes.mid(indexkopflänge, indexkopflänge) || kopf[12] == 0 ||
        Eigen(kopf) != formatversion)
        return std::nullopt;
    quint32 s1 = 0;
    quint32 s2 = 0;
    for (int i = 0; i < 40; i += 8) {
        s1 += Eigen(kopf + i) + s2;
        s2 += Eigen(kopf + i + 4) + s1;
    }
    if (s1 != Eigen(kopf + 40) || s2 != Eigen(kopf + 44))
        return std::nullopt;
    // 65536 is kept as 1 in its 16 bits.
    const quint16 größe = qFromUnaligned<quint16>(kopf + 14);
    return Indexstand{bytes.mid(32, 8), Eigen(kopf + 16), Eigen(kopf + 2 * indexkopflänge),
                      (größe & 0xfe00u) + ((größe & 1u) << 16)};
}

// The page size in the header of the database file, 0 when it does not read.
quint32 Dateiseitengröße(const QString& datenbank)
{
    const QByteArray kopf = Anfang(datenbank, 18);
    if (kopf.size() < 18)
        return 0;
    const quint32 größe = qFromBigEndian<quint16>(kopf.constData() + 16);
    return größe == 1 ? 65536 : größe;
}

// What the log holds for SQLite: what taking it in would lose, and the last commit frame that
// SQLite reads (0: none).
struct Urteil
{
    Protokolldatei::Verlust verlust = Protokolldatei::Verlust::Keiner;
    qint64 übernommen = 0;
};

Urteil Urteilen(const QString& datenbank)
{
    using Protokolldatei::Verlust;
    const QByteArray log = Anfang(datenbank + QStringLiteral("-wal"), -1);
    const std::optional<Indexstand> index = IndexLesen(datenbank + QStringLiteral("-shm"));
    // A log cut within its header beside an index that counts committed frames of it: they are
    // gone (a log begun afresh has an index of no frames).
    if (log.size() < kopflänge)
        return {index && index->letzter > 0 ? Verlust::Gekürzt : Verlust::Keiner, 0};
    const Lesung lesung = Lesen(log, index ? index->seitengröße : Dateiseitengröße(datenbank));
    const auto urteil = [&lesung](Verlust verlust) { return Urteil{verlust, lesung.übernommen}; };
    // An index of this log: of its salt. One of a log begun afresh carries the salt before
    // any frame does, one of another pass through the file another salt.
    const bool indexEigen = index && index->salz == lesung.salz;
    if (lesung.rahmen == 0 && !(indexEigen && index->letzter > 0))
        return urteil(Verlust::Keiner);
    if (!lesung.kopf || (!lesung.eigene && !indexEigen))
        return urteil(Verlust::Kopf);
    if (!indexEigen)
        return urteil(lesung.dahinter ? Verlust::Beschädigt : Verlust::Keiner);
    // Everything the index counts reads: whatever else the index says, SQLite loses nothing.
    if (!lesung.dahinter && index->letzter <= lesung.übernommen)
        return urteil(Verlust::Keiner);
    // SQLite would write the frames up to where it stops over the newer pages that a
    // checkpoint took from behind that point. The count of those frames has no checksum: one
    // beyond the index's own count is no count.
    if (index->geschrieben <= index->letzter && index->geschrieben > lesung.übernommen)
        return urteil(Verlust::Eingeschrieben);
    if (lesung.dahinter)
        return urteil(Verlust::Beschädigt);
    return urteil(index->letzter > lesung.rahmen ? Verlust::Gekürzt : Verlust::Beschädigt);
}

} // namespace

namespace Protokolldatei {

bool NichtsÜbernehmen(Verlust verlust)
{
    return verlust == Verlust::Kopf || verlust == Verlust::Eingeschrieben;
}

Verlust Prüfen(const QString& datenbank)
{
    return Beurteilen(datenbank).verlust;
}

bool Leer(const QString& datenbank)
{
    return Beurteilen(datenbank).leer;
}

Stand Beurteilen(const QString& datenbank)
{
    const Urteil urteil = Urteilen(datenbank);
    return {urteil.verlust, urteil.verlust == Verlust::Keiner && urteil.übernommen == 0};
}

bool ÜbernahmeBegonnen(const QString& datenbank)
{
    const QByteArray log = Anfang(datenbank + QStringLiteral("-wal"), -1);
    if (log.size() < kopflänge)
        return false;
    const Lesung lesung = Lesen(log, 0);
    if (!lesung.kopf)
        return false;
    const qsizetype seitengröße = Groß(log.constData() + 8);
    const QByteArray seite1 = Anfang(datenbank, seitengröße);
    if (seite1.size() < seitengröße)
        return false;
    for (qint64 rahmen = 1; rahmen <= lesung.übernommen; ++rahmen) {
        const char* r =
            log.constData() + kopflänge + (rahmen - 1) * (rahmenkopflänge + seitengröße);
        if (Groß(r) == 1 &&
            std::memcmp(r + rahmenkopflänge, seite1.constData(), size_t(seitengröße)) == 0)
            return true;
    }
    return false;
}

} // namespace Protokolldatei
