#pragma once

#include <QString>
#include <functional>

// The few decisions the layer takes by the form of a statement's SQL text. String literals,
// quoted names and comments are read as such, so that words inside them never count.
// Internal to the database layer.
namespace Sqltext {

// The statement's leading keyword in capitals ("SELECT", "CREATE", ...); after WITH and its
// common table expressions the keyword of the statement they belong to. "" when none.
QString Hauptwort(const QString& sql);

// A SELECT each of whose rows is one row of a single table.
struct Einzeltabelle
{
    QString tabelle;          // as FROM names it, without quotes and schema; "" = no such query
    qsizetype nachSelect = 0; // the position just after the leading SELECT (or SELECT ALL)
};

// Whether a call of the function with that many arguments groups rows (an aggregate).
using Gruppierend = std::function<bool(const QString& funktion, int argumente)>;

// The table when the query is a SELECT with exactly one table in FROM and no DISTINCT,
// GROUP BY, HAVING, aggregate, or compound (UNION, INTERSECT, EXCEPT); sub-selects elsewhere
// (in WHERE, say) do not matter. A WITH in front, a join, a sub-select or a table-valued
// function in FROM give no table.
Einzeltabelle EinzelneTabelle(const QString& sql, const Gruppierend& gruppierend);

} // namespace Sqltext
