#pragma once

#include "Datenbankverbindung.h"

#include <QVariant>

struct sqlite3_stmt;

// A prepared statement borrowed from the connection's cache for one use; returned (reset and
// unbound) when it goes out of scope. Internal to the database layer.
class Anweisung
{
public:
    Anweisung(Datenbankverbindung& datenbank, const QString& sql);
    ~Anweisung();
    Anweisung(const Anweisung&) = delete;
    Anweisung& operator=(const Anweisung&) = delete;

    // Binds the parameters in order; a count that differs from the statement's throws 3061.
    void Binden(const QVariantList& parameter);
    // One step: true while a row is there; a failure throws Fehler.
    bool Schritt();
    // Does the statement change data (or undo changes)?
    bool Ändernd() const;
    // Its leading keyword (Sqltext::Hauptwort).
    const QString& Hauptwort() const { return m_hauptwort; }

    sqlite3_stmt* Handle() const { return m_anweisung; }
    // Hands the statement over to the caller, who returns it to the connection later.
    sqlite3_stmt* Übergeben();

private:
    Datenbankverbindung& m_datenbank;
    QString m_sql;
    sqlite3_stmt* m_anweisung;
    QString m_hauptwort;
};
