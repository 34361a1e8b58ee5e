#include "Stammdateien.h"

#include "MsgBox.h"
#include "Programmordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QUrl>
#include <optional>
#include <sys/stat.h>

namespace {

using Stammdateien::Art;
using Stammdateien::Schutz;

struct Eintrag
{
    QString name;
    Art art;
};

// The names in the program folder that nothing but SQLite and the command that writes them may
// touch (the database and the files that take its place, each with what SQLite keeps beside
// it), and the program's own other files. The program finds its files there without regard to
// case ("STAMM.MDB"), and so does a folder on a file system that ignores case.
const QList<Eintrag>& Einträge()
{
    static const QList<Eintrag> einträge = [] {
        QList<Eintrag> alle;
        const auto mitBegleitern = [&alle](const char* datei, Art art) {
            const QString name = QString::fromLatin1(datei);
            alle.append({name, art});
            for (const QString& begleiter : Stammdateien::Begleitdateien(name))
                alle.append({begleiter, art});
        };
        for (const char* datei :
             {"Stamm.mdb", "NeuStamm.mdb", "Copy2.mdb", "Stamm.mdb.neu", "AltStamm.mdb.neu"})
            mitBegleitern(datei, Art::Datenbank);
        // The state before the last repair, which the clerk is sent to when rows were lost.
        mitBegleitern("Copy.mdb", Art::Programm);
        for (const char* datei : {"Brevolux.ini", "Versionen.ini", "Brevolux.lock"})
            alle.append({QString::fromLatin1(datei), Art::Programm});
        return alle;
    }();
    return einträge;
}

// The entry of the name, unless it is `ausgenommen`.
const Eintrag* EintragVon(const QString& name, const QString& ausgenommen)
{
    if (name == QLatin1String("..") ||
        (!ausgenommen.isEmpty() && name.compare(ausgenommen, Qt::CaseInsensitive) == 0))
        return nullptr;
    for (const Eintrag& eintrag : Einträge())
        if (eintrag.name.compare(name, Qt::CaseInsensitive) == 0)
            return &eintrag;
    return nullptr;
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

// One look at the program folder: its inode and the inodes of the protected files there now,
// but for the name `ausgenommen`.
struct Ort
{
    QString ordner;
    QString ausgenommen;
    std::optional<Inode> ordnerInode;
    QList<QPair<Inode, const Eintrag*>> dateien;

    explicit Ort(QString ausgenommen = {})
        : ordner(Programmordner::Pfad()), ausgenommen(std::move(ausgenommen)),
          ordnerInode(InodeVon(ordner))
    {
        const QDir dir(ordner);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Dirs | QDir::System |
                                                 QDir::Hidden | QDir::NoDotAndDotDot))
            if (const Eintrag* eintrag = EintragVon(name, this->ausgenommen))
                if (const auto inode = InodeVon(dir.filePath(name)))
                    dateien.append({*inode, eintrag});
    }

    bool IstProgrammordner(const QString& pfad) const
    {
        if (const auto inode = InodeVon(pfad))
            return inode == ordnerInode;
        const QString kanonisch = QFileInfo(pfad).canonicalFilePath();
        return !kanonisch.isEmpty() && kanonisch == QFileInfo(ordner).canonicalFilePath();
    }

    // Another name of a protected file: the database's files first.
    Schutz MitInode(const Inode& inode) const
    {
        Schutz gefunden;
        for (const auto& [andere, eintrag] : dateien)
            if (andere == inode && (!gefunden || eintrag->art == Art::Datenbank))
                gefunden = {eintrag->art, eintrag->name};
        return gefunden;
    }

    // The absolute path itself, not the folders above it.
    Schutz Trifft(const QString& pfad, int verweise) const
    {
        const QFileInfo info(pfad);
        if (const Eintrag* eintrag = EintragVon(info.fileName(), ausgenommen);
            eintrag && IstProgrammordner(info.absolutePath()))
            return {eintrag->art, eintrag->name};
        // Another name of the file: a hard link, or a symbolic link that leads there.
        if (const auto inode = InodeVon(pfad))
            if (Schutz schutz = MitInode(*inode))
                return schutz;
        // A link to a file that is not there yet would make it.
        if (verweise < 40 && info.isSymLink())
            return Unter(info.symLinkTarget(), verweise + 1);
        return {};
    }

