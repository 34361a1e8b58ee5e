#include "Startsperre.h"

#include "Dateioperationen.h"

#include <QDir>
#include <QFileInfo>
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
    if (sperre->error() == QLockFile::LockFailedError)
        return Ergebnis::Besetzt;
    // Qt says only that making the lock file failed; the folder's disk tells whether for want
    // of room, which the clerk mends otherwise than access rights.
    constexpr qint64 block = 4096;
    return sperre->error() == QLockFile::UnknownError && QFileInfo(ordner).isDir() &&
                   FreierSpeicher(ordner) < block
               ? Ergebnis::KeinPlatz
               : Ergebnis::NichtMöglich;
}

void Freigeben()
{
    gehalten.reset();
}

} // namespace Startsperre
