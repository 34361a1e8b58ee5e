#include "Kleindatentraeger.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString Systemfehler(const char* was)
{
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(was), QString::fromUtf8(strerror(errno)));
}

bool Schreiben(const char* datei, const QByteArray& inhalt)
{
    const int fd = ::open(datei, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ganz = ::write(fd, inhalt.constData(), inhalt.size()) == inhalt.size();
    ::close(fd);
    return ganz;
}

// A mount namespace of the calling thread, private to it; as another user than root inside a
// user namespace in which it is root. Empty on success.
QString EigenerNamensraum()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        if (errno != EPERM)
            return Systemfehler("unshare(CLONE_NEWNS)");
        const uid_t benutzer = ::geteuid();
        const gid_t gruppe = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return Systemfehler("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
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

} // namespace

Kleindatenträger::Kleindatenträger(QString ordner, qint64 größe) : m_ordner(std::move(ordner))
{
    if (!QDir().mkpath(m_ordner)) {
        m_fehler = QStringLiteral("Ordner %1 nicht angelegt").arg(m_ordner);
        return;
    }
    m_fehler = EigenerNamensraum();
    if (!m_fehler.isEmpty())
        return;
    const QByteArray optionen = "size=" + QByteArray::number(größe);
    if (::mount("brevolux-test", QFile::encodeName(m_ordner).constData(), "tmpfs",
                MS_NOSUID | MS_NODEV, optionen.constData()) != 0) {
        m_fehler = Systemfehler("mount tmpfs");
        return;
    }
    m_eingehängt = true;
}

Kleindatenträger::~Kleindatenträger()
{
    if (m_eingehängt)
        ::umount2(QFile::encodeName(m_ordner).constData(), MNT_DETACH);
}

qint64 Kleindatenträger::Frei() const
{
    struct statvfs angaben = {};
    if (::statvfs(QFile::encodeName(m_ordner).constData(), &angaben) != 0)
        return -1;
    return static_cast<qint64>(angaben.f_bavail) * static_cast<qint64>(angaben.f_frsize);
}

void Kleindatenträger::Füllen(qint64 frei)
{
    QFile füllung(QDir(m_ordner).filePath(QStringLiteral("Füllung")));
    ASSERT_TRUE(füllung.open(QIODevice::WriteOnly | QIODevice::Append));
    const qint64 mehr = Frei() - frei;
    if (mehr > 0) {
        ASSERT_EQ(füllung.write(QByteArray(mehr, 'F')), mehr);
        ASSERT_TRUE(füllung.flush());
    }
    füllung.close();
    ASSERT_LE(Frei(), qMax<qint64>(frei, 0) + 4096);
}
