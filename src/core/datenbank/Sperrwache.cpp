#include "Sperrwache.h"

#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// The next field of a line of /proc/locks from `zeichen` on, spaces before it skipped.
const char* Feld(const char*& zeichen, const char* ende)
{
    while (zeichen < ende && *zeichen == ' ')
        ++zeichen;
    const char* anfang = zeichen;
    while (zeichen < ende && *zeichen != ' ')
        ++zeichen;
    return anfang;
}

} // namespace

Sperrwache::Sperrwache(const QString& datenbankpfad)
    : m_liste(::open("/proc/locks", O_RDONLY | O_CLOEXEC))
{
    m_datei.pfad = datenbankpfad;
    m_datei.byte = leserbytes;
    m_index.pfad = datenbankpfad + QStringLiteral("-shm");
    m_index.byte = indexbyte;
    for (Gesperrt* g : {&m_datei, &m_index})
        g->gefunden = Kennung(g->pfad, g->gerät, g->knoten);
}

Sperrwache::~Sperrwache()
{
    if (m_liste >= 0)
        ::close(m_liste);
}

QString Sperrwache::Verloren()
{
    // Without the list nothing can be told; the commit goes ahead as it would without the check.
    if (m_liste < 0 || ::lseek(m_liste, 0, SEEK_SET) != 0)
        return {};
    m_text.resize(0);
    char puffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_liste, puffer, sizeof puffer);
        if (n < 0)
            return {};
        if (n == 0)
            break;
        m_text.append(puffer, n);
    }
    // Lines as "1: POSIX  ADVISORY  READ 4711 fe:00:1234 128 128" (end "EOF" for the rest of the
    // file); a lock still waited for has "->" after its number.
    const long eigene = ::getpid();
    bool gehalten[2] = {false, false};
    const Gesperrt* dateien[2] = {&m_datei, &m_index};
    const char* zeichen = m_text.constData();
    const char* textende = zeichen + m_text.size();
    while (zeichen < textende) {
        const char* ende = static_cast<const char*>(std::memchr(zeichen, '\n', textende - zeichen));
        if (!ende)
            ende = textende;
        const char* z = zeichen;
        zeichen = ende + 1;
        Feld(z, ende);
        if (std::strncmp(Feld(z, ende), "POSIX", 5) != 0)
            continue;
        Feld(z, ende);
        Feld(z, ende);
        if (std::strtol(Feld(z, ende), nullptr, 10) != eigene)
            continue;
        char* rest = nullptr;
        const unsigned long haupt = std::strtoul(Feld(z, ende), &rest, 16);
        const unsigned long neben = std::strtoul(rest + 1, &rest, 16);
        const unsigned long long knoten = std::strtoull(rest + 1, nullptr, 10);
        const long long anfang = std::strtoll(Feld(z, ende), nullptr, 10);
        const char* bis = Feld(z, ende);
        const bool bisEnde = *bis == 'E';
        const long long letztes = bisEnde ? 0 : std::strtoll(bis, nullptr, 10);
        for (int i = 0; i < 2; ++i) {
            const Gesperrt& g = *dateien[i];
            if (g.gefunden && ::major(g.gerät) == haupt && ::minor(g.gerät) == neben &&
                g.knoten == knoten && anfang <= g.byte && (bisEnde || g.byte <= letztes))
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
