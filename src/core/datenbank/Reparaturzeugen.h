#pragma once

#include "Rohanweisung.h"
#include "Seitenbild.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// What SQLite itself can witness of a damaged file's trees, each witness read from the tree it
// names: its check of every page (the b-tree part of `PRAGMA quick_check`), the pages it reaches
// from each root (dbstat), the entries of each index read by a scan of that index alone, and,
// where the check names pages that no tree reaches any more or a cell whose overflow chain is
// broken, those pages' own bytes (Seitenbild).
class Datenbankverbindung;

namespace Reparaturzeugen {

// A tree of the file as its definitions give it (also where the root page given is wrong).
struct Baum
{
    QString name;    // the table's or the index's
    QString tabelle; // the table the tree belongs to
    qint64 wurzel = 0;
    bool index = false;
};

// The tables' and indexes' trees of the file that `db` reads the definitions of.
QList<Baum> Bäume(sqlite3* db);

// The trees SQLite's witnesses doubt, and the rows they show not to be a table's own.
struct Zweifel
{
    // The trees with a page that the check names (damaged, or reached twice), that reach a page
    // another tree reaches too, that lost pages the check finds unused, whose root SQLite does
    // not read, or whose table's own check stopped before it said anything.
    QSet<QString> bäume;
    // By table: the keys of the rows whose overflow chain the check finds broken (their values
    // are partly another page's bytes).
    QHash<QString, QSet<qint64>> gebrochen;
    // By table: the keys of the rows on leaf pages that another tree reaches too, or whose
    // cells the check finds out of order or unreadable (a cell there may be other bytes).
    QHash<QString, QSet<qint64>> geteilt;
    // The tables whose root page another tree reaches: their rows are that tree's.
    QSet<QString> fremdeWurzel;
    // The entries of each tree by its pages' own counts (dbstat's cells of the tree): a
    // table's rows, an index's entries. Only what the tree's pages say of themselves, which
    // tells something only of a tree that no witness doubts.
    QHash<QString, qint64> einträge;
    // The pages each tree reaches from its root (dbstat), the trees that reach each page, and
    // the pages no tree reaches that the check names: where the rows of a damaged table may
    // still lie.
    QHash<QString, QList<qint64>> seiten;
    QHash<qint64, QStringList> besitzer;
    QList<qint64> verwaist;
    // The pages any finding of the check names.
    QSet<qint64> genannt;

    bool Bezweifelt(const QString& baum) const { return bäume.contains(baum); }
};

// Which trees reach each page, and the pages of each tree, as SQLite's dbstat walks each from
// its root; a walk that fails tells what it read so far.
struct Seitenkarte
{
    QHash<qint64, QStringList> besitzer;
    QHash<QString, QList<qint64>> seiten;
    QSet<QString> abgebrochen;
    // The entries of each tree by its pages' own counts: a table's rows on its leaves, an
    // index's entries on all its pages.
    QHash<QString, qint64> einträge;
};

// Opens another connection that reads the damaged file as the repair's checked one reads it.
using Öffnen = std::function<std::unique_ptr<Datenbankverbindung>()>;

// The walk of each of `bäume` on `roh` (which reads without the check of cell sizes); with
// `weitere`, several trees at once, each further walk on a connection it opens as `roh` reads,
// broken off once `abgebrochen` says so (as an interrupt of `roh` breaks off its own).
Seitenkarte Kartieren(sqlite3* roh, const QList<Baum>& bäume, const Seitenleser& leser,
                      const Öffnen& weitere = {}, const std::function<bool()>& abgebrochen = {});

// Asks the witnesses of the file that the connection `roh` (which reads without the check of
// cell sizes) has open, and whose pages `seiten` reads. `baumbefund`: the first row of SQLite's
// check of pages of the file, where it has just run on a connection that reads it as `roh`.
// `vorab`: the walk of `bäume` (Kartieren) where it was made already, on such a connection.
Zweifel Bezweifeln(sqlite3* roh, const Seitenleser& seiten, const QList<Baum>& bäume,
                   const QString& baumbefund = {}, const Seitenkarte* vorab = nullptr);

// An index of a table as a witness of its rows: the entries read from the index's own tree,
// each the key of its row with a hash of the values it holds.
struct Indexzeuge
{
    QString name;
    // The column of the table's scan (Zeilenanweisung) of each value the index holds.
    QList<int> spalten;
    // Read whole with the check of cell sizes, and its tree not in doubt.
    bool ganz = false;
    std::vector<std::pair<qint64, quint64>> einträge; // ordered by key

