#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The pages of a damaged database file as they lie, for the repair's witnesses: where SQLite's
// check names a page that no tree reaches any more, or a cell whose overflow chain is broken,
// only the page's own bytes tell to which tree it belonged, or which row the cell holds. Every
// read is bounds-checked: a page of garbage yields nothing.

struct sqlite3_file;

// A file read page by page through SQLite's own file layer: its descriptor stays open as long
// as a connection of this process holds a lock on the file, so that reading gives up none of
// them.
class Seitenleser
{
public:
    // Throws Fehler when the file cannot be opened or holds no database header.
    explicit Seitenleser(const QString& pfad);
    ~Seitenleser();
    Seitenleser(const Seitenleser&) = delete;
    Seitenleser& operator=(const Seitenleser&) = delete;

    // The page `nummer` (from 1), empty where the file does not hold it whole.
    QByteArray Seite(qint64 nummer) const;
    // The bytes of a page that the b-tree uses (the page less its reserved tail).
    int Nutzbar() const { return m_nutzbar; }

private:
    QByteArray m_name; // SQLite keeps it for as long as the file is open
    std::unique_ptr<char[]> m_speicher;
    sqlite3_file* m_datei = nullptr;
    int m_seitengröße = 0;
    int m_nutzbar = 0;
    qint64 m_länge = 0;
};

// What the repair reads of a b-tree page.
struct Baumseite
{
    enum class Art { Keine, TabelleInnen, TabelleBlatt, IndexInnen, IndexBlatt };
    Art art = Art::Keine;
    // Of an interior page: the pages its cells and its right child point to.
    QList<qint64> kinder;
    // Of a table's leaf page: the key of each cell, in the order of the cells.
    QList<std::optional<qint64>> schlüssel;
};

// The page `nummer` with its bytes `seite` read as a b-tree page; Art::Keine where its header
// is none. A cell that does not read is left out of `kinder`, and nullopt in `schlüssel`.
Baumseite BaumseiteLesen(const QByteArray& seite, qint64 nummer, int nutzbar);

// A value as a row's record holds it (SQLite's storage classes).
struct Zellwert
{
    int art = 5; // SQLITE_INTEGER 1, SQLITE_FLOAT 2, SQLITE_TEXT 3, SQLITE_BLOB 4, SQLITE_NULL 5
    qint64 ganz = 0;  // an integer
    double zahl = 0;  // a float
    QByteArray bytes; // a text (as it lies, in the file's encoding) or a blob
};

// A row on a table's leaf page: its key and the values of its record, in the order of the
// table's columns (a record may hold fewer than the table has: columns added later).
struct Blattzeile
{
    qint64 schlüssel = 0;
    QList<Zellwert> werte;
};

// The rows of the page `seite` read from its own bytes as a table's leaf: every cell that a
// pointer before the page's cells gives (also beyond the page's count) and that reads whole,
// its overflow chain followed through pages that read and that `überlauf` lets pass; nothing
// for a page that is no table's leaf. Cells of garbage may read as rows: a caller keeps only
// what a witness confirms.
QList<Blattzeile> Blattzeilen(const Seitenleser& leser, qint64 seite,
                              const std::function<bool(qint64)>& überlauf);
