#include "Dateioperationen.h"

#include "Fehler.h"
#include "Testeingriffe.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

std::filesystem::path pfad(const QString& datei)
{
    return std::filesystem::path(QFile::encodeName(datei).toStdString());
}

// A file opened with a plain call, closed when the object goes.
class Offen
{
public:
    explicit Offen(int nummer) : nummer(nummer) {}
    ~Offen()
    {
        if (nummer >= 0)
            ::close(nummer);
    }
    Offen(const Offen&) = delete;
    Offen& operator=(const Offen&) = delete;

    int nummer;
};

// Writes every byte to the open file; a write that fails throws for `pfad`.
void AllesSchreiben(int datei, QByteArrayView bytes, const QString& pfad)
{
    for (qsizetype geschrieben = 0; geschrieben < bytes.size();) {
        const ssize_t n = ::write(datei, bytes.data() + geschrieben, bytes.size() - geschrieben);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            DateifehlerWerfen(pfad);
        geschrieben += n;
    }
}

} // namespace

Fehler DateifehlerBilden(const std::error_code& code, const QString& datei)
{
    const auto fall = code.default_error_condition();
    if (fall == std::errc::no_such_file_or_directory)
        return Fehler(Fehlernummer::DateiFehlt,
                      QStringLiteral("Datei nicht gefunden: %1").arg(datei));
    if (fall == std::errc::no_space_on_device)
        return Fehler(Fehlernummer::DatenträgerVoll,
                      QStringLiteral("Datenträger voll: %1").arg(datei));
    if (fall == std::errc::permission_denied || fall == std::errc::operation_not_permitted ||
        fall == std::errc::read_only_file_system)
        return Fehler(Fehlernummer::Zugriffverweigert,
                      QStringLiteral("Zugriff verweigert: %1").arg(datei));
    if (fall == std::errc::io_error)
        return Fehler(Fehlernummer::Gerätefehler,
                      QStringLiteral("Geräte-E/A-Fehler: %1").arg(datei));
    // A medium pulled out of its drive.
    if (fall == std::errc::no_such_device || fall == std::errc::no_such_device_or_address ||
        code.value() == ENOMEDIUM)
        return Fehler(Fehlernummer::LaufwerkNichtBereit,
                      QStringLiteral("Datenträger nicht bereit: %1").arg(datei));
    return Fehler(Fehlernummer::PfadDateizugriffsfehler,
                  QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: %1 (%2)")
                      .arg(datei, QString::fromStdString(code.message())));
}

void DateifehlerWerfen(const std::error_code& code, const QString& datei)
{
    throw DateifehlerBilden(code, datei);
}

void DateifehlerWerfen(const QString& datei)
{
    DateifehlerWerfen(std::error_code(errno, std::generic_category()), datei);
}

namespace {

// Every byte of the open file `von` after those of the open file `nach`, which is closed then;
// a failure throws for the file it failed at.
void Übertragen(int von, Offen& nach, const QString& quelle, const QString& ziel)
{
    QByteArray puffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t gelesen = ::read(von, puffer.data(), puffer.size());
        if (gelesen < 0 && errno == EINTR)
            continue;
        if (gelesen < 0)
            DateifehlerWerfen(quelle);
        if (gelesen == 0)
            break;
        AllesSchreiben(nach.nummer, QByteArrayView(puffer).first(gelesen), ziel);
    }
    if (::close(std::exchange(nach.nummer, -1)) != 0)
        DateifehlerWerfen(ziel);
}

} // namespace

void DateiKopieren(const QString& quelle, const QString& ziel)
{
    // Plain calls: std::filesystem::copy_file reports a disk that runs full in the middle of a
    // copy as an input/output error.
    const Offen von(::open(QFile::encodeName(quelle).constData(), O_RDONLY | O_CLOEXEC));
    if (von.nummer < 0)
        DateifehlerWerfen(quelle);
    struct stat quellangaben = {};
    struct stat zielangaben = {};
    Offen nach(::fstat(von.nummer, &quellangaben) == 0
                   ? ::open(QFile::encodeName(ziel).constData(), O_WRONLY | O_CREAT | O_CLOEXEC,
                            quellangaben.st_mode & 0777)
                   : -1);
    if (nach.nummer < 0 || ::fstat(nach.nummer, &zielangaben) != 0)
        DateifehlerWerfen(ziel);
    // Emptied only now: a file copied onto itself would be gone.
    if (zielangaben.st_dev == quellangaben.st_dev && zielangaben.st_ino == quellangaben.st_ino)
        DateifehlerWerfen(std::error_code(EEXIST, std::generic_category()), ziel);
    if (::ftruncate(nach.nummer, 0) != 0)
        DateifehlerWerfen(ziel);
    Übertragen(von.nummer, nach, quelle, ziel);
}