    // Whether the index holds the row the scan `zeile` stands on: its key with its values.
    bool Hält(sqlite3_stmt* zeile) const;
    // The same of a row in the scan's order of columns, read from a page's own bytes.
    bool Hält(const QList<Zellwert>& zeile) const;
    // The number of rows the index holds entries for.
    qint64 Zeilen() const;
};

// The entries of the file's large indexes (those whose root is an interior page) read ahead,
// beside the repair's first steps, each on a connection of its own (`öffnen`): a table in doubt
// then finds its witnesses read (Indexzeugen). The file does not change meanwhile, so an entry
// read ahead is the one read later. The end waits for every reading.
class Zeugenvorrat
{
public:
    Zeugenvorrat(); // reads nothing ahead
    Zeugenvorrat(sqlite3* geprüft, const Öffnen& öffnen, const QList<Baum>& bäume,
                 const Seitenleser& seiten);
    Zeugenvorrat(const Zeugenvorrat&) = delete;
    Zeugenvorrat& operator=(const Zeugenvorrat&) = delete;
    ~Zeugenvorrat();

    // Fills `zeuge` (of `tabelle`, with the values `werte`) with its entries read ahead, then
    // drops them here; false where it was not read ahead, or its reading failed.
    bool Nehmen(const QString& tabelle, const QStringList& werte, Indexzeuge& zeuge);
    // Breaks off and drops what was read ahead of the tables `gebraucht` says no, so that only
    // the witnesses of the tables in doubt stay in memory.
    void Beschränken(const std::function<bool(const QString& tabelle)>& gebraucht);

private:
    struct Lesung;
    // One index's reading, in a thread of its own; broken off where Beschränken drops it.
    static void Vorauslesen(Lesung& lesung, const Öffnen& öffnen);
    std::vector<std::unique_ptr<Lesung>> m_lesungen;
};

// The names of the columns of the table's scan (Zeilenanweisung), the key first; empty where
// SQLite cannot read the table's definition.
QStringList Scanspalten(sqlite3* db, const QString& tabelle);

// The indexes of the table that can witness its rows (each on its columns, not partial), each
// read from its own tree on `geprüft` (with the check of cell sizes) where the tree is not in
// doubt, or taken from `vorrat`; several at once, each on a connection `öffnen` opens as
// `geprüft` reads. `spalten`: the names of the columns of the table's scan, the key first.
std::vector<Indexzeuge> Indexzeugen(sqlite3* geprüft, const Öffnen& öffnen, const QString& tabelle,
                                    const QStringList& spalten, const Zweifel& zweifel,
                                    Zeugenvorrat& vorrat);

// The statement that reads a table's rows from its own tree, from the key ?1 on.
QString Zeilenanweisung(const QString& tabelle);
// The same, but of each row only the columns of the scan (`spalten`, the key first) up to the
// last one a witness of `zeugen` holds: what the witnesses judge a row by.
QString Zeugenscan(const QString& tabelle, const QStringList& spalten,
                   const std::vector<Indexzeuge>& zeugen);
// The statement that reads one row of a table by its key ?1 from the table's own tree.
QString Suchanweisung(const QString& tabelle);
// The statement that reads an index's entries from its own tree: the values `werte` it holds
// and its rows' keys.
QString Eintragsanweisung(const QString& tabelle, const QString& index, const QStringList& werte);

// The statements of the witnesses of the table's rows and of each of its indexes, with the
// tree each reads (for a test that proves that each opens its own tree's root page only).
QList<std::pair<QString, QString>> Zeugenanweisungen(sqlite3* db, const QString& tabelle);

} // namespace Reparaturzeugen
