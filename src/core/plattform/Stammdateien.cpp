#include "Stammdateien.h"

#include "Einstellungsdatei.h"
#include "MsgBox.h"
#include "Namensweg.h"
#include "Programmordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QUrl>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
        // The copies kept so that nothing is lost: the state before the last repair, which the
        // clerk is sent to when rows were lost, and the data the last restore replaced.
        mitBegleitern("Copy.mdb", Art::Programm);
        mitBegleitern("AltStamm.mdb", Art::Programm);
        for (const char* datei : {"Brevolux.ini", "Versionen.ini", "Brevolux.lock"})
            alle.append({QString::fromLatin1(datei), Art::Programm});
        // What a save of the settings writes before it takes their place.
        for (const char* datei : {"Brevolux.ini", "Versionen.ini"})
            alle.append(
                {Einstellungsdatei::Zwischendatei(QString::fromLatin1(datei)), Art::Programm});
        return alle;
    }();
    return einträge;
}

// A copy that the start keeps of the database file `datei` or of what lay beside it
// ("Stamm.mdb.vor-Journal", "Stamm.mdb-wal.defekt2", "Stamm.mdb-shm.fremd3"), or one on its way
// there (".neu"), as the program spells it; "" for any other name. Read from the name alone, so
// that the check costs the same however many the folder holds.
QString Aufbewahrt(const QString& name, const QString& datei = Programmordner::Datenbankname)
{
    for (const QString& grund : QStringList{datei} + Stammdateien::Begleitdateien(datei)) {
        if (!name.startsWith(grund, Qt::CaseInsensitive))
            continue;
        for (const QString* endung : {&Stammdateien::Fremdendung, &Stammdateien::Defektendung,
                                      &Stammdateien::Vorjournalendung}) {
            QStringView rest = QStringView(name).mid(grund.size());
            if (!rest.startsWith(*endung, Qt::CaseInsensitive))
                continue;
            rest = rest.mid(endung->size());
            qsizetype ziffern = 0;
            while (ziffern < rest.size() && rest[ziffern] >= u'0' && rest[ziffern] <= u'9')
                ++ziffern;
            const QStringView nummer = rest.left(ziffern);
            rest = rest.mid(ziffern);
            const QString unterwegs = QStringLiteral(".neu");
            if (rest.isEmpty() || rest.compare(unterwegs, Qt::CaseInsensitive) == 0)
                return grund + *endung + nummer.toString() +
                       (rest.isEmpty() ? QString() : unterwegs);
        }
    }
    return {};
}

// What the name in the program folder is, unless it is `ausgenommen`.
Schutz NameImOrdner(const QString& name, const QString& ausgenommen)
{
    if (name == QLatin1String("..") ||
        (!ausgenommen.isEmpty() && name.compare(ausgenommen, Qt::CaseInsensitive) == 0))
        return {};
    for (const Eintrag& eintrag : Einträge())
        if (eintrag.name.compare(name, Qt::CaseInsensitive) == 0)
            return {eintrag.art, eintrag.name};
    if (const QString kopie = Aufbewahrt(name); !kopie.isEmpty())
        return {Art::Programm, kopie};
    return {};
}

using Namensweg::Inode;
using Namensweg::InodeAus;
using Namensweg::Ordnerzeiger;

std::optional<Inode> InodeVon(const QString& pfad)
{
    struct stat angaben = {};
    if (::stat(QFile::encodeName(pfad).constData(), &angaben) != 0)
        return std::nullopt;
    return InodeAus(angaben);
}

