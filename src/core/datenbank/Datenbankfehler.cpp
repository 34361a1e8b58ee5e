#include "Datenbankfehler.h"

#include <QDebug>
#include <sqlite3.h>

namespace {

long Nummer(int ergebnis)
{
    switch (ergebnis) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return Fehlernummer::DoppelterSchlüssel;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return Fehlernummer::KeinVerknüpfterDatensatz;
    default:
        break;
    }
    switch (ergebnis & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Fehlernummer::KeineDatenbank;
    default:
        return Fehlernummer::Datenbankfehler;
    }
}

} // namespace

Fehler Datenbankfehler(int ergebnis, const QString& meldung)
{
    const long nummer = Nummer(ergebnis);
    // The engine's own words are English and name tables and columns: they are for the log,
    // the clerk reads the number's German text.
    qWarning().noquote() << QStringLiteral("Fehler %1 der Datenbank (SQLite %2): %3")
                                .arg(nummer)
                                .arg(ergebnis)
                                .arg(meldung);
    return Fehler(nummer);
}

void DatenbankfehlerWerfen(sqlite3* verbindung, int ergebnis)
{
    throw Datenbankfehler(ergebnis, QString::fromUtf8(sqlite3_errmsg(verbindung)));
}
