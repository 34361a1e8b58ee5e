#include "Stammdateien.h"

#include "MsgBox.h"
#include "Programmordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <optional>
#include <sys/stat.h>

namespace {

// The names in the program folder that nothing but SQLite and the command that writes them may
// touch: the database and the files that take its place, each with what SQLite keeps beside it.
// The program finds its files there without regard to case ("STAMM.MDB"), and so does a folder
// on a file system that ignores case.
const QStringList& Namen()
{
    static const QStringList namen = [] {
        QStringList alle;
        for (const char* datei :
             {"Stamm.mdb", "NeuStamm.mdb", "Copy2.mdb", "Stamm.mdb.neu", "AltStamm.mdb.neu"}) {
            const QString name = QString::fromLatin1(datei);
            alle << name << Stammdateien::Begleitdateien(name);
        }
        return alle;
    }();
    return namen;
}

struct Inode
{
    dev_t gerät;
    ino_t nummer;
    bool operator==(const Inode&) const = default;
};

std::optional<Inode> InodeVon(const QString& pfad)
{
    struct stat angaben = {};
    if (::stat(QFile::encodeName(pfad).constData(), &angaben) != 0)
        return std::nullopt;
    return Inode{angaben.st_dev, angaben.st_ino};
}

// One look at the program folder: its inode and the inodes of the protected files there now.
struct Ort
{
    QString ordner;
    std::optional<Inode> ordnerInode;
    QList<Inode> dateien;

    Ort() : ordner(Programmordner::Pfad()), ordnerInode(InodeVon(ordner))
    {
        const QDir dir(ordner);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Dirs | QDir::System |
                                                 QDir::Hidden | QDir::NoDotAndDotDot))
            if (Namen().contains(name, Qt::CaseInsensitive))
                if (const auto inode = InodeVon(dir.filePath(name)))
                    dateien.append(*inode);
    }

    bool IstProgrammordner(const QString& pfad) const
    {
        if (const auto inode = InodeVon(pfad))
            return inode == ordnerInode;
        const QString kanonisch = QFileInfo(pfad).canonicalFilePath();
        return !kanonisch.isEmpty() && kanonisch == QFileInfo(ordner).canonicalFilePath();
    }

    // The absolute path itself, not the folders above it.
    bool Trifft(const QString& pfad, int verweise) const
    {
        const QFileInfo info(pfad);
        const QString name = info.fileName();
        if (name != QLatin1String("..") && Namen().contains(name, Qt::CaseInsensitive) &&
            IstProgrammordner(info.absolutePath()))
            return true;
        // Another name of the file: a hard link, or a symbolic link that leads there.
        if (const auto inode = InodeVon(pfad); inode && dateien.contains(*inode))
            return true;
        // A link to a file that is not there yet would make it.
        return verweise < 40 && info.isSymLink() && Unter(info.symLinkTarget(), verweise + 1);
    }

    // The path or a folder above it.
    bool Unter(const QString& pfad, int verweise) const
    {
        for (QString stelle = pfad; !stelle.isEmpty();) {
            if (Trifft(stelle, verweise))
                return true;
            const QString darüber = QFileInfo(stelle).path();
            if (darüber == stelle)
                break;
            stelle = darüber;
        }
        return false;
    }
};

} // namespace

namespace Stammdateien {

QStringList Begleitdateien(const QString& pfad)
{
    return {pfad + QStringLiteral("-journal"), pfad + QStringLiteral("-wal"),
            pfad + QStringLiteral("-shm")};
}

bool Geschützt(const QString& pfad)
{
    if (pfad.isEmpty() || Programmordner::Pfad().isEmpty())
        return false;
    const Ort ort;
    // Resolved by the system ("a/link/.." leads where the link leads) and by the name alone, as
    // a command that makes the missing folders above it goes.
    const QString absolut = QFileInfo(pfad).absoluteFilePath();
    return ort.Unter(absolut, 0) || ort.Unter(QDir::cleanPath(absolut), 0);
}

namespace {

// Why the file is refused, before what the clerk is to do.
QString Gehört(const QString& pfad)
{
    return QStringLiteral("Die Datei \"%1\" gehört zur Datenbank dieses Programms. Sie kann hier "
                          "weder gelesen noch beschrieben werden, denn das könnte die Datenbank "
                          "zerstören.\n")
        .arg(QDir::toNativeSeparators(pfad));
}

} // namespace

QString Abweisung(const QString& pfad)
{
    return Gehört(pfad) + QStringLiteral("Bitte wählen Sie eine andere Datei.");
}

QString Abweisung(const QString& pfad, const QString& abschnitt, const QString& schlüssel)
{
    return Gehört(pfad) + QStringLiteral("Sie ist im Eintrag \"%1\" im Abschnitt [%2] der Datei "
                                         "\"Brevolux.ini\" eingestellt. Bitte tragen Sie dort eine "
                                         "andere Datei ein.")
                              .arg(schlüssel, abschnitt);
}

bool Zulassen(const QString& pfad)
{
    if (!Geschützt(pfad))
        return true;
    MsgBox(Abweisung(pfad), vbOKOnly | vbExclamation);
    return false;
}

bool EinstellungZulassen(const QString& pfad, const QString& abschnitt, const QString& schlüssel)
{
    if (!Geschützt(pfad))
        return true;
    MsgBox(Abweisung(pfad, abschnitt, schlüssel), vbOKOnly | vbExclamation);
    return false;
}

} // namespace Stammdateien
