#include "Ordnerstart.h"

#include "Installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace {

enum class Anlage { Angelegt, Vorhanden, KeinPlatz };

// Makes the folder where none is; `Vorhanden` also where it cannot be made, for the lock to
// tell why.
Anlage OrdnerAnlegen(const QString& ordner)
{
    // Folders above it that cannot be made show at the folder's own.
    QDir().mkpath(QFileInfo(ordner).path());
    if (::mkdir(QFile::encodeName(ordner).constData(), 0777) == 0)
        return Anlage::Angelegt;
    return errno == ENOSPC || errno == EDQUOT ? Anlage::KeinPlatz : Anlage::Vorhanden;
}

} // namespace

namespace Ordnerstart {

Startsperre::Ergebnis Einrichten(const QString& ordner)
{
    using Startsperre::Ergebnis;
    bool angelegt = false;
    Ergebnis ergebnis = Ergebnis::NichtMöglich;
    // A start whose installation failed removes the folder it made: one that went between
    // this start's making and its lock is made again. Bounded: a folder that goes again and
    // again is no place to work in.
    for (int versuch = 0; versuch < 10; ++versuch) {
        const Anlage anlage = OrdnerAnlegen(ordner);
        if (anlage == Anlage::KeinPlatz)
            return Ergebnis::KeinPlatz;
        angelegt = anlage == Anlage::Angelegt;
        ergebnis = Startsperre::Nehmen(ordner);
        const QFileInfo jetzt(ordner);
        if (ergebnis != Ergebnis::NichtMöglich || angelegt || jetzt.exists() || jetzt.isSymLink())
            break;
    }
    // Only an empty folder goes: one where another start holds the lock keeps its lock file.
    const auto ordnerAufgeben = [&] {
        if (angelegt)
            QDir().rmdir(ordner);
    };
    if (ergebnis != Ergebnis::Genommen) {
        ordnerAufgeben();
        return ergebnis;
    }
    try {
        Installation::ProgrammordnerAnlegen(ordner, {Startsperre::Dateiname});
    } catch (...) {
        // The program ends: its lock goes now, so that a folder it made can go after it.
        Startsperre::Freigeben();
        ordnerAufgeben();
        throw;
    }
    return ergebnis;
}

} // namespace Ordnerstart
