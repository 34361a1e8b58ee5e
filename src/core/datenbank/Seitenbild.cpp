#include "Seitenbild.h"

#include "Datenbankfehler.h"
#include "Stammdateien.h"

#include <QFile>
#include <QSet>
#include <sqlite3.h>

namespace {

quint32 Zahl(const QByteArray& bytes, qsizetype stelle, int länge)
{
    quint32 wert = 0;
    for (int i = 0; i < länge; ++i)
        wert = wert << 8 | static_cast<quint8>(bytes[stelle + i]);
    return wert;
}

// SQLite's variable-length integer at `stelle`, read no further than `ende`; moves `stelle`
// past it.
std::optional<qint64> Varint(const QByteArray& bytes, qsizetype& stelle, qsizetype ende)
{
    quint64 wert = 0;
    for (int i = 0; i < 9; ++i) {
        if (stelle >= ende)
            return std::nullopt;
        const auto byte = static_cast<quint8>(bytes[stelle++]);
        if (i == 8)
            return static_cast<qint64>(wert << 8 | byte);
        wert = wert << 7 | (byte & 0x7f);
        if (!(byte & 0x80))
            return static_cast<qint64>(wert);
    }
    return std::nullopt;
}

Baumseite::Art SeitenartVon(quint8 kennung)
{
    switch (kennung) {
    case 0x05:
        return Baumseite::Art::TabelleInnen;
    case 0x0d:
        return Baumseite::Art::TabelleBlatt;
    case 0x02:
        return Baumseite::Art::IndexInnen;
    case 0x0a:
        return Baumseite::Art::IndexBlatt;
    default:
        return Baumseite::Art::Keine;
    }
}

} // namespace

Seitenleser::Seitenleser(const QString& pfad)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    m_speicher = std::make_unique<char[]>(static_cast<size_t>(vfs->szOsFile));
    auto* datei = reinterpret_cast<sqlite3_file*>(m_speicher.get());
    // SQLite reads past the name's end for parameters; its layer opens a database only by the
    // name it gives it itself.
    m_name = QFile::encodeName(Stammdateien::Sqlitedatei(pfad)) + QByteArray(4, '\0');
    int art = 0;
    if (vfs->xOpen(vfs, m_name.constData(), datei, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB,
                   &art) != SQLITE_OK) {
        if (datei->pMethods)
            datei->pMethods->xClose(datei);
        throw Datenbankfehler(SQLITE_CANTOPEN, QStringLiteral("%1 nicht lesbar").arg(pfad));
    }
    m_datei = datei;
    QByteArray kopf(100, '\0');
    sqlite3_int64 länge = 0;
    if (datei->pMethods->xFileSize(datei, &länge) != SQLITE_OK ||
        datei->pMethods->xRead(datei, kopf.data(), 100, 0) != SQLITE_OK) {
        datei->pMethods->xClose(datei);
        m_datei = nullptr;
        throw Datenbankfehler(SQLITE_NOTADB, QStringLiteral("%1 nicht lesbar").arg(pfad));
    }
    m_länge = länge;
    m_seitengröße = Zahl(kopf, 16, 2) == 1 ? 65536 : static_cast<int>(Zahl(kopf, 16, 2));
    m_nutzbar = m_seitengröße - static_cast<quint8>(kopf[20]);
    if (m_seitengröße < 512 || m_nutzbar < 480) {
        datei->pMethods->xClose(datei);
        m_datei = nullptr;
        throw Datenbankfehler(SQLITE_NOTADB, QStringLiteral("%1 nicht lesbar").arg(pfad));
    }
}

Seitenleser::~Seitenleser()
{
    if (m_datei)
        m_datei->pMethods->xClose(m_datei);
}

QByteArray Seitenleser::Seite(qint64 nummer) const
{
    const qint64 stelle = (nummer - 1) * m_seitengröße;
    if (nummer < 1 || stelle + m_seitengröße > m_länge)
        return {};
    QByteArray seite(m_seitengröße, Qt::Uninitialized);
    if (m_datei->pMethods->xRead(m_datei, seite.data(), m_seitengröße, stelle) != SQLITE_OK)
        return {};
    return seite;
}

Baumseite BaumseiteLesen(const QByteArray& seite, qint64 nummer, int nutzbar)
{
    Baumseite bild;
    const qsizetype kopf = nummer == 1 ? 100 : 0;
    if (seite.size() < nutzbar || kopf + 12 > nutzbar)
        return bild;
    bild.art = SeitenartVon(static_cast<quint8>(seite[kopf]));
    if (bild.art == Baumseite::Art::Keine)
        return bild;
    const bool innen =
        bild.art == Baumseite::Art::TabelleInnen || bild.art == Baumseite::Art::IndexInnen;
    const qsizetype zeiger = kopf + (innen ? 12 : 8);
    const qsizetype zellen = Zahl(seite, kopf + 3, 2);
    for (qsizetype i = 0; i < zellen && zeiger + 2 * i + 2 <= nutzbar; ++i) {
        qsizetype stelle = Zahl(seite, zeiger + 2 * i, 2);
        if (stelle < zeiger || stelle >= nutzbar) {
            if (bild.art == Baumseite::Art::TabelleBlatt)
                bild.schlüssel.append(std::nullopt);
            continue;
        }
        if (innen) {
            if (stelle + 4 <= nutzbar)
                bild.kinder.append(Zahl(seite, stelle, 4));
        } else if (bild.art == Baumseite::Art::TabelleBlatt) {
            const bool gelesen = Varint(seite, stelle, nutzbar).has_value();
            bild.schlüssel.append(gelesen ? Varint(seite, stelle, nutzbar) : std::nullopt);
        }
    }
    if (innen)
        bild.kinder.append(Zahl(seite, kopf + 8, 4));
    return bild;
}

QList<qint64> Teilbaumschlüssel(const Seitenleser& leser, qint64 seite, int höchstens)
{
    QList<qint64> schlüssel;
    QList<qint64> offen{seite};
    QSet<qint64> gesehen;
    while (!offen.isEmpty() && gesehen.size() < höchstens) {
        const qint64 nummer = offen.takeLast();
        if (gesehen.contains(nummer))
            continue;
        gesehen.insert(nummer);
        const Baumseite bild = BaumseiteLesen(leser.Seite(nummer), nummer, leser.Nutzbar());
        if (bild.art == Baumseite::Art::TabelleInnen)
            offen.append(bild.kinder);
        for (const std::optional<qint64>& s : bild.schlüssel)
            if (s)
                schlüssel.append(*s);
    }
    return schlüssel;
}
