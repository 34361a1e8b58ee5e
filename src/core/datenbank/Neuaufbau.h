#pragma once

#include "Datenbankverbindung.h"

#include <QList>
#include <QString>
#include <optional>

namespace Datenbankdatei {

// The rows of a table that a rebuild could not read: how many of how many where a whole index
// of the table tells it.
struct Verlust
{
    QString tabelle;
    std::optional<qint64> fehlend;
    std::optional<qint64> gesamt;

    bool operator==(const Verlust&) const = default;
};

// Builds the new file `ziel` from the damaged file of `alt`: the same CREATE statements, every
// row of the file's own that can still be read (with its key), the counters' positions.
//
// What is the file's own is what SQLite itself witnesses, each witness read from the tree it
// names (Reparaturzeugen): its check of every page, the pages each tree reaches, the entries of
// each index read from that index alone. A table that no witness doubts is copied as it reads,
// on a connection that checks every page's cells from its first page on. The rows of a table in
// doubt are kept where most of the table's whole indexes (read whole, none of their pages in
// doubt) hold them with the same values, read also from pages that fail the check of cells;
// without a whole index, where the table's tree reads them under the check, their key finds
// them again with the same values, and no witness shows them to be another tree's or to reach
// into other pages (a broken overflow chain). The scan of a table moves strictly forward past
// what it cannot read, so that it ends on any file and the same file gives the same rows.
//
// The loss of a table is told exactly where a whole index holds its rows (the rows that index
// holds and the rebuild lacks, of all it holds), without a count where none does; a table that
// no witness doubts lost nothing. A table whose definition cannot be made again, whose root
// SQLite refuses or whose rows break its unique index loses only its own rows (those that break
// the index, or all), told; every other table is rebuilt whole.
//
// Returns the tables of which some rows could not be kept; throws Fehler when the table
// definitions cannot be read at all, or the new file cannot be written. A file left at `ziel`
// is removed first. A file cut short (Abgeschnitten) is read as far as it goes, and a row only
// where a second reading that gives the missing bytes as 1 reads it the same.
QList<Verlust> NeuAufbauen(Datenbankverbindung& alt, const QString& ziel);

} // namespace Datenbankdatei
