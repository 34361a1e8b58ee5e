#include "Prozesse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

// The arguments, the first one the name the process was started under; none where the
// system does not tell.
QStringList Argumente(const QString& prozessordner)
{
    QFile befehlszeile(prozessordner + QStringLiteral("/cmdline"));
    if (!befehlszeile.open(QIODevice::ReadOnly))
        return {};
    QByteArray inhalt = befehlszeile.readAll();
    if (inhalt.endsWith('\0'))
        inhalt.chop(1);
    QStringList argumente;
    if (inhalt.isEmpty())
        return argumente;
    for (const QByteArray& argument : inhalt.split('\0'))
        argumente.append(QFile::decodeName(argument));
    return argumente;
}

// Programs that run another file named among their arguments: a wrapper script, or a Windows
// program under its compatibility layer, shows only as one of them right after its start.
bool Interpreter(const QString& name)
{
    static const QRegularExpression muster(
        QStringLiteral("^(sh|ash|bash|dash|ksh|mksh|zsh|fish|csh|tcsh|busybox|env|"
                       "perl[0-9.]*|python[0-9.]*|wine(64)?(-preloader)?)$"));
    return muster.match(name).hasMatch();
}

// The script an interpreter runs as it is written in its arguments (a path of its own, or one
// taken from its working folder); "" when it runs none.
QString Skript(const QStringList& argumente)
{
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        const QString& argument = argumente[i];
        if (!argument.startsWith(QLatin1Char('-')) && !Interpreter(Dateiname(argument)))
            return argument;
    }
    return {};
}

// The script's file as /proc would name a program: relative to the process's working folder,
// every link resolved.
QString Skriptpfad(const QString& prozessordner, const QString& skript)
{
    const QString arbeitsordner = QFileInfo(prozessordner + QStringLiteral("/cwd")).symLinkTarget();
    const QFileInfo datei(QDir(arbeitsordner).absoluteFilePath(skript));
    const QString kanonisch = datei.canonicalFilePath();
    return kanonisch.isEmpty() ? QDir::cleanPath(datei.absoluteFilePath()) : kanonisch;
}

// The file lies in the folder set by EingrenzenAuf or below.
bool Eingegrenzt(const QString& datei)
{
    return datei.startsWith(eingrenzung + QLatin1Char('/'));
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
        const QStringList argumente = Argumente(ordner);
        const QString erstes = argumente.value(0);
        const QString skript = Interpreter(Dateiname(programm)) || Interpreter(Dateiname(erstes))
                                   ? Skript(argumente)
                                   : QString();
        if (!eingrenzung.isEmpty() && !Eingegrenzt(programm) &&
            !(!skript.isEmpty() && Eingegrenzt(Skriptpfad(ordner, skript))))
            continue;
        prozesse.append({id, Dateiname(programm), Dateiname(erstes), Dateiname(skript)});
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
