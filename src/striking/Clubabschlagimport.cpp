/*
 * Runs the shared flight-data import with the club-striking dialect, passing its result on.
 */
#include "Clubabschlagimport.h"

bool ImportClubabschlagW(Datenbankverbindung& db, const QString& Datei,
                         const Importzeilenziel& status)
{
    return FlugdatenImportieren(db, Datei, Clubabschlagdialekt(), status);
}
