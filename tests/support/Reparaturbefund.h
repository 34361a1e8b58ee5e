#pragma once

#include "Seitenschaden.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// What a repair of a damaged database kept, judged against the sound file it was damaged from:
// the properties that the tests' sweep of the repair and its bench check. No test framework
// here.

// A table's rows by rowid (the counters of sqlite_sequence by name), each row's values as
// their exact bytes (type, then the value's bytes).
using Tabellenzeilen = QMap<QString, QByteArray>;
// The rows of every table by name.
using Bestand = QMap<QString, Tabellenzeilen>;

// The rows of the tables `tabellen` of the closed file (every table where none are named), but
// those of a table that meet its SQL condition in `ohne`; a table the file lacks, or whose rows
// cannot be read, is missing from the result. Read-only.
Bestand BestandLesen(const QString& datei, const QStringList& tabellen = {},
                     const QMap<QString, QString>& ohne = {});

// A table the repair tells as not read whole, with its count where the message gives one.
struct Verlustangabe
{
    QString tabelle;
    std::optional<qint64> fehlend;
    std::optional<qint64> gesamt;
};

// The tables that the repair's message "…Die Datenbank war beschädigt. Nicht alle Datensätze
// der Tabellen … konnten gelesen werden; …" names; nothing when the text is no such message.
std::optional<QList<Verlustangabe>> Verlustmeldung(const QString& text);

// The ways a repair fails a damaged file, each counted on its own.
enum class Verstoß {
    KeinStart,          // a start did not go on (or went on where the restore was due)
    Ungeprüft,          // the rebuilt file fails SQLite's integrity check
    LäufeVerschieden,   // two starts from the same damaged folder kept different rows
    FremdeZeile,        // a row kept whose rowid the sound table never had
    VeränderteZeile,    // a row kept with other values than the sound table's
    ZählerZurück,       // a counter of sqlite_sequence below the sound file's
    Verschwiegen,       // a table lost rows and is not named
    ZahlFalsch,         // a table named with a count that is not the loss
    ZahlFehlt,          // named without a count though a whole index holds its rows
    Fehlalarm,          // a table named that lost nothing
    VerlustOhneTabelle, // rows lost where only an index or the freelist was damaged
    KopieFalsch,        // "Copy.mdb" is not the damaged file
    DritterNichtStill,  // the start after the repair said something, or did not go on
    DritterAnders,      // the start after the repair kept other rows
    AndereMeldung       // a message of the start other than the loss
};
inline constexpr int Verstoßarten = static_cast<int>(Verstoß::AndereMeldung) + 1;

const char* Verstoßname(Verstoß art);

struct Befund
{
    Verstoß art;
    QString text;
};

// What the judge knows of a damaged file beside the sound file's rows.
struct Schadenslage
{
    // The tables with an index that the damage left whole: it holds every row, so the loss
    // told must be exact.
    QSet<QString> ganzeZeugen;
    // The damage touched only index pages or the freelist: no row may be lost.
    bool ohneVerlust = false;
    // The tables whose own pages (or root) the damage hit: where no whole index vouches for
    // their rows, nothing tells the repair that they lost none, so naming one without a count
    // is no false alarm.
    QSet<QString> getroffen;
    // The tables whose definitions the damage took (LesbareTabellen lacks them): each may be
    // told lost without a count though it held no rows, which nothing witnesses then.
    QSet<QString> ohneDefinition;
};

// The tables whose definitions SQLite reads in the closed file, reading as far as it can
// through damaged definitions (writable_schema), but its own (sqlite_…). Read-only.
QStringList LesbareTabellen(const QString& datei);

// The tables of the sound file's rows `heil` whose definitions LesbareTabellen does not find in
// the damaged closed file `datei`: Schadenslage::ohneDefinition.
QSet<QString> OhneDefinition(const Bestand& heil, const QString& datei);

// What the judge knows after damage to the page `seite` of the sound file that `plan` describes
// (every index of another tree whole; nothing may be lost where only an index or the freelist
// was damaged; after damage to the schema, no index is known whole), or, without a page, of the
// sound file itself.
Schadenslage LageNachSeite(const Seitenplan& plan, const std::optional<Seite>& seite = {});

// The same after a wrong root page in the definition of the table: its indexes are whole, the
// table is hit.
Schadenslage LageNachWurzel(const Seitenplan& plan, const QString& tabelle);

// The rows `nachher` and the messages `meldungen` of one repair against the sound file's rows
// `heil`: none foreign, none altered, every loss told with the right count, no false alarm.
QList<Befund> LaufPrüfen(const Bestand& heil, const Schadenslage& lage, const Bestand& nachher,
                         const QStringList& meldungen);

// The findings of many cases: how many cases broke each property, with the first of them as
// an example.
class Befundtafel
{
public:
    // Notes the findings of the case named `fall` (counted once per kind of finding).
    void Hinzufügen(const QString& fall, const QList<Befund>& befunde);
    int Fälle() const { return m_fälle; }
    int Zahl(Verstoß art) const { return m_zahl[static_cast<int>(art)]; }
    // One line per kind that occurred: "<kind> <cases> e.g. <case>: <finding>", each prefixed
    // with `vorsatz`.
    QString Tafel(const QString& vorsatz) const;

private:
    int m_fälle = 0;
    int m_zahl[Verstoßarten] = {};
    QString m_beispiel[Verstoßarten];
};
