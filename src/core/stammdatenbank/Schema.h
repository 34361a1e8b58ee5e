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

// A field that the schema upgrade gives a table.
struct Zusatzfelddefinition
{
    QString tabelle;
    Felddefinition feld;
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

// The fields that the schema upgrade adds, in the order in which it adds them. Züchter.Aktiv,
// Züchter.Seriennummer and Auswertung.UD take the place of base fields of an older type.
const QList<Zusatzfelddefinition>& Zusatzfelder();

// The tables that the schema upgrade creates, in order (TmpUhr without the field `transponder`
// that the upgrade adds to it afterwards).
const QList<Tabellendefinition>& Zusatztabellen();

// The tables of a database that the upgrade has brought to the current schema, each made at
// once as the upgrade leaves it: the base tables, then the tables the upgrade creates, each with
// the fields the upgrade adds to it (a field of a changed type in the place of the old one).
QList<Tabellendefinition> AktuelleTabellen();

// One of them by name (case-insensitive); throws Fehler 3265 or 3078 when the upgrade adds no
// field or table of that name.
Felddefinition Zusatzfeld(const QString& tabelle, const QString& feld);
Tabellendefinition Zusatztabelle(const QString& name);

} // namespace Schema
