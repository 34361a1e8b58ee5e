#include "Datenbankfehler.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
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
    case SQLITE_BUSY:
        return Fehlernummer::Gesperrt;
    case SQLITE_IOERR:
        return Fehlernummer::Datenträgerfehler;
    default:
        return Fehlernummer::Datenbankfehler;
    }
}

// SQLite says SQLITE_FULL where a write finds no room; where it grows the index of its log it
// says only that the input or output failed, and the system's own error tells why.
bool KeinPlatz(sqlite3* verbindung, int ergebnis)
{
    return (ergebnis & 0xff) == SQLITE_FULL ||
           ((ergebnis & 0xff) == SQLITE_IOERR && sqlite3_system_errno(verbindung) == ENOSPC);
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

Fehler DatenbankfehlerVon(sqlite3* verbindung, int ergebnis)
{
    const QString meldung = QString::fromUtf8(sqlite3_errmsg(verbindung));
    const char* datei = verbindung ? sqlite3_db_filename(verbindung, "main") : nullptr;
    if (datei && *datei && KeinPlatz(verbindung, ergebnis)) {
        qWarning().noquote() << QStringLiteral("Kein Platz für die Datenbank (SQLite %1): %2")
                                    .arg(ergebnis)
                                    .arg(meldung);
        return DatenträgerVoll(QFile::decodeName(datei));
    }
    return Datenbankfehler(ergebnis, meldung);
}

void DatenbankfehlerWerfen(sqlite3* verbindung, int ergebnis)
{
    throw DatenbankfehlerVon(verbindung, ergebnis);
}

Fehler DatenträgerVoll(const QString& datei)
{
    return Fehler(Fehlernummer::DatenträgerVoll,
                  QStringLiteral("Datenträger voll: Im Ordner \"%1\" ist kein Platz mehr frei.")
                      .arg(QDir::toNativeSeparators(QFileInfo(datei).absolutePath())));
}