    // The path or a folder above it.
    Schutz Unter(const QString& pfad, int verweise) const
    {
        for (QString stelle = pfad; !stelle.isEmpty();) {
            if (Schutz schutz = Trifft(stelle, verweise))
                return schutz;
            const QString darüber = QFileInfo(stelle).path();
            if (darüber == stelle)
                break;
            stelle = darüber;
        }
        return {};
    }

    Schutz Prüfen(const QString& pfad) const
    {
        // Resolved by the system ("a/link/.." leads where the link leads) and by the name
        // alone, as a command that makes the missing folders above it goes.
        const QString absolut = QFileInfo(pfad).absoluteFilePath();
        if (Schutz schutz = Unter(absolut, 0))
            return schutz;
        return Unter(QDir::cleanPath(absolut), 0);
    }
};

} // namespace

namespace Stammdateien {

QStringList Begleitdateien(const QString& pfad)
{
    return {pfad + QStringLiteral("-journal"), pfad + QStringLiteral("-wal"),
            pfad + QStringLiteral("-shm")};
}

Schutz Schutzart(const QString& pfad)
{
    if (pfad.isEmpty() || Programmordner::Pfad().isEmpty())
        return {};
    return Ort().Prüfen(pfad);
}

bool Geschützt(const QString& pfad)
{
    return static_cast<bool>(Schutzart(pfad));
}

Schutz AndereDatei(const QString& pfad)
{
    if (pfad.isEmpty() || Programmordner::Pfad().isEmpty())
        return {};
    // Only a name of the program's own files stands for the file itself; a file of the
    // database named as an ini file is still the database.
    const QString name = QFileInfo(pfad).fileName();
    const Eintrag* eintrag = EintragVon(name, {});
    return Ort(eintrag && eintrag->art == Art::Programm ? name : QString()).Prüfen(pfad);
}

namespace {

// Why the file is refused, before what the clerk is to do.
QString Gehört(const QString& pfad)
{
    const Schutz schutz = Schutzart(pfad);
    if (schutz.art == Art::Programm)
        return QStringLiteral("Die Datei \"%1\" gehört zu diesem Programm: Sie ist seine Datei "
                              "\"%2\" oder führt zu ihr. Sie kann hier weder gelesen noch "
                              "beschrieben werden, denn das Programm braucht sie, wie sie ist.\n")
            .arg(QDir::toNativeSeparators(pfad), schutz.datei);
    return QStringLiteral("Die Datei \"%1\" gehört zur Datenbank dieses Programms. Sie kann hier "
                          "weder gelesen noch beschrieben werden, denn das könnte die Datenbank "
                          "zerstören.\n")
        .arg(QDir::toNativeSeparators(pfad));
}

QString Einstellung(const QString& abschnitt, const QString& schlüssel)
{
    return QStringLiteral("im Eintrag \"%1\" im Abschnitt [%2] der Datei \"Brevolux.ini\"")
        .arg(schlüssel, abschnitt);
}

} // namespace

QString Abweisung(const QString& pfad)
{
    return Gehört(pfad) + QStringLiteral("Bitte wählen Sie eine andere Datei.");
}

QString Abweisung(const QString& pfad, const QString& abschnitt, const QString& schlüssel)
{
    return Gehört(pfad) + QStringLiteral("Sie ist %1 eingestellt. Bitte tragen Sie dort eine "
                                         "andere Datei ein.")
                              .arg(Einstellung(abschnitt, schlüssel));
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

QString Adressdatei(const QString& adresse)
{
    const QUrl url(adresse.trimmed());
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString Adressabweisung(const QString& adresse, const QString& abschnitt, const QString& schlüssel)
{
    return Gehört(Adressdatei(adresse)) +
           QStringLiteral("Die Adresse \"%1\", die zu ihr führt, ist %2 eingestellt. Bitte tragen "
                          "Sie dort die Adresse eines Servers ein.")
               .arg(adresse, Einstellung(abschnitt, schlüssel));
}

bool AdresseZulassen(const QString& adresse, const QString& abschnitt, const QString& schlüssel)
{
    if (!Geschützt(Adressdatei(adresse)))
        return true;
    MsgBox(Adressabweisung(adresse, abschnitt, schlüssel), vbOKOnly | vbExclamation);
    return false;
}

} // namespace Stammdateien
