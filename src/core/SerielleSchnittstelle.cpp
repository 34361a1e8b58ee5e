#include "SerielleSchnittstelle.h"

#include "Fehler.h"
#include "Portzuordnung.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString textEigenschaftswert = QStringLiteral("Ungültiger Eigenschaftswert");
const QString textNichtGeoeffnet =
    QStringLiteral("Die Operation ist nur bei geöffneter Schnittstelle zulässig");
const QString textParameter =
    QStringLiteral("Die Schnittstellenparameter konnten nicht gesetzt werden");
const QString textBereitsGeoeffnet = QStringLiteral("Die Schnittstelle ist bereits geöffnet");
const QString textNichtVorhanden =
    QStringLiteral("Die Gerätekennung ist ungültig oder wird nicht unterstützt");
const QString textEinAusgabe = QStringLiteral("Geräte-E/A-Fehler");

// A character device that is no terminal (/dev/null) is no serial port either.
bool istTerminal(const QString& pfad)
{
    const int datei = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (datei < 0)
        return true; // cannot tell; let the open's own error stand
    const bool terminal = ::isatty(datei) != 0;
    ::close(datei);
    return terminal;
}

// Termios has no 1.5 stop bits, yet QSerialPort would report them as set.
bool unterstuetzt(const Leitungsparameter& parameter)
{
    return parameter.stoppbits != QSerialPort::OneAndHalfStop;
}

// Changes the settings of the open port where they differ; true when the port took them.
// Untouched fields are not set again: a pseudo-terminal drops parity on every change of its
// line settings, and QSerialPort then refuses parity once more.
bool aendern(QSerialPort& port, const Leitungsparameter& alt, const Leitungsparameter& neu)
{
    bool gesetzt = unterstuetzt(neu);
    if (gesetzt && neu.baud != alt.baud)
        gesetzt = port.setBaudRate(neu.baud);
    if (gesetzt && neu.paritaet != alt.paritaet)
        gesetzt = port.setParity(neu.paritaet);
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
        throw Fehler(Fehlernummer::UngueltigePortnummer,
                     QStringLiteral("Ungültige Schnittstellennummer"));
    if (PortOpen())
        throw Fehler(Fehlernummer::PortBereitsGeoeffnet, textBereitsGeoeffnet);
    m_nummer = nummer;
}

void SerielleSchnittstelle::SettingsSetzen(const QString& text)
{
    const auto parameter = Leitungsparameter::Lesen(text);
    if (!parameter)
        throw Fehler(Fehlernummer::UngueltigerEigenschaftswert, textEigenschaftswert);
    if (PortOpen() && !aendern(m_port, m_parameter, *parameter)) {
        aendern(m_port, *parameter, m_parameter);
        throw Fehler(Fehlernummer::ParameterNichtGesetzt, textParameter);
    }
    m_parameter = *parameter;
    m_settings = text;
}

void SerielleSchnittstelle::InputLenSetzen(int laenge)
{
    if (laenge < 0)
        throw Fehler(Fehlernummer::UngueltigerEigenschaftswert, textEigenschaftswert);
    m_inputLen = laenge;
}

void SerielleSchnittstelle::RThresholdSetzen(int anzahl)
{
    if (anzahl < 0)
        throw Fehler(Fehlernummer::UngueltigerEigenschaftswert, textEigenschaftswert);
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
        throw Fehler(Fehlernummer::PortBereitsGeoeffnet, textBereitsGeoeffnet);
    const QString pfad = Portzuordnung::Pfad(m_nummer);
    if (!Portzuordnung::Vorhanden(pfad))
        Oeffnungsfehler(Fehlernummer::PortNichtVorhanden, textNichtVorhanden);

    if (!unterstuetzt(m_parameter))
        Oeffnungsfehler(Fehlernummer::ParameterNichtGesetzt, textParameter);

    // A closed QSerialPort only keeps these; opening applies them.
    m_port.setPortName(pfad);
    m_port.setBaudRate(m_parameter.baud);
    m_port.setParity(m_parameter.paritaet);
    m_port.setDataBits(m_parameter.datenbits);
    m_port.setStopBits(m_parameter.stoppbits);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        auto fehler = m_port.error();
        m_port.clearError();
        if (!istTerminal(pfad))
            fehler = QSerialPort::DeviceNotFoundError;
        switch (fehler) {
        case QSerialPort::DeviceNotFoundError:
            Oeffnungsfehler(Fehlernummer::PortNichtVorhanden, textNichtVorhanden);
        case QSerialPort::PermissionError: // locked by another program, or no access
        case QSerialPort::OpenError:
            Oeffnungsfehler(Fehlernummer::PortBereitsGeoeffnet,
                            textBereitsGeoeffnet +
                                QStringLiteral(" oder der Zugriff wurde verweigert"));
        case QSerialPort::UnsupportedOperationError:
            Oeffnungsfehler(Fehlernummer::ParameterNichtGesetzt, textParameter);
        default:
            Oeffnungsfehler(Fehlernummer::HardwareNichtVerfuegbar,
                            QStringLiteral("Die Hardware ist nicht verfügbar"));
        }
    }
    // Devices may draw power from DTR, which the old control raised on opening. A
    // pseudo-terminal has no modem lines and refuses the call: that is no error.
    m_port.setDataTerminalReady(true);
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
        throw Fehler(Fehlernummer::PortNichtGeoeffnet, textNichtGeoeffnet);
    return static_cast<int>(m_port.bytesToWrite());
}

QByteArray SerielleSchnittstelle::Input()
{
    Hereinholen();
    return m_inputLen == 0 ? m_port.readAll() : m_port.read(m_inputLen);
}

void SerielleSchnittstelle::Output(const QByteArray& daten)
{
    if (!PortOpen())
        throw Fehler(Fehlernummer::PortNichtGeoeffnet, textNichtGeoeffnet);
    const bool geschrieben = m_port.write(daten) == daten.size();
    // Without this the bytes would leave only once the caller serves the event loop.
    m_port.flush();
    const auto fehler = m_port.error();
    m_port.clearError();
    if (!geschrieben || fehler == QSerialPort::WriteError || fehler == QSerialPort::ResourceError)
        throw Fehler(Fehlernummer::Geraetefehler, textEinAusgabe);
}

// QSerialPort takes in bytes only while events run or inside waitForReadyRead; callers poll
// InBufferCount and Input in loops that may not serve events, so take in what has arrived.
void SerielleSchnittstelle::Hereinholen()
{
    if (!PortOpen())
        throw Fehler(Fehlernummer::PortNichtGeoeffnet, textNichtGeoeffnet);
    while (m_port.waitForReadyRead(0)) {
    }
    const auto fehler = m_port.error(); // a TimeoutError only says that nothing more waits
    m_port.clearError();
    if (fehler == QSerialPort::ReadError || fehler == QSerialPort::ResourceError)
        throw Fehler(Fehlernummer::Geraetefehler, textEinAusgabe);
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

void SerielleSchnittstelle::Oeffnungsfehler(long nummer, const QString& beschreibung) const
{
    throw Fehler(nummer, QStringLiteral("%1 (COM%2: %3)")
                             .arg(beschreibung)
                             .arg(m_nummer)
                             .arg(Portzuordnung::Pfad(m_nummer)));
}
