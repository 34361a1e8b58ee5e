/*
 * Moves the calling thread into a mount namespace of its own and, on top of that, lays a fresh
 * folder over the system's serial lock folder. EigenerMountNamensraum tries the plain way first
 * and takes a user namespace only when the right is missing and the caller allows it. It reports
 * failures as text, while EigenerSperrordner returns an empty string for them, and the system's
 * folder stays in use.
 */
#include "Namensraum.h"
#include "SerielleSchnittstelle.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool Schreiben(const char* datei, const QByteArray& inhalt)
{
    const int fd = ::open(datei, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The kernel takes an ID map only in a single write, so a short write counts as a failure and
    // is not continued.
    const bool ganz = ::write(fd, inhalt.constData(), inhalt.size()) == inhalt.size();
    ::close(fd);
    return ganz;
}

} // namespace

QString Systemfehler(const char* was)
{
    // errno must still be that of the failed call, so no other system call may come in between.
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(was), QString::fromUtf8(strerror(errno)));
}

QString EigenerMountNamensraum(bool alsBenutzer)
{
    if (::unshare(CLONE_NEWNS) != 0) {
        if (errno != EPERM || !alsBenutzer)
            return Systemfehler("unshare(CLONE_NEWNS)");
        // Both IDs must be read before unshare: in the new user namespace they have no mapping yet
        // and would read as the overflow ID.
        const uid_t benutzer = ::geteuid();
        const gid_t gruppe = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return Systemfehler("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
        // Without "deny" first, the kernel refuses the group map to an unprivileged process. User
        // 1000 gives "0 1000 1": ID 0 inside is 1000 outside, for one ID.
        if (!Schreiben("/proc/self/setgroups", "deny") ||
            !Schreiben("/proc/self/uid_map",
                       QByteArray("0 ") + QByteArray::number(benutzer) + " 1") ||
            !Schreiben("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gruppe) + " 1"))
            return Systemfehler("uid_map");
    }
    // Mounts made here stay here.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Systemfehler("mount --make-rprivate /");
    return {};
}

QString EigenerSperrordner()
{
    // Not as another user: a user namespace would make the whole process root over its files.
    if (::geteuid() != 0)
        return {};
    // Links are resolved so that the comparison below sees real folders; a folder that does not
    // exist gives an empty path.
    const QString system = QFileInfo(SerielleSchnittstelle::Sperrordner()).canonicalFilePath();
    const QString temp = QFileInfo(QDir::tempPath()).canonicalFilePath();
    // A lock folder that holds the temporary folder (/tmp where no other is writable) stays.
    if (system.isEmpty() || system == QStringLiteral("/") || temp == system ||
        temp.startsWith(system + u'/'))
        return {};
    QByteArray vorlage =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/brevolux-sperren-XXXXXX"));
    // mkdtemp writes the chosen name into vorlage itself, which from here on is the real path.
    if (!::mkdtemp(vorlage.data()))
        return {};
    const QString eigener = QFile::decodeName(vorlage);
    if (!EigenerMountNamensraum(false).isEmpty() ||
        ::mount(vorlage.constData(), QFile::encodeName(system).constData(), nullptr, MS_BIND,
                nullptr) != 0) {
        QDir(eigener).removeRecursively();
        return {};
    }
    return eigener;
}