// The names of protected files in a folder as the folder spells them ("STAMM.MDB"), from its
// last listing while the folder is unchanged: a name there comes or goes only with a change of
// the folder, which gives it a new change time. Kept only where that time shows every change
// after the listing: on a file system that stamps in nanoseconds and with a change time before
// the listing began by the clock the system stamps with, so that a change in the same tick
// cannot go unseen. Elsewhere the folder is listed at every check.
class Namensspeicher
{
public:
    // The protected names of the program folder, or with `datei` (where a link "Stamm.mdb" leads)
    // the copies the start keeps of that file and of what lies beside it.
    QList<QByteArray> Namen(int ordner, const struct stat& angaben, const QString& datei = {})
    {
        const std::lock_guard sperre(m_sperre);
        if (m_gültig && Gleich(m_stand, angaben) && m_datei == datei)
            return m_namen;
        m_gültig = false;
        timespec beginn = {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &beginn);
        QList<QByteArray> namen = Auflisten(ordner, datei);
        struct stat danach = {};
        if (::fstat(ordner, &danach) == 0 && Gleich(angaben, danach) &&
            Verlässlich(ordner, angaben, beginn)) {
            m_stand = angaben;
            m_datei = datei;
            m_namen = namen;
            m_gültig = true;
        }
        return namen;
    }

private:
    static bool Gleich(const struct stat& a, const struct stat& b)
    {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
               a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
               a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
    }

    static bool Verlässlich(int ordner, const struct stat& angaben, const timespec& beginn)
    {
        struct statfs system = {};
        if (::fstatfs(ordner, &system) != 0)
            return false;
        // Local file systems that keep nanoseconds (ext4 only with large inodes: a time of
        // whole seconds says it keeps none).
        constexpr unsigned long genaue[] = {0xEF53,     0x01021994, 0x9123683E,
                                            0x58465342, 0x794C7630, 0xF2F52010};
        if (std::find(std::begin(genaue), std::end(genaue),
                      static_cast<unsigned long>(system.f_type)) == std::end(genaue) ||
            angaben.st_ctim.tv_nsec == 0)
            return false;
        return std::pair(angaben.st_ctim.tv_sec, angaben.st_ctim.tv_nsec) <
               std::pair(beginn.tv_sec, beginn.tv_nsec);
    }

    static QList<QByteArray> Auflisten(int ordner, const QString& datei)
    {
        QList<QByteArray> namen;
        const int lesen = ::openat(ordner, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lesen < 0)
            return namen;
        DIR* liste = ::fdopendir(lesen);
        if (!liste) {
            ::close(lesen);
            return namen;
        }
        while (const dirent* eintrag = ::readdir(liste)) {
            const QByteArray name(eintrag->d_name);
            if (datei.isEmpty() ? static_cast<bool>(NameImOrdner(QFile::decodeName(name), {}))
                                : !Aufbewahrt(QFile::decodeName(name), datei).isEmpty())
                namen.append(name);
        }
        ::closedir(liste);
        return namen;
    }

    std::mutex m_sperre;
    bool m_gültig = false;
    struct stat m_stand = {};
    QString m_datei;
    QList<QByteArray> m_namen;
};

Namensspeicher& Namen()
{
    static Namensspeicher speicher;
    return speicher;
}

// The same for the folder a link "Stamm.mdb" leads to.
Namensspeicher& Verweisnamen()
{
    static Namensspeicher speicher;
    return speicher;
}

// The name SQLite's default file layer gives the file it opens by `pfad`, and after which it names
// the journal, the log and its index: asked of that layer itself (xFullPathname), which opens
// nothing. Empty where it would not open the file (a link it cannot read, too many links, a loop).
QByteArray SqliteName(const QByteArray& pfad)
{
    sqlite3_vfs* schicht = sqlite3_vfs_find(nullptr);
    if (!schicht)
        return {};
    QByteArray name(schicht->mxPathname + 1, '\0');
    const int ergebnis = schicht->xFullPathname(schicht, pfad.constData(),
                                                static_cast<int>(name.size()), name.data());
    // SQLITE_OK_SYMLINK says only that a link was followed.
    if ((ergebnis & 0xff) != SQLITE_OK)
        return {};
    name.truncate(qstrnlen(name.constData(), name.size()));
    return name;
}

// Where SQLite keeps the files of a database that the program folder holds as a link: the
// folder the link leads to, and there the file and its journal, log and index, as SQLite names
// them.
struct Sqliteort
{
    Ordnerzeiger ordner;
    std::optional<Inode> stelle;
    QString pfad;      // of the folder, as SQLite spells it
    QStringList namen; // the file first
};

