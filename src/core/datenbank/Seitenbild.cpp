/*
 * Reads single pages of a database file through SQLite's file layer and decodes them by the file
 * format, without SQLite's own b-tree code, so that pages no tree reaches can be read too.
 * Seitenleser opens the file and takes the page size from its header; BaumseiteLesen gets a page's
 * children or keys from bytes already read. Blattzeilen goes further and takes each cell through
 * Varint, Nutzlast, Satz and Wert to whole rows. Only opening throws; later, unreadable bytes give
 * an empty result or a missing value.
 */
#include "Seitenbild.h"

#include "Datenbankfehler.h"
#include "Stammdateien.h"

#include <QFile>
#include <QSet>
#include <cstring>
#include <functional>
#include <sqlite3.h>

namespace {

// Big-endian, as the file stores its numbers: the bytes 0x10 0x00 give 4096. The caller must have
// checked that all `länge` bytes lie within `bytes`.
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
        // Eight bytes give 7 bits each and the ninth all its 8, which makes 64. A shorter one ends
        // at the first byte without the high bit: 0x81 0x00 is 1 << 7 | 0 = 128.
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

// The payload of a cell whose local part begins at `stelle` of page `seite`, with the overflow
// chain where the payload is longer than the page holds: SQLite's rule for a table's leaf
// (usable size U: at most U-35 bytes on the page, at least ((U-12)*32/255)-23).
std::optional<QByteArray> Nutzlast(const Seitenleser& leser, const QByteArray& seite,
                                   qsizetype stelle, qint64 länge,
                                   const std::function<bool(qint64)>& überlauf)
{
    const qint64 nutzbar = leser.Nutzbar();
    const qint64 höchstens = nutzbar - 35;
    const qint64 mindestens = ((nutzbar - 12) * 32 / 255) - 23;
    qint64 hier = länge;
    // With U = 4096 the bounds are 4061 and 489. A payload of 5000 keeps 489 + 4511 % 4092 = 908
    // bytes here and puts 4092 on one overflow page; one of 4062 would keep 4062, which is too
    // many, so it keeps 489.
    if (länge > höchstens) {
        hier = mindestens + (länge - mindestens) % (nutzbar - 4);
        if (hier > höchstens)
            hier = mindestens;
    }
    // A payload that overflows needs 4 more bytes on the page, for the number of its first
    // overflow page.
    if (länge < 0 || stelle + hier + (hier < länge ? 4 : 0) > nutzbar)
        return std::nullopt;
    QByteArray nutzlast = seite.mid(stelle, hier);
    qint64 weiter = hier < länge ? Zahl(seite, stelle + hier, 4) : 0;
    QSet<qint64> gesehen;
    while (nutzlast.size() < länge) {
        // The chain must neither end early (page 0) nor run in a circle, and the caller can refuse
        // any page through `überlauf` before it is read.
        if (weiter == 0 || gesehen.contains(weiter) || !überlauf(weiter))
            return std::nullopt;
        gesehen.insert(weiter);
        const QByteArray folge = leser.Seite(weiter);
        if (folge.size() < nutzbar)
            return std::nullopt;
        const qint64 rest = qMin<qint64>(länge - nutzlast.size(), nutzbar - 4);
        // The first 4 bytes of an overflow page name the next one; payload follows them.
        nutzlast.append(folge.mid(4, rest));
        weiter = Zahl(folge, 0, 4);
    }
    return nutzlast;
}

// The value of serial type `typ` at `stelle` of the record's body; moves `stelle` past it.
std::optional<Zellwert> Wert(const QByteArray& satz, qsizetype& stelle, qint64 typ)
{
    static const int breiten[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    Zellwert wert;
    // From 12 on the type holds the length: 19 is a text of (19 - 12) / 2 = 3 bytes, 18 a blob of
    // 3. Satz has already turned away negative types, which would index before the table.
    const qint64 breite = typ >= 12 ? (typ - 12) / 2 : (typ < 10 ? breiten[typ] : -1);
    if (breite < 0 || stelle + breite > satz.size())
        return std::nullopt;
    if (typ == 0) {
        // The numbers in `art` match SQLite's type codes: 1 integer, 2 float, 3 text, 4 blob, 5
        // null.
        wert.art = 5;
    } else if (typ <= 6 || typ == 8 || typ == 9) {
        wert.art = 1;
        // Types 8 and 9 are the constants 0 and 1 and take no bytes, so the loop leaves this start
        // value as it is. For the sign, one byte 0xff reads as 255, has its top bit set and
        // becomes 255 - 256 = -1.
        qint64 zahl = typ == 9 ? 1 : 0;
        for (qint64 i = 0; i < breite; ++i)
            zahl = (zahl << 8) | static_cast<quint8>(satz[stelle + i]);
        // Sign-extended from its width.
        if (breite > 0 && breite < 8 && (zahl >> (8 * breite - 1)) & 1)
            zahl -= qint64(1) << (8 * breite);
        wert.ganz = zahl;
    } else if (typ == 7) {
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | static_cast<quint8>(satz[stelle + i]);
        std::memcpy(&wert.zahl, &bits, sizeof bits);
        wert.art = 2;
    } else {
        wert.art = typ % 2 ? 3 : 4;
        wert.bytes = satz.mid(stelle, breite);
    }
    stelle += breite;
    return wert;
}

// The values of a record: its header of serial types, then their bytes.
std::optional<QList<Zellwert>> Satz(const QByteArray& satz)
{
    qsizetype stelle = 0;
    const std::optional<qint64> kopf = Varint(satz, stelle, satz.size());
    // The header's length counts its own varint too, so it can't be less than what was just read.
    if (!kopf || *kopf < stelle || *kopf > satz.size())
        return std::nullopt;
    QList<qint64> typen;
    while (stelle < *kopf) {
        const std::optional<qint64> typ = Varint(satz, stelle, *kopf);
        if (!typ || *typ == 10 || *typ == 11 || *typ < 0)
            return std::nullopt;
        typen.append(*typ);
    }
    QList<Zellwert> werte;
    stelle = static_cast<qsizetype>(*kopf);
    for (const qint64 typ : typen) {
        const std::optional<Zellwert> wert = Wert(satz, stelle, typ);
        if (!wert)
            return std::nullopt;
        werte.append(*wert);
    }
    // The values must fill the record exactly. The bytes 03 01 0f 2a 41 have a header of 3, then
    // the integer 42 and the text "A", and end at 5; a byte more or less rejects the record.
    if (stelle != satz.size())
        return std::nullopt;
    return werte;
}

} // namespace

Seitenleser::Seitenleser(const QString& pfad)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // SQLite's file layer leaves it to the caller to provide the memory of the file object, in the
    // size it states.
    m_speicher = std::make_unique<char[]>(static_cast<size_t>(vfs->szOsFile));
    auto* datei = reinterpret_cast<sqlite3_file*>(m_speicher.get());
    // SQLite reads past the name's end for parameters; its layer opens a database only by the
    // name it gives it itself.
    m_name = QFile::encodeName(Stammdateien::Sqlitedatei(pfad)) + QByteArray(4, '\0');
    int art = 0;
    if (vfs->xOpen(vfs, m_name.constData(), datei, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB,
                   &art) != SQLITE_OK) {
        // A failed open may still have set the methods, and then the file must be closed.
        if (datei->pMethods)
            datei->pMethods->xClose(datei);
        throw Datenbankfehler(SQLITE_CANTOPEN, QStringLiteral("%1 nicht lesbar").arg(pfad));
    }
    m_datei = datei;
    QByteArray kopf(100, '\0');
    sqlite3_int64 länge = 0;
    if (datei->pMethods->xFileSize(datei, &länge) != SQLITE_OK ||
        datei->pMethods->xRead(datei, kopf.data(), 100, 0) != SQLITE_OK) {
        // The destructor does not run when the constructor throws, so the file is closed here.
        datei->pMethods->xClose(datei);
        m_datei = nullptr;
        throw Datenbankfehler(SQLITE_NOTADB, QStringLiteral("%1 nicht lesbar").arg(pfad));
    }
    m_länge = länge;
    // 65536 does not fit the two bytes and is stored as 1. Byte 20 gives the bytes reserved at
    // each page's end: 4096 with 32 reserved leaves 4064 usable.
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
    // Runs before the members are destroyed, so the memory of the file object is still there.
    if (m_datei)
        m_datei->pMethods->xClose(m_datei);
}

