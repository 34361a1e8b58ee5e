#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Plovaverbindung;

// The release sites of the race schedule in a Plova control unit or a Zarvex clock: the site
// block of the marked races (0xA0) and the deletion of the sites a device holds (0xC3). Every
// site goes to the device as a name of nine characters, NUL, and a four-digit site code that
// the device's read-out later carries back.
namespace Reiseplanorte {

// The most sites a control unit and a clock take.
inline constexpr int HöchstensBediengerät = 19;
inline constexpr int HöchstensUhr = 50;

// A marked line of the race-schedule view: its text (the race number in five characters, the
// site's name in twenty, ...) and its race number (the line's item data).
struct Flugzeile
{
    QString text;
    qint32 nummer = 0;
};

// The site name of a line: read one character at a time from the sixth on, "Ä" "ä" "Ü" "ü"
// "Ö" "ö" "ß" written as "Ae" "ae" "Ue" "ue" "Oe" "oe" "ss", cut at nine characters after each
// (a pair that meets the ninth place keeps its first letter), reading ending at nine or at the
// line's end; a shorter name filled with blanks. Nine bytes of the ANSI code page (CP1252).
QByteArray Ortsname(const QString& zeile);

// The site code of a race: its number plus 2 as "0000" (race 1: "0003").
QByteArray Ortscode(qint32 nummer);

// The site block of the lines in the order given: name, NUL, code and TAB each, the last TAB
// replaced by EOT. Empty for no line.
QByteArray Ortsblock(const QList<Flugzeile>& zeilen);

// The nine default sites of a clock, in the same layout: names "1-1" to "1-9" filled with
// blanks to nine characters, codes "0001" to "0009".
QByteArray Standardorte();

// "Reiseplan&orte schreiben (PLOVA)": connects (direct mode: the connection dialog; otherwise
// the port), asks the version (a reply containing "BRD" is a clock; a refusal or a time-out
// counts as a control unit, an empty reply ends), checks the number of marked lines (more
// than 19 on a unit, more than 50 on a clock, none), then deletes the device's sites and,
// only when the deletion was confirmed, writes the block of `markiert`. The port is closed at
// the end, however it ends. `markiert`: the marked lines in the list's order.
void OrteSchreiben(Plovaverbindung& verbindung, const QList<Flugzeile>& markiert);

// "Reiseplanorte löschen (PLOVA)": deletes the sites the device holds, without a question;
// on a clock it then writes the nine default sites. The port is closed at the end.
void OrteLöschen(Plovaverbindung& verbindung);

} // namespace Reiseplanorte

// Set by the write command before it deletes, so that the deletion in direct mode uses the
// connection the write command made; cleared by the delete command.
extern bool OrteSchreibenAktiv;
// The device of the write command is a Zarvex clock: its refusal of the block names the
// clock's editions.
extern bool UhrErkannt;

// Deletes the device's sites (0xC3) in the device step "Bereits vorhandene Orte werden
// gelöscht...  " after a version query, connecting first unless the write command has done so
// in direct mode. A version query that times out or fails to connect ends the step as the
// deletion's would; a refused one counts as a control unit. `befehl`: runs as the delete
// command (on a clock the default sites follow, success is reported). True when the device
// confirmed the deletion ("1" after the status character; on a clock in the delete command
// the default sites taken); every failure is reported.
bool ReiseplanorteLoeschen(Plovaverbindung& verbindung, bool befehl);

// Writes the site block (0xA0) in the device step "Reiseplanorte werden geschrieben...  ",
// connecting first unless in direct mode, and reports the outcome.
void ReiseplanorteSchreiben(Plovaverbindung& verbindung, const QByteArray& block);
