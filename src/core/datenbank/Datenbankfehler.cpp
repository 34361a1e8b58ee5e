#include "Datenbankfehler.h"

#include <sqlite3.h>

Fehler Datenbankfehler(int ergebnis, const QString& meldung)
{
    switch (ergebnis) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return Fehler(
            Fehlernummer::DoppelterSchlüssel,
            QStringLiteral("Doppelter Wert in einem eindeutigen Index (%1).").arg(meldung));
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return Fehler(
            Fehlernummer::KeinVerknüpfterDatensatz,
            QStringLiteral("Ein verknüpfter Datensatz ist erforderlich (%1).").arg(meldung));
    default:
        break;
    }
    switch (ergebnis & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Fehler(
            Fehlernummer::KeineDatenbank,
            QStringLiteral("Die Datei ist keine Datenbank oder beschädigt (%1).").arg(meldung));
    default:
        return Fehler(Fehlernummer::Datenbankfehler, meldung);
    }
}

void DatenbankfehlerWerfen(sqlite3* verbindung, int ergebnis)
{
    throw Datenbankfehler(ergebnis, QString::fromUtf8(sqlite3_errmsg(verbindung)));
}
