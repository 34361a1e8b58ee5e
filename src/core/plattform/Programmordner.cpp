/*
 * Keeps the program folder as one resolved path in a variable of this file and builds the paths of
 * its files from it. Bestimmen only chooses a folder; Setzen stores it and has to run before the
 * functions that join names to it.
 */
#include "Programmordner.h"

#include "Dateitests.h"
#include "Namensweg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString ordner;
}

namespace Programmordner {

QString Auflösen(const QString& pfad)
{
    if (pfad.isEmpty())
        return {};
    // Gehen gives a relative name back for a relative path, hence the working folder in front;
    // ".." stays in the text for the walk to resolve.
    const QString absolut =
        QDir::isAbsolutePath(pfad) ? pfad : QDir::currentPath() + QLatin1Char('/') + pfad;
    return QFile::decodeName(Namensweg::Gehen(QFile::encodeName(absolut)).Name());
}

QString Bestimmen(const QString& angegeben)
{
    QString gewählt = angegeben;
    if (gewählt.isEmpty())
        gewählt = qEnvironmentVariable("BREVOLUX_ORDNER");
    if (gewählt.isEmpty())
        gewählt = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return Auflösen(gewählt);
}

void Setzen(const QString& pfad)
{
    ordner = Auflösen(pfad);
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
        // One part without a match gives up the spellings found so far: the whole name is joined
        // as given.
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
