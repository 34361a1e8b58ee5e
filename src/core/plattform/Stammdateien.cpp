#include "Stammdateien.h"

#include "Programmordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// The folder of the file, with every link and ".." resolved; "" when it does not exist.
QString Ordner(const QString& pfad)
{
    return QFileInfo(QFileInfo(pfad).absolutePath()).canonicalFilePath();
}

bool Gleich(const QString& a, const QString& b)
{
    const QString ordner = Ordner(a);
    if (!ordner.isEmpty() && ordner == Ordner(b) &&
        QFileInfo(a).fileName() == QFileInfo(b).fileName())
        return true;
    // A link to the file, or another name of it: the same inode.
    struct stat ea = {}, eb = {};
    return ::stat(QFile::encodeName(a).constData(), &ea) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &eb) == 0 && ea.st_dev == eb.st_dev &&
           ea.st_ino == eb.st_ino;
}

} // namespace

namespace Stammdateien {

QStringList Begleitdateien(const QString& pfad)
{
    return {pfad + QStringLiteral("-journal"), pfad + QStringLiteral("-wal"),
            pfad + QStringLiteral("-shm")};
}

bool Geschützt(const QString& pfad)
{
    if (pfad.isEmpty())
        return false;
    for (const QString& datenbank :
         {Programmordner::Datenbankdatei(), Programmordner::Datei(QStringLiteral("NeuStamm.mdb")),
          Programmordner::Datei(QStringLiteral("Copy2.mdb"))})
        for (const QString& datei : QStringList{datenbank} + Begleitdateien(datenbank))
            if (Gleich(pfad, datei))
                return true;
    return false;
}

QString Abweisung(const QString& pfad)
{
    return QStringLiteral("Die Datei \"%1\" gehört zur Datenbank dieses Programms. Sie kann hier "
                          "weder gelesen noch beschrieben werden, denn das könnte die Datenbank "
                          "zerstören.\nBitte wählen Sie eine andere Datei.")
        .arg(QDir::toNativeSeparators(pfad));
}

} // namespace Stammdateien
