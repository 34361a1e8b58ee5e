#include "Programmordner.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>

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
    return ordner.endsWith(QLatin1Char('/')) ? ordner + name : ordner + QLatin1Char('/') + name;
}

QString VorhandeneDatei(const QString& name)
{
    QDir stufe(ordner);
    QStringList gefunden;
    const QStringList teile = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& teil : teile) {
        QString eintrag = teil;
        if (!QFileInfo::exists(stufe.filePath(teil))) {
            const QStringList einträge = stufe.entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            const auto treffer =
                std::find_if(einträge.begin(), einträge.end(), [&](const QString& e) {
                    return e.compare(teil, Qt::CaseInsensitive) == 0;
                });
            if (treffer == einträge.end())
                return Datei(name);
            eintrag = *treffer;
        }
        gefunden.append(eintrag);
        stufe.setPath(stufe.filePath(eintrag));
    }
    return Datei(gefunden.join(QLatin1Char('/')));
}

QString Datenbankdatei()
{
    return VorhandeneDatei(Datenbankname);
}

} // namespace Programmordner
