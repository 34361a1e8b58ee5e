/*
 * Hands failures of SQLite's prepare, exec and step back as values, so that work on a damaged file
 * can go on. Versuchen turns a failed prepare into an empty pointer; Vorbereiten builds on it and
 * throws instead. The stepping helpers take statements the caller has prepared, and the last ones
 * read or compare single values.
 */
#include "Rohanweisung.h"

#include "Datenbankfehler.h"

#include <cstring>

Vorbereitet Versuchen(sqlite3* db, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* anweisung = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &anweisung,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(anweisung);
        return {};
    }
    return Vorbereitet(anweisung);
}

Vorbereitet Vorbereiten(sqlite3* db, const QString& sql)
{
    Vorbereitet anweisung = Versuchen(db, sql);
    // Finalizing a null statement does nothing, so the connection still holds the prepare's error
    // when it is read here.
    if (!anweisung)
        DatenbankfehlerWerfen(db, sqlite3_errcode(db));
    return anweisung;
}

int Roh(sqlite3* db, const QString& sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

int Prüfzeilen(sqlite3_stmt* prüfen, QStringList& zeilen, QString* erste)
{
    // Findings the caller gathered earlier must not count: only lines added by this run turn a
    // stop at SQLITE_CORRUPT into SQLITE_DONE.
    const qsizetype vorher = zeilen.size();
    int ergebnis;
    bool ersteZeile = true;
    while ((ergebnis = sqlite3_step(prüfen)) == SQLITE_ROW) {
        const QString zeile = Spaltentext(prüfen, 0);
        if (erste && ersteZeile)
            *erste = zeile;
        ersteZeile = false;
        zeilen.append(zeile.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
    // A check that found damage may stop at it.
    if ((ergebnis & 0xff) == SQLITE_CORRUPT && zeilen.size() > vorher)
        return SQLITE_DONE;
    return ergebnis;
}

int GeprüfterSchritt(sqlite3_stmt* anweisung)
{
    const int ergebnis = sqlite3_step(anweisung);
    if (ergebnis != SQLITE_ROW && ergebnis != SQLITE_DONE) {
        // After the reset, a further step begins again at the statement's first row.
        sqlite3_reset(anweisung);
        sqlite3_db_release_memory(sqlite3_db_handle(anweisung));
    }
    return ergebnis;
}

QString Spaltentext(sqlite3_stmt* anweisung, int spalte)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(anweisung, spalte)));
}

bool GleicherWert(sqlite3_value* a, sqlite3_value* b)
{
    const int art = sqlite3_value_type(a);
    if (art != sqlite3_value_type(b))
        return false;
    switch (art) {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT: {
        const double x = sqlite3_value_double(a);
        const double y = sqlite3_value_double(b);
        // Compares the bits, so 0.0 and -0.0 differ although == calls them equal.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: {
        // The pointer is fetched before the length, since fetching text may convert it and change
        // its byte count.
        const void* x = art == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a))
                                           : sqlite3_value_blob(a);
        const void* y = art == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b))
                                           : sqlite3_value_blob(b);
        const int länge = sqlite3_value_bytes(a);
        // An empty blob comes back as a null pointer, which memcmp must not be given.
        return länge == sqlite3_value_bytes(b) && (länge == 0 || std::memcmp(x, y, länge) == 0);
    }
    }
}
