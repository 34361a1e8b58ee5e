/*
 * Chooses the backup's drive and decides whether its medium can be used. Without an installed
 * drive the folder of the program ini counts, asked for anew at each call. A protected name is
 * refused before the folder is examined.
 */
#include "Wechsellaufwerk.h"

#include "Dateioperationen.h"
#include "Fehler.h"
#include "Globale.h"
#include "Stammdateien.h"

#include <QFile>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

std::shared_ptr<Wechsellaufwerk>& eingesetzt()
{
    static std::shared_ptr<Wechsellaufwerk> laufwerk;
    return laufwerk;
}

bool eingehängt(const QString& ordner)
{
    struct stat selbst
    {
    }, darüber{}, wurzel{};
    const QByteArray pfad = QFile::encodeName(ordner);
    if (::stat(pfad.constData(), &selbst) != 0 || !S_ISDIR(selbst.st_mode))
        return false;
    if (::stat((pfad + "/..").constData(), &darüber) != 0 || ::stat("/", &wurzel) != 0)
        return false;
    // A mount point has another device number than its parent; on the same device, an equal inode
    // means "/", whose ".." is itself.
    const bool einhängepunkt = selbst.st_dev != darüber.st_dev || selbst.st_ino == darüber.st_ino;
    // A subfolder of a mounted stick shares its parent's device but not that of "/", so it counts
    // too.
    return einhängepunkt || selbst.st_dev != wurzel.st_dev;
}

[[noreturn]] void nichtBereit(const QString& ordner)
{
    throw Fehler(
        Fehlernummer::LaufwerkNichtBereit,
        QStringLiteral("Datenträger nicht bereit: %1")
            .arg(ordner.isEmpty() ? QStringLiteral("[Datensicherung] Wechsellaufwerk") : ordner));
}

} // namespace

QString Ordnerlaufwerk::Pfad() const
{
    // As set: the system reads "<link>/.." from where the link leads, not as the text says.
    return ProgrammIni.StringValue(Abschnitt, Schlüssel);
}

void Ordnerlaufwerk::Prüfen(bool schreiben) const
{
    const QString ordner = Pfad();
    if (Stammdateien::Geschützt(ordner))
        throw Fehler(Fehlernummer::PfadDateizugriffsfehler,
                     Stammdateien::Abweisung(ordner, Abschnitt, Schlüssel));
    if (ordner.isEmpty() || !eingehängt(ordner))
        nichtBereit(ordner);
    if (!schreiben)
        return;
    struct statvfs system
    {
    };
    const QByteArray pfad = QFile::encodeName(ordner);
    // A failed statvfs alone refuses nothing: access decides then, and a missing write permission
    // gives the same error as a read-only mount.
    if ((::statvfs(pfad.constData(), &system) == 0 && (system.f_flag & ST_RDONLY)) ||
        ::access(pfad.constData(), W_OK) != 0)
        throw Fehler(Fehlernummer::Zugriffverweigert,
                     QStringLiteral("Der Datenträger ist schreibgeschützt: %1").arg(ordner));
}

qint64 Ordnerlaufwerk::FreierSpeicher() const
{
    // With nothing mounted, the question would go to the file system that holds the empty folder.
    Prüfen(false);
    return ::FreierSpeicher(Pfad());
}

std::shared_ptr<Wechsellaufwerk> WechsellaufwerkSetzen(std::shared_ptr<Wechsellaufwerk> laufwerk)
{
    std::swap(eingesetzt(), laufwerk);
    return laufwerk;
}

Wechsellaufwerk& WechsellaufwerkHolen()
{
    static Ordnerlaufwerk einstellung;
    // The reference keeps no share in an installed drive, so it must not outlive that drive's
    // replacement.
    return eingesetzt() ? *eingesetzt() : einstellung;
}
