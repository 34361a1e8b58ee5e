#pragma once

#include <QByteArray>
#include <QString>

class Datenbankverbindung;
class Plovaverbindung;

// Writing a new PIN into whatever control unit is connected: its fancier number read (0xF9),
// its owner looked up in the master data, the PIN taken in frmGeheimzahl and sent with 0xEB.

// Label(0) of frmGeheimzahl for the 11-character number the unit sent and the owner's name:
// "Verein:  ", characters 7-8, "    Züchter: ", characters 9-11, a line break, "Name: " and
// the name, the digits as the unit sent them.
QString Besitzertext(const QByteArray& nummer, const QString& name);

// The `Name` of the fancier whose `KV`, `RV`, `VNr` and `ZNr` are the unit's four numbers
// (taken as decimal values, bound as parameters); Null when there is no such fancier, "" for
// one without a name.
QVariant BesitzerSuchen(Datenbankverbindung& db, const QByteArray& nummer);

// Connects (direct mode or the port), reads the unit's owner, refuses an empty unit and, unless
// [Brevolux] Kestrum is 1, an owner not in the master data, shows frmGeheimzahl and writes the
// PIN it hands over, each device command in a device step with its messages. The main
// window's tag is emptied once it was read, the port closed on every way out. A run-time
// error shows "Fehler <n> ist aufgetreten!" and its description.
void GeheimzahlSchreiben(Datenbankverbindung& db, Plovaverbindung& verbindung);
