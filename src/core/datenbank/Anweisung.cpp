/*
 * Carries one SQL statement from the connection's cache through binding and stepping and back
 * again; parameters must be bound before the first step, since SQLite refuses them on a running
 * statement.
 */
#include "Anweisung.h"

#include "Datenbankfehler.h"
#include "Feldwerte.h"

#include <sqlite3.h>

Anweisung::Anweisung(Datenbankverbindung& datenbank, const QString& sql) : m_datenbank(datenbank)
{
    const auto vorbereitet = datenbank.Vorbereiten(sql);
    m_anweisung = vorbereitet.anweisung;
    m_platz = vorbereitet.platz;
    m_art = vorbereitet.art;
}

Anweisung::~Anweisung()
{
    if (m_anweisung)
        m_datenbank.Zurückgeben(m_platz, m_anweisung);
}

void Anweisung::Binden(const QVariantList& parameter)
{
    // SQLite gives the highest parameter number, not the count of marks: a lone ?3 expects three
    // values.
    const int erwartet = sqlite3_bind_parameter_count(m_anweisung);
    if (erwartet != parameter.size())
        throw Fehler(Fehlernummer::ZuWenigParameter,
                     QStringLiteral("%1 Parameter erwartet, %2 übergeben.")
                         .arg(erwartet)
                         .arg(parameter.size()));
    for (int i = 0; i < erwartet; ++i)
        Feldwerte::Binden(m_anweisung, i + 1, parameter[i]);
}

bool Anweisung::Schritt()
{
    const int ergebnis = sqlite3_step(m_anweisung);
    if (ergebnis == SQLITE_ROW)
        return true;
    if (ergebnis == SQLITE_DONE)
        return false;
    // Busy and locked end here too, so false means only that the rows are finished.
    DatenbankfehlerWerfen(m_datenbank.Handle(), ergebnis);
}

bool Anweisung::Ändernd() const
{
    // SQLite counts ROLLBACK as read-only, yet it undoes changes that open readers saw.
    return !sqlite3_stmt_readonly(m_anweisung) || m_art.zurücknehmen;
}

sqlite3_stmt* Anweisung::Übergeben()
{
    // The null left behind keeps the destructor from returning the statement a second time.
    return std::exchange(m_anweisung, nullptr);
}
