#pragma once

#include <QString>
#include <QVariant>

// Field types of the old database engine. Columns are declared with its type names so that a
// schema upgrade can tell an old field from a new one by the declared type; where SQLite
// would give such a name the wrong affinity, with another name that reads back as the same
// type.
enum class Feldtyp {
    Byte,      // BYTE, 0 to 255
    Integer,   // INTEGER, 16-bit
    Long,      // LONG, 32-bit
    Zähler,    // COUNTER: INTEGER PRIMARY KEY AUTOINCREMENT, never reused
    Single,    // FLOAT (REAL affinity); older files may declare SINGLE
    Double,    // DOUBLE
    Text,      // TEXT(n), case-insensitive
    Memo,      // LONGTEXT (MEMO): long text
    DatumZeit, // DATETIME, stored as text "YYYY-MM-DD HH:MM:SS"
    JaNein,    // BIT, stored as 0/1
    Unbekannt, // an expression column or a type of no other engine
};

// One field as a table definition or a schema upgrade creates it. `größe` is the width of a
// text field (0 = 255); `standard` is the default value (null = none).
struct Felddefinition
{
    QString name;
    Feldtyp typ = Feldtyp::Long;
    int größe = 0;
    QVariant standard;
};

// The declared type name: "BYTE", "TEXT(20)", "LONGTEXT", "FLOAT", ...; "INTEGER" for a
// counter.
QString Typname(Feldtyp typ, int größe = 0);

// The column definition in CREATE TABLE / ADD COLUMN, e.g. `"Name" TEXT(20) COLLATE NOCASE`.
QString Spaltendefinition(const Felddefinition& feld);

// The type of a declared type name (case-insensitive, with or without a width); a counter
// is declared "INTEGER" and is told apart by the table (see Datenbankverbindung::Felder).
Feldtyp FeldtypAusTypname(const QString& typname, int* größe = nullptr);

// The value as an SQL literal for a DEFAULT clause.
QString SqlLiteral(const QVariant& wert);

// A name quoted as an SQL identifier.
QString Bezeichner(const QString& name);
