#pragma once

#include "Inifile.h"

#include <QString>

// State shared by all windows and modules for the whole run. At program start every value is
// zero, empty or false, and the two settings objects are bound to no file.

// The program ini "Brevolux.ini" and "Versionen.ini"; the start-up binds them.
extern Inifile ProgrammIni;
extern Inifile VersionenIni;

// `Flüge`.`Nummer` of the current race; 0 = none.
extern quint8 AktFlugnummer;
// `Züchter`.`ID` of the current fancier.
extern qint32 AktZüchterID;
// Record picked in the search dialog (modes other than "Z"); -1 = cancelled.
extern qint32 SuchErgebnisID;
// Presets of the pigeon dialog from the last pigeon created: list position of the country,
// `Jahrgang` and `Verband`.
extern qint16 LetztesLand;
extern QString LetzterJahrgang;
extern QString LetzterVerband;
// Reply text of the last control-unit command.
extern QString BGAntwort;
// Medal class of the race whose nominations are checked: 0 none, 1 Bronze, 2 Silber, 3 Gold,
// 4 Sportuhr.
extern quint8 FlugMedaille;
// The "95" records of the online extra information form: the first race and the second race of
// the weekend. Nothing reads them yet.
extern QString ZusatzinfoSatz;
extern QString ZusatzinfoSatz2;
// The reading command chose the real-time read-out.
extern bool Echtzeitmodus;
// The real-time reading window is open.
extern bool EZLesenAktiv;
// The pigeon dialog is loaded.
extern bool TaubeFormOffen;
// The next connection is made for the club-striking program.
extern bool KlubabschlagModus;
