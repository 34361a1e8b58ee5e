#include "Sperrwache.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// SQLite's unix locks: a connection in the log mode keeps a shared lock on the database file's
// reader bytes (from 0x40000002 on) and one on byte 128 of the index for as long as it is open.
constexpr off_t leserbytes = 0x40000002;
constexpr off_t indexbyte = 128;

bool Kennung(const QString& pfad, dev_t& gerät, ino_t& knoten)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(pfad).constData(), &info) != 0)
        return false;
    gerät = info.st_dev;
    knoten = info.st_ino;
    return true;
}

// The system's list of locks; nothing where it cannot be read.
std::optional<QByteArray> Sperrliste()
{
    QByteArray text;
    const int offen = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    if (offen < 0)
        return std::nullopt;
    char puffer[16384];
    for (;;) {
        const ssize_t n = ::read(offen, puffer, sizeof puffer);
        if (n < 0) {
            ::close(offen);
            return std::nullopt;
        }
        if (n == 0)
            break;
        text.append(puffer, n);
    }
    ::close(offen);
    return text;
}

} // namespace

Sperrwache::Sperrwache(const QString& datenbankpfad)
{
    m_datei.pfad = datenbankpfad;
    m_datei.byte = leserbytes;
    m_index.pfad = datenbankpfad + QStringLiteral("-shm");
    m_index.byte = indexbyte;
    for (Gesperrt* g : {&m_datei, &m_index})
        g->gefunden = Kennung(g->pfad, g->gerät, g->knoten);
}

QString Sperrwache::Verloren() const
{
    bool gehalten[2] = {false, false};
    const Gesperrt* dateien[2] = {&m_datei, &m_index};
    // Lines as "1: POSIX  ADVISORY  READ 4711 fe:00:1234 128 128" (end "EOF" for the rest of the
    // file); "->" marks a lock still waited for.
    const QByteArray eigene = QByteArray::number(::getpid());
    const std::optional<QByteArray> liste = Sperrliste();
    // Without the list nothing can be told; the commit goes ahead as it would without the check.
    if (!liste)
        return {};
    for (const QByteArray& zeile : liste->split('\n')) {
        const QList<QByteArray> teile = zeile.simplified().split(' ');
        if (teile.size() < 8 || teile[1] != "POSIX" || teile[4] != eigene)
            continue;
        const QList<QByteArray> kennung = teile[5].split(':');
        if (kennung.size() != 3)
            continue;
        bool ok = true;
        const unsigned haupt = kennung[0].toUInt(&ok, 16);
        const unsigned neben = kennung[1].toUInt(&ok, 16);
        const qulonglong knoten = kennung[2].toULongLong();
        const qlonglong anfang = teile[6].toLongLong();
        const bool bisEnde = teile[7] == "EOF";
        const qlonglong ende = bisEnde ? 0 : teile[7].toLongLong();
        for (int i = 0; i < 2; ++i) {
            const Gesperrt& g = *dateien[i];
            if (g.gefunden && ::major(g.gerät) == haupt && ::minor(g.gerät) == neben &&
                g.knoten == knoten && anfang <= g.byte && (bisEnde || g.byte <= ende))
                gehalten[i] = true;
        }
    }
    for (int i = 0; i < 2; ++i) {
        const Gesperrt& g = *dateien[i];
        dev_t gerät = 0;
        ino_t knoten = 0;
        // A file put in its place (deleted and made anew by another program) is no longer the
        // one this connection uses.
        if (!g.gefunden || !gehalten[i] || !Kennung(g.pfad, gerät, knoten) || gerät != g.gerät ||
            knoten != g.knoten)
            return QFileInfo(g.pfad).fileName();
    }
    return {};
}
