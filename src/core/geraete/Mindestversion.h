#pragma once

#include <QString>

class Inifile;

// The minimum firmware versions in "Versionen.ini" that the device links read: [Handgeraete]
// BG for the control unit, ZV for the clock. The start-up raises a stored version that is
// older than the program needs.
namespace Mindestversion {

inline const QString Abschnitt = QStringLiteral("Handgeraete");
inline const QString Steuergerät = QStringLiteral("BG");
inline const QString SteuergerätMinimum = QStringLiteral("5.04");
inline const QString Uhr = QStringLiteral("ZV");
inline const QString UhrMinimum = QStringLiteral("1.5");

// True when the version "major.minor" is at least the minimum "major.minor". Both parts are
// compared as numbers, the major part first; the part after the point is a decimal fraction
// ("5.1" is 5.10, "1.45" is below "1.5"), and a further ".part" is ignored. A value that
// cannot be read (empty, no point, a part that is not all digits) counts as below.
bool Erfüllt(const QString& version, const QString& minimum);

// Writes the minimum into the key unless the stored version fulfils it.
void Anwenden(Inifile& ini, const QString& schlüssel, const QString& minimum);

// Both keys of "Versionen.ini", the control unit first. Never throws: an unreadable file reads
// as empty and a file that cannot be written keeps what it holds.
void AlleAnwenden(Inifile& versionenIni);

} // namespace Mindestversion
