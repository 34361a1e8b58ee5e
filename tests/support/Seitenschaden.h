#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The pages of a sound database file by kind, and the damage a failing disk or a broken write
// does to one of them or to a table's root page in the schema. Used by the tests' sweep of the
// repair and by its bench; no test framework here (a failure throws std::runtime_error).

// The kinds of page, as SQLite's dbstat of the sound file names them (the freelist from the
// header's first trunk page and its chain). The schema's own tree (page 1 and any page below it)
// is a kind of its own.
enum class Seitenart {
    Tabellenblatt,
    Tabellenknoten,
    Indexblatt,
    Indexknoten,
    Überlauf,
    Freilistenstamm,
    Freilistenblatt,
    Schema
};

const char* Artname(Seitenart art);

struct Seite
{
    qint64 nummer = 0;
    Seitenart art = Seitenart::Tabellenblatt;
    QString baum;    // the table or index whose tree holds it ("" on the freelist)
    QString tabelle; // the table of that tree
    int zellen = 0;  // its cells (b-tree pages)
};

// What the sound, closed file `datei` holds, read once before any damage.
struct Seitenplan
{
    explicit Seitenplan(const QString& datei);

    qint64 seitengröße = 0;
    qint64 seitenzahl = 0;
    QList<Seite> seiten;                   // every page of a tree and of the freelist, in order
    QStringList tabellen;                  // every table (sqlite_sequence included), by name
    QMap<QString, QStringList> indizes;    // the indexes of each table
    QMap<QString, QStringList> eindeutige; // those of them that are UNIQUE

    QList<Seite> VonArt(Seitenart art) const;
    // The leaf pages of the tree (a table or an index) in the order of their keys.
    QList<qint64> Blätter(const QString& baum) const;
    // The page, or a default one of no number.
    Seite Nummer(qint64 nummer) const;

private:
    QMap<QString, QList<qint64>> m_blätter;
};

// The damage done to one page.
enum class Seitenschaden {
    Zufallsbytes,    // the whole page (page 1: from its b-tree header on) seeded random bytes
    ZeigerUmEins,    // every cell pointer one byte on
    ZeigerUmDrei,    // every cell pointer three bytes on
    ZellzahlHoch,    // the count of cells raised by 7
    ZellzahlTief,    // the count of cells lowered by 1
    ZellzahlHalb,    // an interior page's count of cells halved
    KindFremd,       // an interior page's middle child pointer led to another table's leaf
    FortsetzungFremd // an overflow page's next pointer led into another table's page
};

const char* Schadensname(Seitenschaden schaden);

// The damages that apply to a page of the kind.
QList<Seitenschaden> Schäden(Seitenart art);

// The file's bytes `inhalt` with the page `seite` damaged so, random bytes seeded by `zufall`;
// nothing where the damage does not apply to it (a count lowered on a page without cells).
std::optional<QByteArray> Beschädigt(const QByteArray& inhalt, const Seitenplan& plan,
                                     const Seite& seite, Seitenschaden schaden, quint32 zufall);

// The page a damage leads to (a child pointer, an overflow page's next pointer): a leaf of the
// tree of another table with the most leaves; for an index page, a leaf of such a table's
// index.
qint64 FremdesBlatt(const Seitenplan& plan, const Seite& seite);

// A wrong root page in a table's definition, as a damaged schema row gives it.
enum class Wurzelschaden {
    EigenesBlatt, // one of its own leaves (its middle one)
    FremdesBlatt, // the middle leaf of the other table with the most leaves
    Indexseite,   // the middle leaf of the largest index of another table
    FreieSeite,   // a page of the freelist
    HinterEnde    // a page past the file's end
};

const char* Wurzelname(Wurzelschaden schaden);

// The root page that damage gives the table; nothing where it does not apply (a table of one
// page has no leaf of its own below its root).
std::optional<qint64> FalscheWurzel(const Seitenplan& plan, const QString& tabelle,
                                    Wurzelschaden schaden);

// Gives the table of the closed file `datei` the root page `seite` in its definition (SQLite's
// writable_schema).
void WurzelÄndern(const QString& datei, const QString& tabelle, qint64 seite);
