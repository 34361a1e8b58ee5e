#pragma once

#include <QString>
#include <QVariant>

class Datenbankverbindung;

// Makes an existing field not required (no NOT NULL), allows every value (no CHECK) and gives
// it the default; its type, width, collation and keys stay. SQLite cannot alter a column, so
// the table's stored CREATE statement is rewritten in one transaction (the rows are not
// touched). Returns false when the field already was so and nothing changed. Throws Fehler
// 3078 when there is no such table, 3265 when the table has no such field.
bool FeldEigenschaftenSetzen(Datenbankverbindung& datenbank, const QString& tabelle,
                             const QString& feld, const QVariant& standard);
