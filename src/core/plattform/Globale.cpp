/*
 * Holds the one definition of each variable the header declares extern, with explicit start values
 * for numbers and flags.
 */
#include "Globale.h"

Inifile ProgrammIni;
Inifile VersionenIni;
quint8 AktFlugnummer = 0;
qint32 AktZüchterID = 0;
qint32 SuchErgebnisID = 0;
qint16 LetztesLand = 0;
QString LetzterJahrgang;
QString LetzterVerband;
QString BGAntwort;
quint8 FlugMedaille = 0;
QString ZusatzinfoSatz;
QString ZusatzinfoSatz2;
bool Echtzeitmodus = false;
bool EZLesenAktiv = false;
bool TaubeFormOffen = false;
bool KlubabschlagModus = false;
