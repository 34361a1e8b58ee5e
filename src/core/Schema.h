#pragma once

#include "Feldtyp.h"

#include <QList>
#include <QString>
#include <QStringList>

class Datenbankverbindung;

// A named index; its SQLite name is Datenbankverbindung::Indexname(table, name).
struct Indexdefinition
{
    QString name;
    QStringList felder;
    bool eindeutig = false;
};

// A relation: the fields refer to the target table's fields; deleting (or renumbering) the
// target row deletes (or renumbers) the referring rows.
struct Verweisdefinition
{
    QStringList felder;
    QString zieltabelle;
    QStringList zielfelder;
};

struct Tabellendefinition
{
    QString name;
    QList<Felddefinition> felder;
    QList<Indexdefinition> indizes;
    QList<Verweisdefinition> verweise;
};

namespace Schema {

// The base tables that the installation supplies: the schema as it stands before the schema
// upgrade, which adds its fields and tables (and converts Züchter.Aktiv, Züchter.Seriennummer
// and Auswertung.UD from their older types) at every start.
const QList<Tabellendefinition>& Basistabellen();

// CREATE TABLE and CREATE INDEX statements of a table.
QStringList Anweisungen(const Tabellendefinition& tabelle);

// Creates the base tables in one transaction.
void BasistabellenAnlegen(Datenbankverbindung& datenbank);

} // namespace Schema
