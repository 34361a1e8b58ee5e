#pragma once

#include "Flugdatenimport.h"

#include <QString>

class Datenbankverbindung;

// A transfer file that the club-striking program left in its hand-over folder, imported into
// race AktFlugnummer (the flight-data import in the club striking's dialect): no progress, no
// message for an empty file, each fancier record's "Importiere Clubabschlag Daten Züchter vv
// zzz..." to `status`. True only when the file was taken over (the run completed and is
// committed): its caller deletes the file then and only then, so that a file left by a failure
// or a Cancel at the foreign question can be read again.
bool ImportClubabschlagW(Datenbankverbindung& db, const QString& Datei,
                         const Importzeilenziel& status);
