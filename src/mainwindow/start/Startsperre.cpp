#include "Startsperre.h"

#include <QDir>
#include <QLockFile>
#include <memory>

namespace {
std::unique_ptr<QLockFile> gehalten;
}

namespace Startsperre {

Ergebnis Nehmen(const QString& ordner)
{
    auto sperre = std::make_unique<QLockFile>(QDir(ordner).filePath(Dateiname));
    // The lock is held for the whole run: only a dead owner makes it stale, never its age.
    sperre->setStaleLockTime(0);
    if (sperre->tryLock(0)) {
        gehalten = std::move(sperre);
        return Ergebnis::Genommen;
    }
    return sperre->error() == QLockFile::LockFailedError ? Ergebnis::Besetzt
                                                         : Ergebnis::NichtMöglich;
}

void Freigeben()
{
    gehalten.reset();
}

} // namespace Startsperre