QByteArray Seitenleser::Seite(qint64 nummer) const
{
    // Pages count from 1: with 4096 bytes each, page 3 begins at 8192. A page that does not lie
    // wholly within the length found at opening gives an empty array.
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
    // Page 1 carries the file's 100-byte header before its own, yet its cell pointers still count
    // from the page's start.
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
    // The count may be damaged, so the page's usable end bounds the loop as well.
    for (qsizetype i = 0; i < zellen && zeiger + 2 * i + 2 <= nutzbar; ++i) {
        qsizetype stelle = Zahl(seite, zeiger + 2 * i, 2);
        if (stelle < zeiger || stelle >= nutzbar) {
            // An unreadable cell of a table's leaf keeps its place as an empty key, so that a
            // position in `schlüssel` stays the cell's number.
            if (bild.art == Baumseite::Art::TabelleBlatt)
                bild.schlüssel.append(std::nullopt);
            continue;
        }
        if (innen) {
            if (stelle + 4 <= nutzbar)
                bild.kinder.append(Zahl(seite, stelle, 4));
        } else if (bild.art == Baumseite::Art::TabelleBlatt) {
            // The payload's length comes before the key and is read only to move `stelle` past it.
            const bool gelesen = Varint(seite, stelle, nutzbar).has_value();
            bild.schlüssel.append(gelesen ? Varint(seite, stelle, nutzbar) : std::nullopt);
        }
    }
    // The rightmost child stands in the page header, not in a cell, and is added last to keep the
    // children in key order.
    if (innen)
        bild.kinder.append(Zahl(seite, kopf + 8, 4));
    return bild;
}

