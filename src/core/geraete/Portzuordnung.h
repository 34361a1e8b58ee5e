#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Which device path a port number "COM n" names, and which paths are serial ports present.
//
// The program ini names a path per port: section "Kommunikation", key "COM<n>Pfad" (Schlüssel).
// The start-up plugs it in once the program ini is bound (AusProgrammIni).
// A path set by hand is the port the user wants: the serial control opens it whenever it is a
// terminal (a USB adapter, or the pseudo-terminal of a network or virtual port, which the
// platform's list leaves out). The port list decides for the default paths only. Tests map ports
// to pseudo-terminals the same way and replace the port list.
namespace Portzuordnung {

inline const QString Abschnitt = QStringLiteral("Kommunikation");

// Ini key of port n: "COM3Pfad".
QString Schlüssel(int nummer);

// Where port n lies: the path the installed lookup gives, set by hand, else /dev/ttyS<n-1>. A
// name set by hand that does not begin with "/", "./" or "../" lies below /dev, where Qt's
// serial port opens it.
struct Ziel
{
    QString pfad;
    bool eingetragen = false;
};
// Looks the port up once.
Ziel Auflösen(int nummer);

// Device path of port n (Auflösen's path).
QString Pfad(int nummer);

// Installs the lookup of mapped paths; it returns "" for a port it does not map.
// An empty function leaves every port on its default path.
void ZuordnungSetzen(std::function<QString(int)> zuordnung);

// Installs the program's lookup: `COM<n>Pfad` of the program ini, read at each use.
void AusProgrammIni();

// Device paths of the serial ports present: what the installed list gives, else the ports
// that the platform reports (QSerialPortInfo).
QStringList Portliste();

// Installs the port list; an empty function returns to the platform's list.
void PortlisteSetzen(std::function<QStringList()> liste);

// True when the path exists, is a character device and is one of the ports present (paths
// compared after resolving links). The serial control asks this for a port on its default path
// only: a path set by hand opens whenever it is a terminal, listed or not.
bool Vorhanden(const QString& pfad);

} // namespace Portzuordnung
