#include "Portzuordnung.h"

#include "Globale.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <sys/stat.h>

namespace {
std::function<QString(int)> zuordnung;
std::function<QStringList()> portliste;

QStringList plattformPorts()
{
    QStringList pfade;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        pfade << port.systemLocation();
    return pfade;
}
} // namespace

namespace Portzuordnung {

QString Schlüssel(int nummer)
{
    return QStringLiteral("COM%1Pfad").arg(nummer);
}

Ziel Auflösen(int nummer)
{
    if (zuordnung) {
        const QString pfad = zuordnung(nummer).trimmed();
        // Qt's serial port opens a bare name below /dev ("ttyUSB0"): the path is judged and
        // shown where it is opened.
        if (!pfad.isEmpty())
            return {pfad.startsWith(QLatin1Char('/')) || pfad.startsWith(QLatin1String("./")) ||
                            pfad.startsWith(QLatin1String("../"))
                        ? pfad
                        : QStringLiteral("/dev/") + pfad,
                    true};
    }
    return {QStringLiteral("/dev/ttyS%1").arg(nummer - 1), false};
}

QString Pfad(int nummer)
{
    return Auflösen(nummer).pfad;
}

void ZuordnungSetzen(std::function<QString(int)> neu)
{
    zuordnung = std::move(neu);
}

void AusProgrammIni()
{
    ZuordnungSetzen(
        [](int nummer) { return ProgrammIni.StringValue(Abschnitt, Schlüssel(nummer)); });
}

QStringList Portliste()
{
    return portliste ? portliste() : plattformPorts();
}

void PortlisteSetzen(std::function<QStringList()> neu)
{
    portliste = std::move(neu);
}

bool Vorhanden(const QString& pfad)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(pfad).constData(), &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    // Device nodes exist for every possible UART (/dev/ttyS0 to ttyS31 on most systems), with
    // or without hardware behind them: only the port list tells which are real.
    const QString kanonisch = QFileInfo(pfad).canonicalFilePath();
    for (const QString& port : Portliste()) {
        if (QFileInfo(port).canonicalFilePath() == kanonisch)
            return true;
    }
    return false;
}

} // namespace Portzuordnung
