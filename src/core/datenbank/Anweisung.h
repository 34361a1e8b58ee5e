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
    // What it does, by its leading keyword.
    Datenbankverbindung::Art Wirkung() const { return m_art; }

    sqlite3_stmt* Handle() const { return m_anweisung; }
    // Hands the statement over to the caller, who returns it to the connection later, to
    // the place given.
    sqlite3_stmt* Übergeben();
    const Datenbankverbindung::Platz& Rückgabeplatz() const { return m_platz; }

private:
    Datenbankverbindung& m_datenbank;
    sqlite3_stmt* m_anweisung;
    Datenbankverbindung::Platz m_platz;
    Datenbankverbindung::Art m_art;
};
