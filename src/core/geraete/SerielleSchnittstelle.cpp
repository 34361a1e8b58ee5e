#include "SerielleSchnittstelle.h"

#include "Fehler.h"
#include "Portzuordnung.h"
#include "Zeitdienst.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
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

// Whether the program holding the device's lock is letting go of it: it has closed the device
// and is about to drop the lock (or has ended). No when the lock is this program's own, when its
// holder still has the device open, and when that cannot be told.
bool SperreWirdFreigegeben(const QString& pfad)
{
    QFile sperre(SerielleSchnittstelle::Sperrdatei(pfad));
    if (!sperre.open(QIODevice::ReadOnly))
        return false;
    bool zahl = false;
    const qint64 halter = sperre.readLine().trimmed().toLongLong(&zahl);
    if (!zahl || halter == QCoreApplication::applicationPid())
        return false;
    const QByteArray ordner = "/proc/" + QByteArray::number(halter) + "/fd";
    DIR* deskriptoren = ::opendir(ordner.constData());
    if (!deskriptoren)
        return errno == ENOENT;
    const QString gerät = QFileInfo(pfad).canonicalFilePath();
    bool offen = false;
    while (const dirent* eintrag = ::readdir(deskriptoren)) {
        if (QFileInfo(QString::fromLocal8Bit(ordner + '/' + eintrag->d_name)).symLinkTarget() ==
            gerät)
            offen = true;
    }
    ::closedir(deskriptoren);
    return !offen;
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
    // keeps that program waiting. Its end is awaited; a port that another program holds open
    // stays refused at once. The bound is no wait of the protocol: unscaled.
    constexpr qint64 Freigabegrenze = 10000;
    bool offenGelungen = m_port.open(QIODevice::ReadWrite);
    const Zeitdienst::Stoppuhr freigabe;
    while (!offenGelungen && m_port.error() == QSerialPort::PermissionError &&
           SperreWirdFreigegeben(pfad) && freigabe.Vergangen() < Freigabegrenze) {
        m_port.clearError();
        QThread::msleep(5);
        offenGelungen = m_port.open(QIODevice::ReadWrite);
    }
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
        throw Fehler(Fehlernummer::Gerätefehler);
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
        throw Fehler(Fehlernummer::Gerätefehler);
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
    // As QSerialPort names it: in the first lock folder it may write to.
    QString name = pfad.startsWith(QStringLiteral("/dev/")) ? pfad.mid(5) : pfad;
    name.replace(u'/', u'_');
    for (const QString& ordner :
         {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"),
          QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
          QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QStringLiteral("/var/lock/lockdev"),
          QStringLiteral("/run/lock"),
          QStandardPaths::writableLocation(QStandardPaths::TempLocation)}) {
        if (QFileInfo(ordner).isWritable())
            return ordner + QStringLiteral("/LCK..") + name;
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
