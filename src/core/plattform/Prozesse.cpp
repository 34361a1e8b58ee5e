#include "Prozesse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <limits>
#include <sys/types.h>

namespace {

// Canonical, without a closing "/"; "" for none.
QString eingrenzung;

QString Dateiname(const QString& pfad)
{
    const qsizetype trenner =
        std::max(pfad.lastIndexOf(QLatin1Char('/')), pfad.lastIndexOf(QLatin1Char('\\')));
    return pfad.mid(trenner + 1);
}

QString ErstesArgument(const QString& prozessordner)
{
    QFile befehlszeile(prozessordner + QStringLiteral("/cmdline"));
    if (!befehlszeile.open(QIODevice::ReadOnly))
        return {};
    const QByteArray inhalt = befehlszeile.readAll();
    return QFile::decodeName(inhalt.left(inhalt.indexOf('\0')));
}

} // namespace

namespace Prozesse {

std::optional<QList<Prozess>> Liste()
{
    const QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return std::nullopt;
    QList<quint32> ids;
    for (const QString& name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool zahl = false;
        const quint32 id = name.toUInt(&zahl);
        if (zahl)
            ids.append(id);
    }
    std::sort(ids.begin(), ids.end());
    QList<Prozess> prozesse;
    for (quint32 id : ids) {
        const QString ordner = proc.filePath(QString::number(id));
        const QString programm = QFileInfo(ordner + QStringLiteral("/exe")).symLinkTarget();
        if (!eingrenzung.isEmpty() && !programm.startsWith(eingrenzung + QLatin1Char('/')))
            continue;
        prozesse.append({id, Dateiname(programm), Dateiname(ErstesArgument(ordner))});
    }
    return prozesse;
}

void Beenden(quint32 id)
{
    // 0 and ids beyond pid_t's range would reach a whole process group.
    if (id == 0 || id > static_cast<quint32>(std::numeric_limits<pid_t>::max()))
        return;
    ::kill(static_cast<pid_t>(id), SIGTERM);
}

void EingrenzenAuf(const QString& ordner)
{
    if (ordner.isEmpty()) {
        eingrenzung.clear();
        return;
    }
    // /proc names programs by their canonical paths; a folder that does not exist holds none.
    const QFileInfo info(ordner);
    const QString kanonisch = info.canonicalFilePath();
    eingrenzung = kanonisch.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : kanonisch;
}

} // namespace Prozesse
