/*
 * Puts program files in place for a test and reads back the ".aufruf" record that a started copy
 * leaves beside itself.
 */
#include "Startzeuge.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace Startzeuge {

bool Anlegen(const QString& ziel)
{
    return Kopieren(QStringLiteral(BREVOLUX_STARTZEUGE), ziel);
}

bool Kopieren(const QString& programm, const QString& ziel)
{
    // QFile::copy refuses an existing target, so an old copy has to go first.
    QFile::remove(ziel);
    return QDir().mkpath(QFileInfo(ziel).absolutePath()) && QFile::copy(programm, ziel) &&
           QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool UnstartbaresAnlegen(const QString& ziel)
{
    QFile datei(ziel);
    // The length 5 is given because the bytes contain a zero, at which the array would otherwise
    // end.
    return QDir().mkpath(QFileInfo(ziel).absolutePath()) && datei.open(QIODevice::WriteOnly) &&
           datei.write(QByteArray("MZ\x90\x00\x03", 5)) == 5 &&
           datei.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::optional<QStringList> Aufruf(const QString& ziel, int höchstensMs)
{
    QFile aufruf(ziel + QStringLiteral(".aufruf"));
    QElapsedTimer uhr;
    uhr.start();
    while (!aufruf.exists()) {
        // The file is looked for before the clock, so a bound of 0 still finds a record that is
        // already there.
        if (uhr.elapsed() >= höchstensMs)
            return std::nullopt;
        QThread::msleep(1);
    }
    if (!aufruf.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList zeilen = QString::fromUtf8(aufruf.readAll()).split(QLatin1Char('\n'));
    zeilen.removeLast(); // every line ends with one
    return zeilen;
}

} // namespace Startzeuge
