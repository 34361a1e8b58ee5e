#include "Sperrwache.h"

#include <QByteArrayView>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// SQLite's unix locks: a connection in the log mode keeps a shared lock on the database file's
// reader bytes (from 0x40000002 on) and one on byte 128 of the index for as long as it is open.
constexpr off_t leserbytes = 0x40000002;
constexpr off_t indexbyte = 128;

// The text the system shows for a descriptor, read in one piece from its start (a piece that
// fills the buffer is read again into a bigger one); false when it cannot be read.
bool Lesen(int angaben, QByteArray& puffer)
{
    if (puffer.size() < 4096)
        puffer.resize(4096);
    ssize_t gelesen = -1;
    while ((gelesen = ::pread(angaben, puffer.data(), puffer.size(), 0)) == puffer.size())
        puffer.resize(puffer.size() * 2);
    if (gelesen < 0)
        return false;
    puffer.truncate(gelesen);
    return true;
}

// A failure that passes: the process or the system is short of descriptors or memory for a
// moment. Any other (no /proc, no right to read it) stays for the whole run.
bool Vorübergehend(int fehler)
{
    return fehler == EMFILE || fehler == ENFILE || fehler == ENOMEM || fehler == EAGAIN ||
           fehler == EINTR;
}

// The notice for the clerk and who is told that one waits: one for the process, since the
// notice is given once a run whichever connection finds it.
std::mutex hinweisSperre;
QString hinweis;
std::function<void()> hinweisempfänger;

// The next field of a line from `zeichen` on, blanks and tabs before it skipped.
QByteArrayView Feld(const char*& zeichen, const char* ende)
{
    while (zeichen < ende && (*zeichen == ' ' || *zeichen == '\t'))
        ++zeichen;
    const char* anfang = zeichen;
    while (zeichen < ende && *zeichen != ' ' && *zeichen != '\t')
        ++zeichen;
    return QByteArrayView(anfang, zeichen - anfang);
}

} // namespace

bool Sperrwache::Sperrt(const QByteArray& fdinfo, off_t byte)
{
    const char* zeichen = fdinfo.constData();
    const char* textende = zeichen + fdinfo.size();
    while (zeichen < textende) {
        const char* ende = static_cast<const char*>(std::memchr(zeichen, '\n', textende - zeichen));
        if (!ende)
            ende = textende;
        const char* z = zeichen;
        zeichen = ende + 1;
        if (Feld(z, ende) != "lock:")
            continue;
        // "1:", then "->" for a lock still waited for, "POSIX", "ADVISORY", "READ", the process,
        // the file, the first byte and the last (or "EOF").
        Feld(z, ende);
        if (Feld(z, ende) != "POSIX")
            continue;
        Feld(z, ende);
        if (Feld(z, ende) == "UNLCK")
            continue;
        Feld(z, ende);
        Feld(z, ende);
        bool zahl = false;
        const qint64 anfang = Feld(z, ende).toLongLong(&zahl);
        if (!zahl)
            continue;
        const QByteArrayView bis = Feld(z, ende);
        const qint64 letztes = bis == "EOF" ? -1 : bis.toLongLong(&zahl);
        if (zahl && anfang <= byte && (letztes < 0 || byte <= letztes))
            return true;
    }
    return false;
}

Sperrwache::Sperrwache(const QString& datenbankpfad, const QString& sqlitename)
    : m_datenbankpfad(datenbankpfad)
{
    m_datei.pfad = sqlitename;
    m_datei.byte = leserbytes;
    m_index.pfad = sqlitename + QStringLiteral("-shm");
    m_index.byte = indexbyte;
    for (Gesperrt* g : {&m_datei, &m_index})
        g->systempfad = QFile::encodeName(g->pfad);
    QString datei;
    Erstmals(Ansehen(true, datei), datei);
}

Sperrwache::~Sperrwache()
{
    for (Gesperrt* g : {&m_datei, &m_index})
        Schließen(*g);
}

void Sperrwache::Schließen(Gesperrt& datei)
{
    for (const Deskriptor& d : std::as_const(datei.deskriptoren))
        if (d.angaben >= 0)
            ::close(d.angaben);
    datei.deskriptoren.clear();
}

bool Sperrwache::Suchen(Gesperrt& datei, dev_t gerät, ino_t knoten)
{
    Schließen(datei);
    DIR* liste = ::opendir("/proc/self/fd");
    if (!liste) {
        m_fehler = errno;
        return false;
    }
    const int eigener = ::dirfd(liste);
    while (const dirent* eintrag = ::readdir(liste)) {
        bool zahl = false;
        const int nummer = QByteArray(eintrag->d_name).toInt(&zahl);
        struct stat offen = {};
        if (!zahl || nummer == eigener || ::fstat(nummer, &offen) != 0 || offen.st_dev != gerät ||
            offen.st_ino != knoten)
            continue;
        const QByteArray pfad = "/proc/self/fdinfo/" + QByteArray::number(nummer);
        const int angaben = ::open(pfad.constData(), O_RDONLY | O_CLOEXEC);
        if (angaben < 0)
            m_fehler = errno;
        datei.deskriptoren.append({nummer, angaben});
    }
    ::closedir(liste);
    return true;
}

