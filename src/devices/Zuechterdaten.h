#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

class Datenbankverbindung;
class Feldzugriff;
class Plovaverbindung;

// Writing a fancier's identity into a control unit: fancier number (0xED), name (0xEE), serial
// number of the unit (0xEF) and loft coordinates (0xA2), after the version check and the owner
// check. Every refusal of the master data comes before the port is opened.

// The four data fields as they go on the wire after their command byte.
struct Zuechterdaten
{
    QByteArray nummer;       // 11 digits: regional number 4, association 2, club 2, fancier 3
    QByteArray name;         // 20 characters of the OEM code page, padded with blanks
    QByteArray seriennummer; // 10 characters (NummerFormatieren with "0000000000")
    QByteArray koordinaten;  // "0", 7 digits, TAB, "0", 7 digits, EOT
};

// The combined-write marker: "" at rest; "1" while the combined command writes the fancier's
// data (no owner question, no closing message); "OK" once they all went in during it. The
// combined command sets and empties it; ZuechterdatenSchreiben reads it and sets "OK".
inline QString ZTSchreibenMarke;

// The 11-digit fancier number of a fancier row as a unit holds it: `KV` in 4 digits, `RV` in
// 2, the club (`FremdVerein` for club 100) in 2 and `ZNr` in 3, zero-padded (a Null number
// counts as 0); nothing for a number wider than its field or negative.
std::optional<QByteArray> Züchternummernfeld(const Feldzugriff& züchter);
// The warning for such a number.
inline const QString ZüchternummerPasstNicht =
    QStringLiteral("Züchternummer passt nicht ins Bediengerät!\nÄndern Sie die Züchternummer und "
                   "wiederholen Sie den Vorgang.");

// The fields of a fancier row (`KV`, `RV`, `VNr`, `FremdVerein`, `ZNr`, `Name`,
// `Seriennummer`, `Länge`, `Breite`; a Null number counts as 0), or the warning that refuses
// it: a foreign fancier (club 100) unless `kestrum`; a name character outside the OEM codes 32
// to 126; a number wider than its field or negative; a coordinate of more than eight digits or
// negative. The club is `FremdVerein` for club 100; a name longer than 20 characters gives
// its first 20.
std::variant<Zuechterdaten, QString> ZuechterdatenBilden(const Feldzugriff& züchter, bool kestrum);

// Connects (direct mode or the port), checks the unit's version against `BG` or `ZV` of
// "Versionen.ini", reads its fancier number, asks before another fancier's unit is
// overwritten, and writes the four fields, each in a device step with its messages; the port
// is closed on every way out. A run-time error shows "Fehler <n> ist aufgetreten!" and its
// description.
void ZuechterdatenSchreiben(const Zuechterdaten& daten, Plovaverbindung& verbindung);

// The command "&Züchterdaten schreiben (PLOVA)" for the fancier with this `Züchter`.`ID`: his
// row read, refused with its warning (nothing sent) or written. A run-time error shows
// "Fehler <n> ist aufgetreten!" and its description.
void ZüchterdatenInsBediengerät(Datenbankverbindung& db, qint32 züchterID,
                                Plovaverbindung& verbindung);
