/*
 * Picks icon and type name by asking only whether the entry is a folder and, for the type, what
 * its suffix is.
 */
#include "Namenssymbole.h"

#include <QFileInfo>

QIcon Namenssymbole::icon(const QFileInfo& info) const
{
    return QFileIconProvider::icon(info.isDir() ? Folder : File);
}

QString Namenssymbole::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QStringLiteral("Ordner");
    const QString endung = info.suffix();
    return endung.isEmpty() ? QStringLiteral("Datei")
                            : QStringLiteral("%1-Datei").arg(endung.toUpper());
}