namespace {

struct stat Angaben(const QString& datei)
{
    struct stat angaben = {};
    if (::stat(QFile::encodeName(datei).constData(), &angaben) != 0)
        DateifehlerWerfen(datei);
    return angaben;
}

// The permissions `datei` gets after `vorbild`, with `gruppe` its group now: the group's rights
// only where it is the group of `vorbild`. This process may read and write its own file (SQLite
// writes a copy it made into it), whoever owns `vorbild`.
mode_t Rechte(const struct stat& vorbild, gid_t gruppe)
{
    const mode_t rechte = (vorbild.st_mode & 0777) | S_IRUSR | S_IWUSR;
    return gruppe == vorbild.st_gid ? rechte : rechte & ~mode_t(0070);
}

// The new file `datei`, opened for writing, with the permissions of `vorbild` (`quelle` its
// details) before anything is written into it.
int NeuWie(const struct stat& quelle, const QString& datei)
{
    struct stat alt = {};
    if (::stat(QFile::encodeName(datei).constData(), &alt) == 0 && alt.st_dev == quelle.st_dev &&
        alt.st_ino == quelle.st_ino)
        DateifehlerWerfen(std::error_code(EEXIST, std::generic_category()), datei);
    DateiEntfernen(datei);
    // No rights at all until it has those of `vorbild`: nobody can open it in between, while
    // this descriptor may write it whatever they are.
    Offen neu(
        ::open(QFile::encodeName(datei).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0));
    struct stat angaben = {};
    if (neu.nummer < 0)
        DateifehlerWerfen(datei);
    // A member of the group may give the file that group; otherwise it keeps this process's.
    if (::fchown(neu.nummer, static_cast<uid_t>(-1), quelle.st_gid) != 0) {
    }
    if (::fstat(neu.nummer, &angaben) != 0 ||
        ::fchmod(neu.nummer, Rechte(quelle, angaben.st_gid)) != 0) {
        const std::error_code code(errno, std::generic_category());
        ::unlink(QFile::encodeName(datei).constData());
        DateifehlerWerfen(code, datei);
    }
    return std::exchange(neu.nummer, -1);
}

} // namespace

void DateiAnlegenWie(const QString& vorbild, const QString& datei)
{
    Offen neu(NeuWie(Angaben(vorbild), datei));
    if (::close(std::exchange(neu.nummer, -1)) != 0)
        DateifehlerWerfen(datei);
}

void RechteWie(const QString& vorbild, const QString& datei)
{
    const struct stat quelle = Angaben(vorbild);
    const QByteArray name = QFile::encodeName(datei);
    if (::chown(name.constData(), static_cast<uid_t>(-1), quelle.st_gid) != 0) {
        // Not a member of that group: the group's rights go below.
    }
    if (::chmod(name.constData(), Rechte(quelle, Angaben(datei).st_gid)) != 0)
        DateifehlerWerfen(datei);
}

void DateiKopierenWie(const QString& quelle, const QString& ziel)
{
    const Offen von(::open(QFile::encodeName(quelle).constData(), O_RDONLY | O_CLOEXEC));
    struct stat angaben = {};
    if (von.nummer < 0 || ::fstat(von.nummer, &angaben) != 0)
        DateifehlerWerfen(quelle);
    Offen nach(NeuWie(angaben, ziel));
    Übertragen(von.nummer, nach, quelle, ziel);
}

namespace {

// Runs `aktion` on the opened file and writes the file to the disk; a failure throws for it.
void AufDiePlatte(const QString& datei, const std::function<void(int)>& aktion)
{
    const Offen offen(::open(QFile::encodeName(datei).constData(), O_RDWR | O_CLOEXEC));
    if (offen.nummer < 0)
        DateifehlerWerfen(datei);
    aktion(offen.nummer);
    if (::fsync(offen.nummer) != 0)
        DateifehlerWerfen(datei);
}

} // namespace

void DateiAufDiePlatte(const QString& datei)
{
    AufDiePlatte(datei, [](int) {});
}

