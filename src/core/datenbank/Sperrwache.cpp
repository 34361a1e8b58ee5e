#include "Sperrwache.h"

#include <QByteArrayList>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SQLite's unix locks: a connection in the log mode keeps a shared lock on the database file's
// reader bytes (from 0x40000002 on) and one on byte 128 of the index for as long as it is open.
constexpr off_t leserbytes = 0x40000002;
constexpr off_t indexbyte = 128;

bool Gleich(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The descriptors of this process that refer to the file `info` describes.
QList<int> Deskriptoren(const struct stat& info)
{
    QList<int> gefunden;
    DIR* liste = ::opendir("/proc/self/fd");
    if (!liste)
        return gefunden;
    const int eigener = ::dirfd(liste);
    while (const dirent* eintrag = ::readdir(liste)) {
        bool zahl = false;
        const int deskriptor = QByteArray(eintrag->d_name).toInt(&zahl);
        struct stat offen = {};
        if (zahl && deskriptor != eigener && ::fstat(deskriptor, &offen) == 0 &&
            Gleich(offen, info))
            gefunden.append(deskriptor);
    }
    ::closedir(liste);
    return gefunden;
}

// The text the system shows for the descriptor, read in one piece (a piece that fills the buffer
// is read again into a bigger one); false when it cannot be read.
bool Fdinfo(int deskriptor, QByteArray& puffer)
{
    const QByteArray pfad = "/proc/self/fdinfo/" + QByteArray::number(deskriptor);
    const int datei = ::open(pfad.constData(), O_RDONLY | O_CLOEXEC);
    if (datei < 0)
        return false;
    if (puffer.size() < 4096)
        puffer.resize(4096);
    ssize_t gelesen = -1;
    while ((gelesen = ::pread(datei, puffer.data(), puffer.size(), 0)) == puffer.size())
        puffer.resize(puffer.size() * 2);
    ::close(datei);
    if (gelesen < 0)
        return false;
    puffer.truncate(gelesen);
    return true;
}

} // namespace

bool Sperrwache::Sperrt(const QByteArray& fdinfo, off_t byte)
{
    for (const QByteArray& zeile : fdinfo.split('\n')) {
        if (!zeile.startsWith("lock:"))
            continue;
        // "1:", then "->" for a lock still waited for, "POSIX", "ADVISORY", "READ", the process,
        // the file, the first byte and the last (or "EOF").
        const QByteArrayList felder = zeile.mid(5).simplified().split(' ');
        if (felder.size() < 8 || felder[1] != "POSIX" || felder[3] == "UNLCK")
            continue;
        bool zahl = false;
        const qint64 anfang = felder[6].toLongLong(&zahl);
        if (!zahl)
            continue;
        const qint64 ende = felder[7] == "EOF" ? -1 : felder[7].toLongLong(&zahl);
        if (zahl && anfang <= byte && (ende < 0 || byte <= ende))
            return true;
    }
    return false;
}

Sperrwache::Sperrwache(const QString& datenbankpfad)
{
    m_datei.pfad = datenbankpfad;
    m_datei.byte = leserbytes;
    m_index.pfad = datenbankpfad + QStringLiteral("-shm");
    m_index.byte = indexbyte;
    QString datei;
    const Stand stand = Ansehen(true, datei);
    if (stand != Stand::Gehalten)
        Unbestimmt(QStringLiteral("Das System zeigt die Sperre des Programms auf \"%1\" nicht an.")
                       .arg(datei));
}

Sperrwache::Stand Sperrwache::Ansehen(Gesperrt& datei, bool neuSuchen)
{
    struct stat info = {};
    // A file put in its place (deleted and made anew by another program) is no longer the one
    // this connection uses.
    if (::stat(QFile::encodeName(datei.pfad).constData(), &info) != 0)
        return Stand::Ersetzt;
    if (neuSuchen)
        datei.deskriptoren = Deskriptoren(info);
    bool offen = false;
    for (const int deskriptor : datei.deskriptoren) {
        struct stat eigene = {};
        if (::fstat(deskriptor, &eigene) != 0 || !Gleich(eigene, info))
            continue;
        offen = true;
        if (!Fdinfo(deskriptor, m_puffer))
            return Stand::Unbekannt;
        if (Sperrt(m_puffer, datei.byte))
            return Stand::Gehalten;
    }
    if (!offen)
        return neuSuchen ? Stand::Ersetzt : Ansehen(datei, true);
    return Stand::Fehlt;
}

Sperrwache::Stand Sperrwache::Ansehen(bool neuSuchen, QString& datei)
{
    for (Gesperrt* gesperrt : {&m_datei, &m_index}) {
        const Stand stand = Ansehen(*gesperrt, neuSuchen);
        if (stand != Stand::Gehalten) {
            datei = QFileInfo(gesperrt->pfad).fileName();
            return stand;
        }
    }
    return Stand::Gehalten;
}

void Sperrwache::Unbestimmt(const QString& warum)
{
    if (m_blind)
        return;
    m_blind = true;
    qWarning().noquote() << warum
                         << QStringLiteral("Ob es seine Sperren auf die Datenbank behält, wird "
                                           "bis zum Ende dieses Laufs nicht geprüft.");
}

QString Sperrwache::Verloren()
{
    if (!m_verloren.isEmpty() || m_blind)
        return m_verloren;
    QString datei;
    Stand stand = Ansehen(false, datei);
    if (stand == Stand::Gehalten)
        return {};
    // A second look, with the descriptors sought afresh, before the change is refused.
    if (stand != Stand::Unbekannt)
        stand = Ansehen(true, datei);
    switch (stand) {
    case Stand::Gehalten:
        return {};
    case Stand::Unbekannt:
        Unbestimmt(QStringLiteral("Die Sperren des Programms auf \"%1\" lassen sich nicht lesen.")
                       .arg(datei));
        return {};
    case Stand::Fehlt:
    case Stand::Ersetzt:
        break;
    }
    m_verloren = datei;
    return m_verloren;
}