QList<Blattzeile> Blattzeilen(const Seitenleser& leser, qint64 seite,
                              const std::function<bool(qint64)>& überlauf)
{
    QList<Blattzeile> zeilen;
    const QByteArray bytes = leser.Seite(seite);
    const int nutzbar = leser.Nutzbar();
    const qsizetype kopf = seite == 1 ? 100 : 0;
    if (bytes.size() < nutzbar || kopf + 8 > nutzbar ||
        SeitenartVon(static_cast<quint8>(bytes[kopf])) != Baumseite::Art::TabelleBlatt)
        return zeilen;
    // Every slot of the pointers before the cells begin, also beyond the count the header
    // gives: a count lowered leaves the pointer of the cell it hides.
    const qsizetype inhalt = Zahl(bytes, kopf + 5, 2) == 0 ? 65536 : Zahl(bytes, kopf + 5, 2);
    // If the cells begin at 4000 on a page other than the first, (4000 - 8) / 2 = 1996 slots are
    // tried, whatever the header counts. Slots are not compared with each other, so a row may
    // appear twice.
    const qsizetype zellen = qMax<qsizetype>(Zahl(bytes, kopf + 3, 2), (inhalt - kopf - 8) / 2);
    for (qsizetype i = 0; i < zellen && kopf + 8 + 2 * i + 2 <= nutzbar; ++i) {
        qsizetype stelle = Zahl(bytes, kopf + 8 + 2 * i, 2);
        // Also drops unused slots that hold zero, since no cell can begin within the page header.
        if (stelle < kopf + 8 || stelle >= nutzbar)
            continue;
        const std::optional<qint64> länge = Varint(bytes, stelle, nutzbar);
        const std::optional<qint64> schlüssel =
            länge ? Varint(bytes, stelle, nutzbar) : std::nullopt;
        if (!schlüssel)
            continue;
        const std::optional<QByteArray> nutzlast = Nutzlast(leser, bytes, stelle, *länge, überlauf);
        // A row is taken whole or not at all: a broken chain or a record that does not decode
        // drops it, and the next slot is tried.
        const std::optional<QList<Zellwert>> werte = nutzlast ? Satz(*nutzlast) : std::nullopt;
        if (werte)
            zeilen.append({*schlüssel, *werte});
    }
    return zeilen;
}