void OrdnerAufDiePlatte(const QString& ordner)
{
    const Offen offen(
        ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (offen.nummer < 0)
        DateifehlerWerfen(ordner);
    if (::fsync(offen.nummer) != 0 && errno != EINVAL)
        DateifehlerWerfen(ordner);
}

void DateiErsetzen(const QString& neu, const QString& ziel)
{
    struct stat alt = {};
    const bool vorhanden = ::stat(QFile::encodeName(ziel).constData(), &alt) == 0;
    AufDiePlatte(neu, [&](int datei) {
        if (!vorhanden)
            return;
        // Only root may give a file to another owner; a member of the group may give it that.
        if (::fchown(datei, alt.st_uid, alt.st_gid) != 0 &&
            ::fchown(datei, static_cast<uid_t>(-1), alt.st_gid) != 0) {
            // Neither: the file stays this process's own.
        }
        if (::fchmod(datei, alt.st_mode & 07777) != 0)
            DateifehlerWerfen(neu);
    });
    DateiUmbenennen(neu, ziel);
}

namespace {

// Whether the entry with these details is a file of its own: a regular file of one name.
bool Eigenständig(const struct stat& angaben)
{
    return S_ISREG(angaben.st_mode) && angaben.st_nlink == 1;
}

// The passing file opened for writing and locked, still of its name; -1 when another call put
// it in place meanwhile or it was no file of its own (it is tried again then).
int ZwischendateiÖffnen(const QByteArray& name, int rechte)
{
    struct stat da = {};
    if (::lstat(name.constData(), &da) == 0 && !Eigenständig(da) && ::unlink(name.constData()) != 0)
        DateifehlerWerfen(QFile::decodeName(name));
    int datei =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, rechte);
    // One this user may not open (left by a run of another user): only its name goes.
    if (datei < 0 && errno == EACCES && ::unlink(name.constData()) == 0)
        return -1;
    if (datei < 0)
        DateifehlerWerfen(QFile::decodeName(name));
    Offen offen(datei);
    // Where the file system keeps no such locks, a call goes on without.
    while (::flock(offen.nummer, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat geöffnet = {};
    if (::fstat(offen.nummer, &geöffnet) != 0)
        DateifehlerWerfen(QFile::decodeName(name));
    if (::lstat(name.constData(), &da) != 0 || da.st_dev != geöffnet.st_dev ||
        da.st_ino != geöffnet.st_ino || !Eigenständig(geöffnet))
        return -1;
    return std::exchange(offen.nummer, -1);
}

} // namespace

void ÜberZwischendateiErsetzen(const QString& zwischen, const QString& ziel,
                               const QByteArray& inhalt)
{
    const QByteArray name = QFile::encodeName(zwischen);
    const bool vorhanden = QFileInfo::exists(ziel);
    // Not readable by others before it has the permissions of the file it replaces.
    const int rechte = vorhanden ? 0600 : 0666;
    for (int versuch = 0; versuch < 100; ++versuch) {
        const Offen offen(ZwischendateiÖffnen(name, rechte));
        if (offen.nummer < 0)
            continue;
        // What a killed call left goes first.
        struct stat angaben = {};
        if (::fstat(offen.nummer, &angaben) != 0 ||
            (angaben.st_size > 0 && ::ftruncate(offen.nummer, 0) != 0))
            DateifehlerWerfen(zwischen);
        AllesSchreiben(offen.nummer, inhalt, zwischen);
        // Under the lock, which the file keeps under its new name until it is closed.
        DateiErsetzen(zwischen, ziel);
        return;
    }
    DateifehlerWerfen(std::error_code(EBUSY, std::generic_category()), zwischen);
}

void DateiEntfernen(const QString& datei)
{
    std::error_code code;
    std::filesystem::remove(pfad(datei), code);
    if (code)
        DateifehlerWerfen(code, datei);
}

void DateiUmbenennen(const QString& alt, const QString& neu)
{
    std::error_code code;
    std::filesystem::rename(pfad(alt), pfad(neu), code);
    if (code)
        DateifehlerWerfen(code, QFile::exists(alt) ? neu : alt);
}

bool DateiUmbenennenOhneErsetzen(const QString& alt, const QString& neu)
{
    const QByteArray von = QFile::encodeName(alt);
    const QByteArray nach = QFile::encodeName(neu);
    if (::renameat2(AT_FDCWD, von.constData(), AT_FDCWD, nach.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        DateifehlerWerfen(QFile::exists(alt) ? neu : alt);
    // A file system that cannot rename without replacing: a second link refuses a taken name.
    if (::link(von.constData(), nach.constData()) != 0) {
        if (errno == EEXIST)
            return false;
        DateifehlerWerfen(neu);
    }
    if (::unlink(von.constData()) != 0)
        DateifehlerWerfen(alt);
    return true;
}

void OrdnerAnlegen(const QString& ordner)
{
    std::error_code code;
    std::filesystem::create_directories(pfad(ordner), code);
    if (code)
        DateifehlerWerfen(code, ordner);
}

qint64 FreierSpeicher(const QString& datei)
{
    std::filesystem::path stelle = pfad(datei);
    std::error_code code;
    while (!std::filesystem::exists(stelle, code) && stelle.has_relative_path())
        stelle = stelle.parent_path();
    const auto platz = std::filesystem::space(stelle, code);
    if (code)
        DateifehlerWerfen(code, datei);
    return Eingriffswert(QStringLiteral("Freier Speicher"), datei,
                         static_cast<qint64>(platz.available));
}

int RechteFürKopie(const QString& vorbild, const QString& datei)
{
    struct stat angaben = {};
    if (::stat(QFile::encodeName(vorbild).constData(), &angaben) != 0)
        return 0666;
    // A new file gets the group of a folder marked so, else that of this process.
    struct stat ordner = {};
    const QByteArray oben = QFile::encodeName(QFileInfo(datei).absolutePath());
    const bool vomOrdner = ::stat(oben.constData(), &ordner) == 0 && (ordner.st_mode & S_ISGID);
    const gid_t gruppe = vomOrdner ? ordner.st_gid : ::getegid();
    return static_cast<int>(Rechte(angaben, gruppe) & 0666);
}

Schreibdatei::Schreibdatei(QString pfad, Schreibart art, int rechte)
    : m_pfad(std::move(pfad)), m_gerät(art == Schreibart::Gerät)
{
    const int wie = art == Schreibart::Neu        ? O_CREAT | O_TRUNC
                    : art == Schreibart::Anhängen ? O_APPEND
                                                  : 0;
    m_datei = ::open(QFile::encodeName(m_pfad).constData(), O_WRONLY | O_CLOEXEC | wie,
                     static_cast<mode_t>(rechte));
    if (m_datei < 0)
        DateifehlerWerfen(m_pfad);
}

Schreibdatei::~Schreibdatei()
{
    if (m_datei >= 0)
        ::close(m_datei);
}

void Schreibdatei::Schreiben(const QByteArray& bytes)
{
    AllesSchreiben(m_datei, bytes, m_pfad);
}

void Schreibdatei::Schließen()
{
    if (m_datei < 0)
        return;
    // A close that reports success does not say the bytes reached the disk: a full disk or a
    // failing device shows only when they are written out.
    int fehler = m_gerät || ::fsync(m_datei) == 0 ? 0 : errno;
    if (::close(m_datei) != 0 && fehler == 0)
        fehler = errno;
    m_datei = -1;
    if (fehler != 0)
        DateifehlerWerfen(std::error_code(fehler, std::generic_category()), m_pfad);
}

Ersatzdatei::Ersatzdatei(QString ziel, int rechte)
    : m_ziel(std::move(ziel)), m_vorläufig(m_ziel + QStringLiteral(".neu")), m_rechte(rechte)
{
}

Ersatzdatei::~Ersatzdatei()
{
    if (!m_datei)
        return;
    m_datei.reset();
    if (!m_eingesetzt)
        QFile::remove(m_vorläufig);
}

void Ersatzdatei::Öffnen()
{
    // A folder of that name can never be replaced: say so before anything is written for it.
    if (QFileInfo(m_ziel).isDir())
        DateifehlerWerfen(std::error_code(EISDIR, std::generic_category()), m_ziel);
    m_datei = std::make_unique<Schreibdatei>(m_vorläufig, Schreibart::Neu, m_rechte);
}

void Ersatzdatei::Schließen()
{
    if (m_datei)
        m_datei->Schließen();
}

void Ersatzdatei::Einsetzen()
{
    Schließen();
    DateiUmbenennen(m_vorläufig, m_ziel);
    m_eingesetzt = true;
}

void Ersatzdatei::Entfernen()
{
    m_datei.reset();
    QFile::remove(m_eingesetzt ? m_ziel : m_vorläufig);
    m_eingesetzt = false;
}
