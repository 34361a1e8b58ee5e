#pragma once

#include <QStringList>

class Datenbankverbindung;

// Everything a database holds, as text, to compare two states: the CREATE statements of every
// table and index (fields, declared types, defaults) and every row with its key and stored
// values (SQLite's quote(), so that 1, 1.0, '1' and NULL differ).
QStringList SchemaAbbild(Datenbankverbindung& datenbank);
QStringList ZeilenAbbild(Datenbankverbindung& datenbank);

// The stored values of one field, ordered by row key, joined by ",".
QString Spaltenwerte(Datenbankverbindung& datenbank, const QString& tabelle, const QString& feld);

// The fields of a table as SQLite stores their definitions, in order: name, declared type,
// "key" for the primary key and "=" with the default where one is set, e.g.
// "ID INTEGER key, Name TEXT(20), Aktiv BIT=0".
QString Felderabbild(Datenbankverbindung& datenbank, const QString& tabelle);
