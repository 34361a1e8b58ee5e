#include "Programmordner.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString ordner;
}

namespace Programmordner {

QString Bestimmen(const QStringList& argumente)
{
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        const QString& a = argumente[i];
        if (a == QLatin1String("--ordner") && i + 1 < argumente.size())
            return QDir(argumente[i + 1]).absolutePath();
        if (a.startsWith(QLatin1String("--ordner=")))
            return QDir(a.mid(9)).absolutePath();
    }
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
    return ordner.endsWith(QLatin1Char('/')) ? ordner + name : ordner + QLatin1Char('/') + name;
}

QString Datenbankdatei()
{
    return Datei(Datenbankname);
}

} // namespace Programmordner
