#pragma once

#include <QStringList>

class Datenbankverbindung;
struct sqlite3;

// Everything a database holds, as text, to compare two states: the CREATE statements of every
// table and index (fields, declared types, defaults) and every row with its key and stored
// values (SQLite's quote(), so that 1, 1.0, '1' and NULL differ).
QStringList SchemaAbbild(Datenbankverbindung& datenbank);
QStringList ZeilenAbbild(Datenbankverbindung& datenbank);
// The rows of one table so, each "<table>: <values>".
QStringList ZeilenAbbild(Datenbankverbindung& datenbank, const QString& tabelle);

// The stored values of one field, ordered by row key, joined by ",".
QString Spaltenwerte(Datenbankverbindung& datenbank, const QString& tabelle, const QString& feld);

// The fields of a table as SQLite stores their definitions, in order: name, declared type,
// "key" for the primary key and "=" with the default where one is set, e.g.
// "ID INTEGER key, Name TEXT(20), Aktiv BIT=0".
QString Felderabbild(Datenbankverbindung& datenbank, const QString& tabelle);

// The database's contents kept aside (SQLite's backup into memory) and put back: each case of a
// table starts from the same state without a transaction of the test around it, which would
// hold the case's message boxes inside a transaction.
class Datenbankstand
{
public:
    explicit Datenbankstand(Datenbankverbindung& datenbank);
    ~Datenbankstand();
    Datenbankstand(const Datenbankstand&) = delete;
    Datenbankstand& operator=(const Datenbankstand&) = delete;

    // The contents kept put back into the database.
    void Zurücksetzen();

private:
    Datenbankverbindung& m_datenbank;
    sqlite3* m_kopie = nullptr;
};
