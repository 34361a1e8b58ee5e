/*
 * Puts a small tmpfs over a folder and can fill it up to a wanted rest. The constructor stops at
 * the first step that fails and keeps its text in m_fehler; m_eingehängt is set only after the
 * mount, so the destructor never unmounts anything else.
 */
#include "Kleindatentraeger.h"
#include "Namensraum.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

Kleindatenträger::Kleindatenträger(QString ordner, qint64 größe) : m_ordner(std::move(ordner))
{
    if (!QDir().mkpath(m_ordner)) {
        m_fehler = QStringLiteral("Ordner %1 nicht angelegt").arg(m_ordner);
        return;
    }
    // This must come before the mount, which would otherwise show up in the namespace shared with
    // other processes.
    m_fehler = EigenerMountNamensraum(true);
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
    // MNT_DETACH takes the mount away even while files on it are still open.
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
    // With 1048576 bytes free and 8192 wanted, 1040384 are written. If less is free already,
    // nothing is written and no space is given back.
    const qint64 mehr = Frei() - frei;
    if (mehr > 0) {
        ASSERT_EQ(füllung.write(QByteArray(mehr, 'F')), mehr);
        ASSERT_TRUE(füllung.flush());
    }
    füllung.close();
    ASSERT_LE(Frei(), qMax<qint64>(frei, 0) + 4096);
}
