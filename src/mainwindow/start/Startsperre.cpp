#include "Startsperre.h"

#include "Stammdateien.h"
#include "Testeingriffe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int gehalten = -1;
QByteArray gehaltenerName;

bool Gleich(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file or a folder takes the lock; anything else is not opened, so that no device is touched.
bool Sperrbar(const struct stat& angaben)
{
    return S_ISREG(angaben.st_mode) || S_ISDIR(angaben.st_mode);
}

// What makes the lock file: false when the disk had no room for it.
bool Beschriften(int datei)
{
    const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n';
    for (qsizetype geschrieben = 0; geschrieben < text.size();) {
        const ssize_t n = ::write(datei, text.constData() + geschrieben, text.size() - geschrieben);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        geschrieben += n;
    }
    return true;
}

struct Versuch
{
    std::optional<Startsperre::Ergebnis> ergebnis; // none: the name changed meanwhile, again
    int datei = -1;
};

// Opens what lies under the name, or makes the lock file where nothing does.
Versuch Öffnen(const QByteArray& name, bool& angelegt)
{
    using Startsperre::Ergebnis;
    angelegt = false;
    struct stat angaben = {};
    if (::stat(name.constData(), &angaben) == 0) {
        if (!Sperrbar(angaben))
            return {Ergebnis::KeineDatei};
        const int datei = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (datei >= 0)
            return {std::nullopt, datei};
        if (errno == ENOENT)
            return {}; // removed by a program that ended meanwhile
        return {errno == EACCES || errno == EPERM ? Ergebnis::KeinZugriff : Ergebnis::KeineSperre};
    }
    if (errno == ELOOP)
        return {Ergebnis::KeineDatei};
    if (errno != ENOENT)
        return {Ergebnis::NichtMöglich}; // a folder that cannot be entered, or none
    struct stat verweis = {};
    if (::lstat(name.constData(), &verweis) == 0)
        return {Ergebnis::KeineDatei}; // a link that leads nowhere: nothing is made at its end
    const int datei =
        ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (datei >= 0) {
        angelegt = true;
        return {std::nullopt, datei};
    }
    if (errno == EEXIST)
        return {}; // made by another start meanwhile
    return {errno == ENOSPC || errno == EDQUOT ? Ergebnis::KeinPlatz : Ergebnis::NichtMöglich};
}

// Gives up the file this start opened and holds the lock on; one it made goes again, while the
// lock still keeps every other start off it.
void Aufgeben(int datei, const QByteArray& name, bool angelegt)
{
    if (angelegt)
        ::unlink(name.constData());
    ::close(datei);
}

} // namespace

namespace Startsperre {

QString Pfad(const QString& ordner)
{
    return QDir(ordner).filePath(Dateiname);
}

Ergebnis Nehmen(const QString& ordner)
{
    const QString pfad = Pfad(ordner);
    // Before anything opens it: closing a descriptor on the database would give up SQLite's
    // locks there. Its own name is the lock's; a link or second name to another file is not.
    if (const Stammdateien::Schutz schutz = Stammdateien::AndereDatei(pfad))
        return schutz.art == Stammdateien::Art::Datenbank ? Ergebnis::Datenbankname
                                                          : Ergebnis::Programmdatei;
    const QByteArray name = QFile::encodeName(pfad);
    // A program that ends removes its file while another start may have it open; the lock is
    // taken on the file that has the name afterwards. Bounded: a name that changes without end
    // is no lock to rely on.
    for (int versuch = 0; versuch < 100; ++versuch) {
        bool angelegt = false;
        const Versuch offen = Öffnen(name, angelegt);
        if (offen.ergebnis)
            return *offen.ergebnis;
        if (offen.datei < 0)
            continue;
        const int datei = offen.datei;
        try {
            Eingriff(QStringLiteral("Startsperre geöffnet"), pfad);
        } catch (...) {
            ::close(datei);
            throw;
        }
        int gesperrt = -1;
        do
            gesperrt = ::flock(datei, LOCK_EX | LOCK_NB);
        while (gesperrt != 0 && errno == EINTR);
        if (gesperrt != 0) {
            const bool besetzt = errno == EWOULDBLOCK;
            // Only the holder removes the file, also one this start made: another start may
            // have opened it meanwhile and hold the lock on it now.
            ::close(datei);
            return besetzt ? Ergebnis::Besetzt : Ergebnis::KeineSperre;
        }
        struct stat offenAngaben = {};
        struct stat jetzt = {};
        if (::fstat(datei, &offenAngaben) != 0 || ::stat(name.constData(), &jetzt) != 0 ||
            !Gleich(offenAngaben, jetzt)) {
            ::close(datei);
            continue;
        }
        if (!Sperrbar(offenAngaben)) {
            ::close(datei);
            return Ergebnis::KeineDatei;
        }
        if (angelegt && !Beschriften(datei)) {
            const bool voll = errno == ENOSPC || errno == EDQUOT;
            Aufgeben(datei, name, angelegt);
            return voll ? Ergebnis::KeinPlatz : Ergebnis::NichtMöglich;
        }
        gehalten = datei;
        gehaltenerName = name;
        return Ergebnis::Genommen;
    }
    return Ergebnis::KeineSperre;
}

void Freigeben()
{
    if (gehalten < 0)
        return;
    // The name goes while the lock is still held: a start that opened the file meanwhile finds
    // another file under the name, or none, and takes its lock there.
    struct stat offen = {};
    struct stat name = {};
    if (::fstat(gehalten, &offen) == 0 && S_ISREG(offen.st_mode) &&
        ::lstat(gehaltenerName.constData(), &name) == 0 && S_ISREG(name.st_mode) &&
        Gleich(offen, name))
        ::unlink(gehaltenerName.constData());
    ::close(gehalten);
    gehalten = -1;
    gehaltenerName.clear();
}

} // namespace Startsperre
