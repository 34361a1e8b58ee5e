#include "SerielleSchnittstelle.h"

#include "Bedienzeichen.h"
#include "Fehler.h"
#include "Portzuordnung.h"
#include "Stammdateien.h"
#include "Zeitdienst.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Gerätart {
    Terminal,     // a serial port, a USB adapter, a pseudo-terminal
    KeinTerminal, // a plain file, a folder, a character device such as /dev/null
    Fehlt,
    Unbekannt, // it cannot be opened to look (no access, in use): the open's own error stands
};

Gerätart Art(const QString& pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    struct stat info
    {
    };
    if (::stat(name.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Gerätart::Fehlt : Gerätart::Unbekannt;
    if (!S_ISCHR(info.st_mode))
        return Gerätart::KeinTerminal;
    const int datei = ::open(name.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (datei < 0)
        return Gerätart::Unbekannt;
    const bool terminal = ::isatty(datei) != 0;
    ::close(datei);
    return terminal ? Gerätart::Terminal : Gerätart::KeinTerminal;
}

// What the lock on a device says when opening it met one.
enum class Sperrstand {
    Weg,             // gone meanwhile: the device may be tried again
    InGebrauch,      // its holder has the device open, or that cannot be told (the lock is this
                     // program's own, unreadable, or another user's process)
    Verwaist,        // its holder no longer exists, or the number is now another process's
    WirdFreigegeben, // its holder has closed the device and is about to drop the lock
};

struct Sperrenblick
{
    Sperrstand stand = Sperrstand::Weg;
    struct stat datei
    {
    };
};

// Milliseconds since the epoch at which the process started; nothing when it does not exist.
std::optional<qint64> Prozessstart(const QByteArray& prozessordner)
{
    QFile angaben(QString::fromLocal8Bit(prozessordner + "/stat"));
    if (!angaben.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The name in parentheses may hold blanks: the fields count from after its end. The start is
    // the 20th of them, in clock ticks since boot.
    const QByteArray zeile = angaben.readAll();
    const QList<QByteArray> felder = zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
    if (felder.size() < 20)
        return std::nullopt;
    const qint64 ticks = felder[19].toLongLong();
    timespec echt{}, seitStart{};
    ::clock_gettime(CLOCK_REALTIME, &echt);
    ::clock_gettime(CLOCK_BOOTTIME, &seitStart);
    const auto ms = [](const timespec& t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    return ms(echt) - ms(seitStart) + ticks * 1000 / ::sysconf(_SC_CLK_TCK);
}

// Whether the process has a descriptor of the device open; nothing when that cannot be told.
std::optional<bool> HatOffen(const QByteArray& prozessordner, const QString& pfad)
{
    const QByteArray ordner = prozessordner + "/fd";
    DIR* deskriptoren = ::opendir(ordner.constData());
    if (!deskriptoren)
        return std::nullopt;
    const QString gerät = QFileInfo(pfad).canonicalFilePath();
    bool offen = false;
    while (const dirent* eintrag = ::readdir(deskriptoren)) {
        if (QFileInfo(QString::fromLocal8Bit(ordner + '/' + eintrag->d_name)).symLinkTarget() ==
            gerät)
            offen = true;
    }
    ::closedir(deskriptoren);
    return offen;
}

Sperrenblick SperreAnsehen(const QString& pfad)
{
    Sperrenblick blick;
    QFile sperre(SerielleSchnittstelle::Sperrdatei(pfad));
    if (!sperre.open(QIODevice::ReadOnly)) {
        blick.stand = sperre.exists() ? Sperrstand::InGebrauch : Sperrstand::Weg;
        return blick;
    }
    blick.stand = Sperrstand::InGebrauch;
    bool zahl = false;
    const qint64 halter = sperre.readLine().trimmed().toLongLong(&zahl);
    if (!zahl || halter <= 0 || halter == QCoreApplication::applicationPid() ||
        ::fstat(sperre.handle(), &blick.datei) != 0)
        return blick;
    const QByteArray prozess = "/proc/" + QByteArray::number(halter);
    const std::optional<qint64> start = Prozessstart(prozess);
    if (!start) {
        blick.stand = Sperrstand::Verwaist;
        return blick;
    }
    const std::optional<bool> offen = HatOffen(prozess, pfad);
    if (!offen || *offen)
        return blick;
    // A process that started after the lock was written did not write it: its number was
    // reused. A second covers the clocks' grain.
    const qint64 geschrieben =
        qint64(blick.datei.st_mtim.tv_sec) * 1000 + blick.datei.st_mtim.tv_nsec / 1000000;
    blick.stand = *start > geschrieben + 1000 ? Sperrstand::Verwaist : Sperrstand::WirdFreigegeben;
    return blick;
}

// Removes an orphaned lock, unless another program has put a lock of its own there since.
void VerwaisteSperreEntfernen(const QString& pfad, const Sperrenblick& blick)
{
    const QString datei = SerielleSchnittstelle::Sperrdatei(pfad);
    struct stat jetzt
    {
    };
    if (::stat(QFile::encodeName(datei).constData(), &jetzt) == 0 &&
        jetzt.st_ino == blick.datei.st_ino && jetzt.st_dev == blick.datei.st_dev &&
        jetzt.st_mtim.tv_sec == blick.datei.st_mtim.tv_sec &&
        jetzt.st_mtim.tv_nsec == blick.datei.st_mtim.tv_nsec)
        QFile::remove(datei);
}

// Termios has no 1.5 stop bits, yet QSerialPort would report them as set.
bool unterstützt(const Leitungsparameter& parameter)
{
    return parameter.stoppbits != QSerialPort::OneAndHalfStop;
}

// Changes the settings of the open port where they differ; true when the port took them.
// Untouched fields are not set again: a pseudo-terminal drops parity on every change of its
// line settings, and QSerialPort then refuses parity once more.
bool ändern(QSerialPort& port, const Leitungsparameter& alt, const Leitungsparameter& neu)
{
    bool gesetzt = unterstützt(neu);
    if (gesetzt && neu.baud != alt.baud)
        gesetzt = port.setBaudRate(neu.baud);
    if (gesetzt && neu.parität != alt.parität)
        gesetzt = port.setParity(neu.parität);
    if (gesetzt && neu.datenbits != alt.datenbits)
        gesetzt = port.setDataBits(neu.datenbits);
    if (gesetzt && neu.stoppbits != alt.stoppbits)
        gesetzt = port.setStopBits(neu.stoppbits);
    port.clearError();
    return gesetzt;
}

} // namespace

SerielleSchnittstelle::SerielleSchnittstelle(QObject* parent) : QObject(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerielleSchnittstelle::EmpfangMelden);
}

SerielleSchnittstelle::~SerielleSchnittstelle()
{
    PortOpenSetzen(false);
}

void SerielleSchnittstelle::CommPortSetzen(int nummer)
{
    if (nummer < 1 || nummer > 255)
        throw Fehler(Fehlernummer::UngültigePortnummer);
    if (PortOpen())
        throw Fehler(Fehlernummer::PortBereitsGeöffnet);
    m_nummer = nummer;
}

void SerielleSchnittstelle::SettingsSetzen(const QString& text)
{
    const auto parameter = Leitungsparameter::Lesen(text);
    if (!parameter)
        throw Fehler(Fehlernummer::UngültigerEigenschaftswert);
    if (PortOpen() && !ändern(m_port, m_parameter, *parameter)) {
        ändern(m_port, *parameter, m_parameter);
        throw Fehler(Fehlernummer::ParameterNichtGesetzt);
    }
    m_parameter = *parameter;
    m_settings = text;
}

void SerielleSchnittstelle::InputLenSetzen(int länge)
{
    if (länge < 0)
        throw Fehler(Fehlernummer::UngültigerEigenschaftswert);
    m_inputLen = länge;
}

void SerielleSchnittstelle::RThresholdSetzen(int anzahl)
{
    if (anzahl < 0)
        throw Fehler(Fehlernummer::UngültigerEigenschaftswert);
    m_rThreshold = anzahl;
}

void SerielleSchnittstelle::PortOpenSetzen(bool offen)
{
    m_getrennt = false;
    if (!offen) {
        if (m_port.isOpen())
            m_port.close();
        m_port.clearError();
        return;
    }
    if (m_port.isOpen())
        throw Fehler(Fehlernummer::PortBereitsGeöffnet);
    const Portzuordnung::Ziel ziel = Portzuordnung::Auflösen(m_nummer);
    const QString& pfad = ziel.pfad;
    // Opening a plain file to find it is no terminal gives up this process's locks on it.
    if (ziel.eingetragen && Stammdateien::Geschützt(pfad))
        throw Fehler(Fehlernummer::PortNichtVorhanden,
                     Stammdateien::Abweisung(pfad, Portzuordnung::Abschnitt,
                                             Portzuordnung::Schlüssel(m_nummer)));
    // A path set by hand is tried whether the platform lists it or not.
    if (!ziel.eingetragen && !Portzuordnung::Vorhanden(pfad))
        Öffnungsfehler(Fehlernummer::PortNichtVorhanden);

    if (!unterstützt(m_parameter))
        Öffnungsfehler(Fehlernummer::ParameterNichtGesetzt);

    // A closed QSerialPort only keeps these; opening applies them.
    m_port.setPortName(pfad);
    m_port.setBaudRate(m_parameter.baud);
    m_port.setParity(m_parameter.parität);
    m_port.setDataBits(m_parameter.datenbits);
    m_port.setStopBits(m_parameter.stoppbits);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    // A program that closes a port drops its lock file only after the device: in that moment
    // the device may be taken over (the club-striking program handing the port back) or reused
    // (a pseudo-terminal's number) while the old lock still stands, for as long as the machine
    // keeps that program waiting. Its end is awaited with events running; a lock whose holder
    // is gone (or whose number another process has now) is removed at once, and a port that
    // another program holds open stays refused at once. The bound is no wait of the protocol:
    // unscaled.
    constexpr qint64 Freigabegrenze = 10000;
    bool offenGelungen = m_port.open(QIODevice::ReadWrite);
    std::optional<Sanduhr> sanduhr;
    std::optional<Zeitdienst::Stoppuhr> freigabe;
    std::optional<Sperrstand> vorher;
    while (!offenGelungen && m_port.error() == QSerialPort::PermissionError) {
        const Sperrenblick blick = SperreAnsehen(pfad);
        // Twice the same without a wait: no lock stops the opening, but no access.
        if (blick.stand == Sperrstand::InGebrauch ||
            (blick.stand != Sperrstand::WirdFreigegeben && blick.stand == vorher))
            break;
        vorher = blick.stand;
        if (blick.stand == Sperrstand::Verwaist)
            VerwaisteSperreEntfernen(pfad, blick);
        if (blick.stand == Sperrstand::WirdFreigegeben) {
            if (!freigabe) {
                sanduhr.emplace();
                freigabe.emplace();
            }
            if (freigabe->Vergangen() >= Freigabegrenze)
                break;
            Warten(5, true);
        }
        m_port.clearError();
        offenGelungen = m_port.open(QIODevice::ReadWrite);
    }
    sanduhr.reset();
    if (!offenGelungen) {
        auto fehler = m_port.error();
        m_port.clearError();
        // Only a terminal opens: whatever else the path is, it is no serial port.
        const Gerätart art = Art(pfad);
        if (art == Gerätart::KeinTerminal || art == Gerätart::Fehlt) {
            if (ziel.eingetragen)
                throw Fehler(Fehlernummer::PortNichtVorhanden,
                             QStringLiteral("Der Pfad %1 (%2) ist keine serielle Schnittstelle%3")
                                 .arg(pfad, Portzuordnung::Schlüssel(m_nummer),
                                      art == Gerätart::Fehlt ? QStringLiteral(": es gibt ihn nicht")
                                                             : QString()));
            fehler = QSerialPort::DeviceNotFoundError;
        }
        switch (fehler) {
        case QSerialPort::DeviceNotFoundError:
            Öffnungsfehler(Fehlernummer::PortNichtVorhanden);
        case QSerialPort::PermissionError: // locked by another program, or no access
        case QSerialPort::OpenError:
            Öffnungsfehler(Fehlernummer::PortBereitsGeöffnet,
                           QStringLiteral(" oder der Zugriff wurde verweigert"));
        case QSerialPort::UnsupportedOperationError:
            Öffnungsfehler(Fehlernummer::ParameterNichtGesetzt);
        default:
            Öffnungsfehler(Fehlernummer::HardwareNichtVerfügbar);
        }
    }
    // Devices may draw power from DTR, which the old control raised on opening. A
    // pseudo-terminal has no modem lines and refuses the call: that is no error.
    m_port.setDataTerminalReady(true);
    // A real port takes nothing in while it is closed; a pseudo-terminal keeps it.
    m_port.clear(QSerialPort::Input);
    m_port.clearError();
}

int SerielleSchnittstelle::InBufferCount()
{
    Hereinholen();
    return static_cast<int>(m_port.bytesAvailable());
}

int SerielleSchnittstelle::OutBufferCount() const
{
    if (!PortOpen())
        throw Fehler(Fehlernummer::PortNichtGeöffnet);
    // A write that failed while events ran (the line gone) leaves its bytes queued for good.
    const auto fehler = m_port.error();
    if (fehler == QSerialPort::WriteError || fehler == QSerialPort::ResourceError)
        Gerätefehler();
    return static_cast<int>(m_port.bytesToWrite());
}

QByteArray SerielleSchnittstelle::Input()
{
    Hereinholen();
    return m_inputLen == 0 ? m_port.readAll() : m_port.read(m_inputLen);
}

void SerielleSchnittstelle::EingabeAbwarten(int millisekunden)
{
    if (!PortOpen())
        throw Fehler(Fehlernummer::PortNichtGeöffnet);
    // Input takes in what arrives after this wait; a second look here would cost a poll a pass.
    if (m_port.bytesAvailable() == 0)
        m_port.waitForReadyRead(millisekunden);
    Lesefehler();
}

void SerielleSchnittstelle::Output(const QByteArray& daten)
{
    if (!PortOpen())
        throw Fehler(Fehlernummer::PortNichtGeöffnet);
    const bool geschrieben = m_port.write(daten) == daten.size();
    // Without this the bytes would leave only once the caller serves the event loop.
    m_port.flush();
    const auto fehler = m_port.error();
    FehlerLöschen();
    if (!geschrieben || fehler == QSerialPort::WriteError || fehler == QSerialPort::ResourceError)
        Gerätefehler();
}

// QSerialPort takes in bytes only while events run or inside waitForReadyRead; callers poll
// InBufferCount and Input in loops that may not serve events, so take in what has arrived.
void SerielleSchnittstelle::Hereinholen()
{
    if (!PortOpen())
        throw Fehler(Fehlernummer::PortNichtGeöffnet);
    // The line is asked first: waitForReadyRead(0) on a quiet line reports a time-out, an error
    // set and signalled with its translated text, on every pass of the device links' loops. A
    // hang-up or a read error makes the line ready, so waitForReadyRead still meets it.
    pollfd leitung{static_cast<int>(m_port.handle()), POLLIN, 0};
    while (::poll(&leitung, 1, 0) > 0 && m_port.waitForReadyRead(0)) {
    }
    Lesefehler();
}

void SerielleSchnittstelle::Lesefehler()
{
    const auto fehler = m_port.error(); // a TimeoutError only says that nothing more waits
    FehlerLöschen();
    if (fehler == QSerialPort::ReadError || fehler == QSerialPort::ResourceError)
        Gerätefehler();
}

void SerielleSchnittstelle::Gerätefehler() const
{
    m_getrennt = true;
    throw Fehler(Fehlernummer::Gerätefehler);
}

// Clearing sets and signals "no error" with its translated text: only when there is one.
void SerielleSchnittstelle::FehlerLöschen()
{
    if (m_port.error() != QSerialPort::NoError)
        m_port.clearError();
}

void SerielleSchnittstelle::EmpfangMelden()
{
    if (m_rThreshold == 0 || m_meldungVorgemerkt)
        return;
    m_meldungVorgemerkt = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_meldungVorgemerkt = false;
            if (m_rThreshold > 0 && PortOpen() && m_port.bytesAvailable() >= m_rThreshold)
                Q_EMIT OnComm();
        },
        Qt::QueuedConnection);
}

QString SerielleSchnittstelle::Sperrdatei(const QString& pfad)
{
    // As QSerialPort names it.
    QString name = pfad.startsWith(QStringLiteral("/dev/")) ? pfad.mid(5) : pfad;
    name.replace(u'/', u'_');
    const QString ordner = Sperrordner();
    return ordner.isEmpty() ? QString() : ordner + QStringLiteral("/LCK..") + name;
}

QString SerielleSchnittstelle::Sperrordner()
{
    for (const QString& ordner :
         {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"),
          QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
          QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QStringLiteral("/var/lock/lockdev"),
          QStringLiteral("/run/lock"),
          QStandardPaths::writableLocation(QStandardPaths::TempLocation)}) {
        if (QFileInfo(ordner).isWritable())
            return ordner;
    }
    return {};
}

void SerielleSchnittstelle::Öffnungsfehler(long nummer, const QString& zusatz) const
{
    throw Fehler(nummer, QStringLiteral("%1%2 (COM%3: %4)")
                             .arg(Fehlertext(nummer), zusatz)
                             .arg(m_nummer)
                             .arg(Portzuordnung::Pfad(m_nummer)));
}