// One check against the program folder as it is now, but for the name `ausgenommen`.
class Ort
{
public:
    explicit Ort(QString ausgenommen = {})
        : m_ausgenommen(std::move(ausgenommen)),
          m_ordner(AT_FDCWD, QFile::encodeName(Programmordner::Pfad()).constData(),
                   Ordnerzeiger::Folgen),
          m_ordnerInode(m_ordner.Stelle())
    {
        SqliteorteFinden();
    }

    // Where the system's open of `pfad` lands (Namensweg): each place on the way is judged, a
    // protected name in the program folder or where SQLite keeps the database's files, or
    // another name of a protected file (a path below it included).
    Schutz Prüfen(const QString& pfad) const
    {
        // What the system itself reaches by the whole name, also where a link of /proc leads
        // elsewhere than its text says.
        if (const auto inode = InodeVon(pfad); inode && Merken(MitInode(*inode)))
            return m_gefunden;
        Namensweg::Gehen(QFile::encodeName(pfad), [this](const Inode& hier, const QByteArray& teil,
                                                         const struct stat* angaben) {
            if (Merken(Dort(hier, QFile::decodeName(teil))))
                return true;
            return angaben && !S_ISLNK(angaben->st_mode) && Merken(MitInode(InodeAus(*angaben)));
        });
        return m_gefunden;
    }

private:
    // The database as the program opens it is each name of "Stamm.mdb" in the program folder
    // (in any case); one that is a link has its files where SQLite resolves it to. A name that
    // is none keeps them in the program folder, whose own names count already.
    void SqliteorteFinden()
    {
        struct stat ordner = {};
        if (!m_ordnerInode || ::fstat(m_ordner.fd(), &ordner) != 0)
            return;
        for (const QByteArray& name : Namen().Namen(m_ordner.fd(), ordner)) {
            struct stat angaben = {};
            if (QFile::decodeName(name).compare(Programmordner::Datenbankname,
                                                Qt::CaseInsensitive) != 0 ||
                ::fstatat(m_ordner.fd(), name.constData(), &angaben, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISLNK(angaben.st_mode))
                continue;
            const QByteArray datei =
                SqliteName(QFile::encodeName(Programmordner::Pfad()) + '/' + name);
            const qsizetype schnitt = datei.lastIndexOf('/');
            if (schnitt < 0)
                continue;
            const QByteArray ordnerpfad = schnitt == 0 ? QByteArray("/") : datei.left(schnitt);
            Ordnerzeiger dort(AT_FDCWD, ordnerpfad.constData(), Ordnerzeiger::Folgen);
            const std::optional<Inode> stelle = dort.Stelle();
            if (!stelle)
                continue;
            const QString dateiname = QFile::decodeName(datei.mid(schnitt + 1));
            m_sqliteorte.push_back(
                {std::move(dort), stelle, QFile::decodeName(ordnerpfad),
                 QStringList{dateiname} + Stammdateien::Begleitdateien(dateiname)});
        }
    }

    // The protected file that the name `name` in the folder at `stelle` is: one of the program
    // folder's own names first, then one of the files where SQLite keeps the database, then a
    // copy the start keeps there of that file or of what lies beside it.
    Schutz Dort(const Inode& stelle, const QString& name) const
    {
        if (stelle == m_ordnerInode)
            if (const Schutz schutz = NameImOrdner(name, m_ausgenommen))
                return schutz;
        for (const Sqliteort& ort : m_sqliteorte) {
            if (stelle != ort.stelle)
                continue;
            for (const QString& datei : ort.namen)
                if (datei.compare(name, Qt::CaseInsensitive) == 0)
                    return {Art::Datenbank, Sqlitepfad(ort, datei)};
            if (const QString kopie = Aufbewahrt(name, ort.namen.first()); !kopie.isEmpty())
                return {Art::Programm, Sqlitepfad(ort, kopie)};
        }
        return {};
    }

    static QString Sqlitepfad(const Sqliteort& ort, const QString& datei)
    {
        return ort.pfad == QLatin1String("/") ? ort.pfad + datei : ort.pfad + u'/' + datei;
    }

    // Keeps what was found, the database first; true when nothing can count more.
    bool Merken(const Schutz& schutz) const
    {
        if (schutz &&
            (!m_gefunden || (schutz.art == Art::Datenbank && m_gefunden.art != Art::Datenbank)))
            m_gefunden = schutz;
        return m_gefunden.art == Art::Datenbank;
    }

    // Another name of a protected file: the database's files first, the program folder's names
    // before those where SQLite keeps them.
    Schutz MitInode(const Inode& inode) const
    {
        Schutz gefunden;
        for (const auto& [andere, schutz] : Dateien())
            if (andere == inode &&
                (!gefunden || (schutz.art == Art::Datenbank && gefunden.art != Art::Datenbank)))
                gefunden = schutz;
        return gefunden;
    }

    // The protected files there now and what each leads to, looked up once per check.
    const QList<QPair<Inode, Schutz>>& Dateien() const
    {
        if (m_dateien)
            return *m_dateien;
        m_dateien.emplace();
        struct stat ordner = {};
        if (!m_ordnerInode || ::fstat(m_ordner.fd(), &ordner) != 0)
            return *m_dateien;
        for (const QByteArray& name : Namen().Namen(m_ordner.fd(), ordner)) {
            const Schutz schutz = NameImOrdner(QFile::decodeName(name), m_ausgenommen);
            struct stat angaben = {};
            if (schutz && ::fstatat(m_ordner.fd(), name.constData(), &angaben, 0) == 0)
                m_dateien->append({InodeAus(angaben), schutz});
        }
        for (const Sqliteort& ort : m_sqliteorte) {
            for (const QString& datei : ort.namen) {
                struct stat angaben = {};
                if (::fstatat(ort.ordner.fd(), QFile::encodeName(datei).constData(), &angaben, 0) ==
                    0)
                    m_dateien->append(
                        {InodeAus(angaben), Schutz{Art::Datenbank, Sqlitepfad(ort, datei)}});
            }
            struct stat dort = {};
            if (::fstat(ort.ordner.fd(), &dort) != 0)
                continue;
            for (const QByteArray& name :
                 Verweisnamen().Namen(ort.ordner.fd(), dort, ort.namen.first())) {
                struct stat angaben = {};
                if (::fstatat(ort.ordner.fd(), name.constData(), &angaben, 0) == 0)
                    m_dateien->append(
                        {InodeAus(angaben),
                         Schutz{Art::Programm, Sqlitepfad(ort, Aufbewahrt(QFile::decodeName(name),
                                                                          ort.namen.first()))}});
            }
        }
        return *m_dateien;
    }

    QString m_ausgenommen;
    Ordnerzeiger m_ordner;
    std::optional<Inode> m_ordnerInode;
    std::vector<Sqliteort> m_sqliteorte;
    mutable std::optional<QList<QPair<Inode, Schutz>>> m_dateien;
    mutable Schutz m_gefunden;
};

} // namespace

