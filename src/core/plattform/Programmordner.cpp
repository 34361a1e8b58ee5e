#include "Programmordner.h"

#include "Dateitests.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString ordner;
}

namespace Programmordner {

QString Bestimmen(const QString& angegeben)
{
    if (!angegeben.isEmpty())
        return QDir(angegeben).absolutePath();
    const QString umgebung = qEnvironmentVariable("BREVOLUX_ORDNER");
    if (!umgebung.isEmpty())
        return QDir(umgebung).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void Setzen(const QString& pfad)
{
    ordner = QDir::cleanPath(pfad);
}

QString Pfad()
{
    return ordner;
}

QString Datei(const QString& name)
{
    return PfadVerbinden(ordner, name);
}

QString VorhandeneDatei(const QString& name)
{
    // Part by part: the spelling given when it exists, else the folder's own spelling.
    QDir stufe(ordner);
    for (const QString& teil : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString genau = stufe.filePath(teil);
        const QString gefunden = QFileInfo::exists(genau) ? genau : EintragFinden(genau);
        if (gefunden.isEmpty())
            return Datei(name);
        stufe.setPath(gefunden);
    }
    return stufe.path();
}

QString Datenbankdatei()
{
    return VorhandeneDatei(Datenbankname);
}

} // namespace Programmordner
