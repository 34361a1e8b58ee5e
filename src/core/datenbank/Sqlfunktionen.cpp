/*
 * Adds a German sort order and a current-year function to one SQLite connection; the collator made
 * at registration travels as the context pointer into each comparison, and SQLite hands it back
 * for deletion when the collation is replaced or the connection closes.
 */
#include "Sqlfunktionen.h"

#include "Datenbankfehler.h"
#include "Zeitdienst.h"

#include <QCollator>
#include <QLocale>
#include <QStringView>
#include <sqlite3.h>

namespace {

int deutschVergleichen(void* kontext, int länge1, const void* text1, int länge2, const void* text2)
{
    const auto* sortierung = static_cast<const QCollator*>(kontext);
    // SQLite gives lengths in bytes and the text without a promised terminator, so "Müller"
    // arrives as 12 and makes a view of 6 UTF-16 units.
    const QStringView a(static_cast<const char16_t*>(text1), länge1 / 2);
    const QStringView b(static_cast<const char16_t*>(text2), länge2 / 2);
    return sortierung->compare(a, b);
}

void sortierungFreigeben(void* kontext)
{
    // The cast back restores the type, without which the collator's destructor would not run.
    delete static_cast<QCollator*>(kontext);
}

void aktuellerJahrgang(sqlite3_context* kontext, int, sqlite3_value**)
{
    // 2025 gives 25 and 2007 gives the number 7, without a leading zero.
    sqlite3_result_int(kontext, Zeitdienst::Heute().year() % 100);
}

} // namespace

namespace Sqlfunktionen {

void Registrieren(sqlite3* verbindung)
{
    auto* sortierung = new QCollator(QLocale(QLocale::German, QLocale::Germany));
    sortierung->setCaseSensitivity(Qt::CaseInsensitive);
    // SQLite calls the destructor also when the registration fails.
    int ergebnis = sqlite3_create_collation_v2(verbindung, "DEUTSCH", SQLITE_UTF16_ALIGNED,
                                               sortierung, deutschVergleichen, sortierungFreigeben);
    if (ergebnis != SQLITE_OK)
        DatenbankfehlerWerfen(verbindung, ergebnis);
    // Not deterministic: "now" moves on and tests fix it.
    ergebnis = sqlite3_create_function_v2(verbindung, "AktuellerJahrgang", 0, SQLITE_UTF8, nullptr,
                                          aktuellerJahrgang, nullptr, nullptr, nullptr);
    // A failure here leaves DEUTSCH registered on the connection.
    if (ergebnis != SQLITE_OK)
        DatenbankfehlerWerfen(verbindung, ergebnis);
}

} // namespace Sqlfunktionen
