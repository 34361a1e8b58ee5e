#pragma once

#include <QString>

// Every error number the program raises or tests, in the old platform's numbering where it has
// one, so that handlers and messages agree on them.
namespace Fehlernummer {
// Language run time
inline constexpr long UngültigerAufruf = 5;
inline constexpr long Überlauf = 6;
inline constexpr long IndexAußerhalb = 9;
inline constexpr long DivisionDurchNull = 11;
inline constexpr long TypenUnverträglich = 13;
inline constexpr long DateiFehlt = 53;
inline constexpr long Gerätefehler = 57; // device input/output error
inline constexpr long DatenträgerVoll = 61;
inline constexpr long Zugriffverweigert = 70; // also a write-protected disk
inline constexpr long LaufwerkNichtBereit = 71;
inline constexpr long PfadDateizugriffsfehler = 75;
inline constexpr long PfadNichtGefunden = 76;
inline constexpr long ObjektvariableNichtFestgelegt = 91;
inline constexpr long NullUnzulässig = 94;
inline constexpr long UngültigerEigenschaftswert = 380; // malformed settings, negative length
inline constexpr long Druckerfehler = 482;              // the printer refused a job or a page

// Database engine
inline constexpr long Datenbankfehler = 3000; // any other failure of the engine
inline constexpr long KeinAktuellerIndex = 3019;
inline constexpr long AktualisierenOhneBearbeiten = 3020; // Speichern without Hinzufügen/Bearbeiten
inline constexpr long KeinAktuellerDatensatz = 3021;
inline constexpr long DoppelterSchlüssel = 3022;
inline constexpr long DateiNichtGefunden = 3024;
inline constexpr long NurLesen = 3027;
inline constexpr long KeineTransaktion = 3034;
inline constexpr long Datenträgerfehler = 3043; // the database's file could not be read or written
inline constexpr long KeineDatenbank = 3049;    // no database, or a damaged one
inline constexpr long ZuWenigParameter = 3061;
inline constexpr long TabelleNichtGefunden = 3078;
inline constexpr long FeldNichtAktualisierbar = 3164;
inline constexpr long DatensatzGelöscht = 3167; // the row was deleted since it was read
inline constexpr long SperreVerloren = 3197;    // the program lost its locks on the database file
inline constexpr long KeinVerknüpfterDatensatz = 3201;
inline constexpr long DatenbankExistiert = 3204;
inline constexpr long Gesperrt = 3218; // another program writes and held its lock too long
inline constexpr long NichtUnterstützt = 3251;
inline constexpr long FeldNichtGefunden = 3265;
inline constexpr long ObjektGeschlossen = 3420;
inline constexpr long KeinIndex = 3800;

// Serial link
inline constexpr long UngültigePortnummer = 8002;    // port number outside 1 to 255
inline constexpr long PortBereitsGeöffnet = 8005;    // open here, or by another program
inline constexpr long PortNichtVorhanden = 8006;     // no serial port at the port's path
inline constexpr long HardwareNichtVerfügbar = 8010; // any other failure to open
inline constexpr long ParameterNichtGesetzt = 8015;  // the device refuses the settings
inline constexpr long PortNichtGeöffnet = 8018;      // input or output on a closed port

// Controls
inline constexpr long DoppelterListenschlüssel = 35602; // a key twice in a list control's items
} // namespace Fehlernummer

// A refusal of a key that is there already: the engine's unique index or a list control's key.
inline bool SchlüsselDoppelt(long nummer)
{
    return nummer == Fehlernummer::DoppelterSchlüssel ||
           nummer == Fehlernummer::DoppelterListenschlüssel;
}

// The standard description of an error number ("Überlauf" for 6); "Anwendungs- oder
// objektdefinierter Fehler" for a number without one of its own.
QString Fehlertext(long nummer);
