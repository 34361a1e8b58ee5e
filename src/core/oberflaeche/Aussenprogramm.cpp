/*
 * Runs an executable file as a detached process and passes any other file as a local URL to one
 * replaceable opener, with QDesktopServices as the fallback while none is installed.
 */
#include "Aussenprogramm.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <utility>

namespace Außenprogramm {

namespace {

// Hands out a reference to the one stored opener, so that ÖffnerSetzen can swap it in place; it
// starts empty, which means the desktop's own.
Öffner& Installierter()
{
    static Öffner öffner;
    return öffner;
}

} // namespace

bool Starten(const QString& pfad, const QStringList& argumente)
{
    if (pfad.isEmpty())
        return false;
    const QFileInfo datei(pfad);
    if (!datei.isFile())
        return false;
    // QProcess looks a name without "/" up on the search path: an absolute path never is.
    const QString absolut = datei.absoluteFilePath();
    if (datei.isExecutable())
        return QProcess::startDetached(absolut, argumente);
    return DesktopÖffnen(absolut);
}

bool DesktopÖffnen(const QString& pfad)
{
    const QUrl url = QUrl::fromLocalFile(pfad);
    return Installierter() ? Installierter()(url) : QDesktopServices::openUrl(url);
}

Öffner ÖffnerSetzen(Öffner öffner)
{
    return std::exchange(Installierter(), std::move(öffner));
}

} // namespace Außenprogramm
