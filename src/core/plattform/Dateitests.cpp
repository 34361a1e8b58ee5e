#include "Dateitests.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A directory search with the last part of the path as pattern: the paths of the entries
// found, in name order. "[" is no wildcard on the old platform, so it is escaped for Qt's
// pattern syntax.
QStringList Suchen(const QString& pfad, QDir::Filters filter)
{
    if (pfad.isEmpty())
        return {};
    QString p = QDir::fromNativeSeparators(pfad);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p == QLatin1String("/"))
        return filter.testFlag(QDir::Dirs) ? QStringList{p} : QStringList();
    const QFileInfo info(p);
    QString muster = info.fileName();
    if (muster.isEmpty() || muster == QLatin1String(".") || muster == QLatin1String(".."))
        return {};
    muster.replace(QLatin1Char('['), QLatin1String("[[]"));
    const QDir ordner = info.dir();
    QStringList gefunden = ordner.entryList({muster}, filter | QDir::NoDotAndDotDot, QDir::Name);
    for (QString& name : gefunden)
        name = ordner.filePath(name);
    return gefunden;
}

QString Erster(const QStringList& pfade)
{
    return pfade.isEmpty() ? QString() : pfade.first();
}

} // namespace

QString PfadVerbinden(const QString& ordner, const QString& name)
{
    return ordner.endsWith(QLatin1Char('/')) ? ordner + name : ordner + QLatin1Char('/') + name;
}

bool DateiExistiert(const QString& pfad)
{
    return !DateiFinden(pfad).isEmpty();
}

QString DateiFinden(const QString& pfad)
{
    return Erster(DateienFinden(pfad));
}

QStringList DateienFinden(const QString& pfad)
{
    return Suchen(pfad, QDir::Files);
}

QString EintragFinden(const QString& pfad)
{
    return Erster(Suchen(pfad, QDir::Files | QDir::Dirs));
}

bool VerzeichnisExistiert(const QString& pfad)
{
    return !EintragFinden(pfad).isEmpty();
}

qint32 ZeilenZaehlen(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return 0;
    qint32 zeilen = 0;
    bool offeneZeile = false; // characters read since the last line end
    bool nachCr = false;      // a line feed right after a carriage return belongs to it
    char puffer[65536];
    for (;;) {
        const qint64 n = datei.read(puffer, sizeof puffer);
        if (n < 0)
            return 0;
        if (n == 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = puffer[i];
            if (c == '\r') {
                ++zeilen;
                offeneZeile = false;
                nachCr = true;
                continue;
            }
            if (!(c == '\n' && nachCr))
                offeneZeile = true;
            nachCr = false;
        }
    }
    return zeilen + (offeneZeile ? 1 : 0);
}
