#pragma once

#include "Datenbankverbindung.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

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

// A table that every file of the caller holds, with its indexes: its name and the statement
// that makes it empty, the name and statement of each index.
struct Vorgabe
{
    QString name;
    QString anlegen;
    QList<std::pair<QString, QString>> indexe;
    // Held from a file's beginning; else from an upgrade on, so that an older file lacks it.
    bool immer = true;
};

// The first readings of a rebuild of a file that may prove damaged, made beside the check that
// tells it, each on a connection of its own that only reads: the pages each tree reaches, and
// the entries of the large indexes read ahead. The file must not change until they end. The end
// waits for every reading.
class Vorlauf
{
public:
    Vorlauf();
    ~Vorlauf();
    Vorlauf(const Vorlauf&) = delete;
    Vorlauf& operator=(const Vorlauf&) = delete;

    // Reads the file `pfad` as a rebuild of a connection to it that reads as `art` says would;
    // a failure leaves nothing for the rebuild, which then reads for itself.
    void Lesen(const QString& pfad, Leseart art);
    // Breaks the readings off (also from another thread), drops what they read and closes
    // their connections: the file needs no rebuild, or the rebuild has ended.
    void Beenden();

    struct Stand;
    // What was read, for the rebuild; nothing where the readings failed or have ended.
    Stand* Gelesen();

private:
    std::mutex m_sperre;
    bool m_beendet = false;
    std::unique_ptr<Stand> m_stand; // once read, until Beenden
    Stand* m_lesend = nullptr;      // while the pages are walked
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
// The definitions are read as far as SQLite reads them: a damaged page of their tree ends them
// there, and the tables defined beyond it are lost with their rows. What of `vorgaben` the new
// file then lacks is made: a table empty, told lost without a count; an index from the rows
// kept (where the rows break it, it is left out, said in the log). A table held `immer` always,
// any other only where the definitions were not read whole (their reading stopped at damage, or
// a witness doubts their tree), since an older file may lack it by right.
//
// Returns the tables of which some rows could not be kept; throws Fehler when no table
// definition can be read (3049), or the new file cannot be written. A file left at `ziel`
// is removed first. A file cut short (Abgeschnitten) is read as far as it goes, and a row only
// where a second reading that gives the missing bytes as 1 reads it the same. `baumbefund`:
// the b-tree findings of SQLite's check of the pages of the file as `alt` reads it, where that
// check has just run (Schaden), else empty. `vorlauf`: the first readings of this file as `alt`
// reads it, made already (Vorlauf::Lesen has ended).
QList<Verlust> NeuAufbauen(Datenbankverbindung& alt, const QString& ziel,
                           const QList<Vorgabe>& vorgaben = {}, const QString& baumbefund = {},
                           Vorlauf* vorlauf = nullptr);

} // namespace Datenbankdatei