Sperrwache::Stand Sperrwache::Ansehen(Gesperrt& datei, bool neuSuchen)
{
    struct stat info = {};
    // A file put in its place (deleted and made anew by another program) is no longer the one
    // this connection uses.
    if (::stat(datei.systempfad.constData(), &info) != 0)
        return Stand::Ersetzt;
    if (neuSuchen && !Suchen(datei, info.st_dev, info.st_ino))
        return Stand::Unbekannt;
    bool offen = false;
    for (const Deskriptor& d : std::as_const(datei.deskriptoren)) {
        struct stat eigene = {};
        if (::fstat(d.nummer, &eigene) != 0 || eigene.st_dev != info.st_dev ||
            eigene.st_ino != info.st_ino)
            continue;
        offen = true;
        if (d.angaben < 0)
            return Stand::Unbekannt;
        if (!Lesen(d.angaben, m_puffer)) {
            m_fehler = errno;
            return Stand::Unbekannt;
        }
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

void Sperrwache::Erstmals(Stand stand, const QString& datei)
{
    switch (stand) {
    case Stand::Gehalten:
        m_bestätigt = true;
        m_unlesbar = false;
        return;
    case Stand::Unbekannt:
        if (Vorübergehend(m_fehler)) {
            Unlesbar(datei);
            return;
        }
        Blind(QStringLiteral("Das System lässt die Sperren des Programms auf \"%1\" nicht lesen.")
                  .arg(datei),
              QString::fromLocal8Bit(std::strerror(m_fehler)));
        return;
    case Stand::Fehlt:
    case Stand::Ersetzt:
        Blind(QStringLiteral("Das System zeigt die Sperre des Programms auf \"%1\" nicht an.")
                  .arg(datei));
        return;
    }
}

void Sperrwache::Unlesbar(const QString& datei)
{
    // The next look seeks the descriptors afresh: one that could not be opened has none.
    m_neuSuchen = true;
    if (m_unlesbar)
        return;
    m_unlesbar = true;
    qWarning().noquote() << QStringLiteral("Die Sperren des Programms auf \"%1\" lassen sich "
                                           "gerade nicht lesen (%2); die Änderung wird "
                                           "ungeprüft gespeichert, die nächste wieder geprüft.")
                                .arg(datei, QString::fromLocal8Bit(std::strerror(m_fehler)));
}

void Sperrwache::Blind(const QString& warum, const QString& systemfehler)
{
    m_blind = true;
    // Once a run, however often the database is opened again.
    static bool gesagt = false;
    if (std::exchange(gesagt, true))
        return;
    const QString grund =
        systemfehler.isEmpty() ? warum : QStringLiteral("%1 (%2)").arg(warum, systemfehler);
    qWarning().noquote() << grund
                         << QStringLiteral("Ob es seine Sperren auf die Datenbank behält, wird "
                                           "bis zum Ende dieses Laufs nicht geprüft.");
    std::function<void()> empfänger;
    {
        const std::lock_guard sperre(hinweisSperre);
        hinweis = QStringLiteral("Dieses Programm kann nicht prüfen, ob es seine Sperren auf die "
                                 "Datenbank \"%1\" behält: %2 Öffnet ein anderes Programm die "
                                 "Datenbank, während dieses läuft, können Änderungen verloren "
                                 "gehen. Öffnen Sie sie deshalb in keinem anderen Programm, "
                                 "solange dieses läuft.")
                      .arg(QDir::toNativeSeparators(m_datenbankpfad), warum);
        empfänger = hinweisempfänger;
    }
    if (empfänger)
        empfänger();
}

QString Sperrwache::HinweisAbholen()
{
    const std::lock_guard sperre(hinweisSperre);
    return std::exchange(hinweis, {});
}

void Sperrwache::HinweisempfängerSetzen(std::function<void()> empfänger)
{
    const std::lock_guard sperre(hinweisSperre);
    hinweisempfänger = std::move(empfänger);
}

QString Sperrwache::Verloren()
{
    if (!m_verloren.isEmpty() || m_blind)
        return m_verloren;
    QString datei;
    // After a look that could not read the system's view, this one seeks it afresh.
    Stand stand = Ansehen(std::exchange(m_neuSuchen, false), datei);
    if (!m_bestätigt) {
        Erstmals(stand, datei);
        return {};
    }
    // A second look, with the descriptors sought afresh, before the change is refused.
    if (stand == Stand::Fehlt || stand == Stand::Ersetzt)
        stand = Ansehen(true, datei);
    switch (stand) {
    case Stand::Gehalten:
        m_unlesbar = false;
        return {};
    case Stand::Unbekannt:
        // Cannot tell: the change goes through rather than be lost to a false alarm.
        Unlesbar(datei);
        return {};
    case Stand::Fehlt:
    case Stand::Ersetzt:
        break;
    }
    m_verloren = datei;
    return m_verloren;
}
