#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Which device path a port number "COM n" names, and which paths are serial ports present.
//
// The program ini names a path per port: section "Kommunikation", key "COM<n>Pfad" (Schlüssel).
// The start-up plugs it in once the program ini is bound:
//     Portzuordnung::ZuordnungSetzen([](int n) {
//         return ProgrammIni.StringValue(Portzuordnung::Abschnitt, Portzuordnung::Schlüssel(n));
//     });
// Tests map ports to pseudo-terminals the same way and replace the port list, since the
// platform's list leaves pseudo-terminals out.
namespace Portzuordnung {

inline const QString Abschnitt = QStringLiteral("Kommunikation");

// Ini key of port n: "COM3Pfad".
QString Schlüssel(int nummer);

// Device path of port n: what the installed lookup gives, else /dev/ttyS<n-1>.
QString Pfad(int nummer);

// Installs the lookup of mapped paths; it returns "" for a port it does not map.
// An empty function leaves every port on its default path.
void ZuordnungSetzen(std::function<QString(int)> zuordnung);

// Device paths of the serial ports present: what the installed list gives, else the ports
// that the platform reports (QSerialPortInfo).
QStringList Portliste();

// Installs the port list; an empty function returns to the platform's list.
void PortlisteSetzen(std::function<QStringList()> liste);

// True when the path exists, is a character device and is one of the ports present (paths
// compared after resolving links). A false result is the "absent" of the port probes.
bool Vorhanden(const QString& pfad);

} // namespace Portzuordnung