namespace Stammdateien {

QStringList Begleitdateien(const QString& pfad)
{
    return {pfad + QStringLiteral("-journal"), pfad + QStringLiteral("-wal"),
            pfad + QStringLiteral("-shm")};
}

QString Sqlitedatei(const QString& pfad)
{
    if (pfad.isEmpty())
        return pfad;
    const QByteArray gegeben = QFile::encodeName(pfad);
    const QByteArray name = SqliteName(gegeben);
    if (name.isEmpty())
        return pfad;
    const auto teilen = [](const QByteArray& ganz) -> std::pair<QByteArray, QByteArray> {
        const qsizetype schnitt = ganz.lastIndexOf('/');
        if (schnitt < 0)
            return {QByteArray("."), ganz};
        return {schnitt == 0 ? QByteArray("/") : ganz.left(schnitt), ganz.mid(schnitt + 1)};
    };
    const auto [ordner, datei] = teilen(gegeben);
    const auto [sqliteordner, sqlitedatei] = teilen(name);
    // The same name in the same folder: what lies beside it is the same by either spelling, and
    // the caller's own stays.
    if (datei == sqlitedatei) {
        const std::optional<Inode> hier = InodeVon(QFile::decodeName(ordner));
        if (hier && hier == InodeVon(QFile::decodeName(sqliteordner)))
            return pfad;
    }
    return QFile::decodeName(name);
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
    return Ort(NameImOrdner(name, {}).art == Art::Programm ? name : QString()).Prüfen(pfad);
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
