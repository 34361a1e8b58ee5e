#pragma once

#include "Datensatzgruppe.h"
#include "Feldtyp.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class Sperrwache;

// The marks that tie a journal or log beside a database file to that file. Every connection that
// keeps the log (Datenbankverbindung::VorausprotokollFühren) writes a new mark into the file's
// header as the first change of each log it starts, and the mark the file held before beside it:
// a log belongs to the file when its mark continues the one the file alone holds. The header's
// user_version holds `marke`, its application_id `vormarke`; 0 is no mark (a file that no such
// connection has changed yet, and that the installation did not make: the installation gives a
// new file a mark of its own, `vormarke` 0).
struct Laufmarken
{
    qint32 marke = 0;
    qint32 vormarke = 0;
};

// What a transaction does. Schreiben takes SQLite's write lock at its beginning. Lesen takes no
// lock to write and reads the file as one state throughout, while another program may write;
// a change inside it throws 3000 (it could not wait for the write lock it would then need).
enum class Transaktionsart { Schreiben, Lesen };

// How the repair reads a damaged file, mode by mode; each takes effect before SQLite reads the
// file's first page.
enum class Lesemerkmal : unsigned {
    // SQLite checks every page's cells as it takes the page in (`PRAGMA cell_size_check`).
    Zellprüfung = 1U << 0,
    // SQLite reads what it can of a file it would otherwise refuse whole: one shorter than its
    // header says (cut short), one with a table definition it refuses (a root page past the
    // file's end), or one whose definitions a damaged page ends (read up to it)
    // (`PRAGMA writable_schema`, under which SQLite passes over such a definition). The opening
    // fails only where not even the first definition reads.
    Nachsichtig = 1U << 1,
    // The bytes a file cut short lacks read as 1, not as 0 (Gegenlesung).
    Gegenlesung = 1U << 2,
    // Opened only to read: a witness of the damaged file changes nothing in it.
    NurLesen = 1U << 3,
    // SQLite reads the pages out of a mapping of the file into memory, not through a read
    // each (Gegenlesung::Abbildungsname): for a file that nothing else changes or cuts while it
    // is open, the repair's own copy. Not with Gegenlesung, which reads as it says.
    Abbildung = 1U << 4,
    // The appends to the rollback journal gather in memory and go out together, before
    // anything else changes the files (Journalpuffer::Name): for the write of a whole file.
    Journalpuffer = 1U << 5,
};
Q_DECLARE_FLAGS(Leseart, Lesemerkmal)
Q_DECLARE_OPERATORS_FOR_FLAGS(Leseart)

// A field as the table holds it.
struct Feldinfo
{
    QString name;
    QString typname; // as declared, e.g. "TEXT(20)"; "COUNTER" for a counter
    Feldtyp typ = Feldtyp::Unbekannt;
    int größe = 0;    // width of a text field
    QString standard; // the default as SQL text, "" when none
};

// One open database file (SQLite): SQL with bound parameters, recordsets, transactions and
// the table definitions. Every failure throws Fehler (numbers in Datenbankfehler.h). Each
// connection has foreign keys on and the collation DEUTSCH and the function
// AktuellerJahrgang() (Sqlfunktionen.h). A second object may be open on another file. A
// connection and its recordsets belong to one thread.
class Datenbankverbindung
{
public:
    // Opens an existing file. A missing file throws 3024, a file that is no database 3049.
    explicit Datenbankverbindung(const QString& pfad);

    // Opens an existing file to read it as `art` says.
    Datenbankverbindung(const QString& pfad, Leseart art);
    // Creates a new, empty database file; an existing file throws 3204.
    static std::unique_ptr<Datenbankverbindung> Anlegen(const QString& pfad);
    // Closes the file as Schließen does; a failure goes to the log (stderr) only.
    ~Datenbankverbindung();

    // Closes the connection: in the log mode the file takes its log in and goes back to its
    // rollback journal (VorausprotokollFühren). Where that fails, the connection is closed all
    // the same, the log stays beside the file, and Fehler is thrown naming the file: 3049 when
    // SQLite found the file damaged, else the failure's number with its German text (61 no
    // room, 3043 input or output). Nothing happens for null.
    static void Schließen(std::unique_ptr<Datenbankverbindung> verbindung);

    Datenbankverbindung(const Datenbankverbindung&) = delete;
    Datenbankverbindung& operator=(const Datenbankverbindung&) = delete;

    const QString& Pfad() const { return m_pfad; }
    // How the connection reads its file.
    Leseart Leseweise() const { return m_leseart; }

    // Executes one statement; parameters bind to its "?" in order. Returns the rows that an
    // INSERT, UPDATE or DELETE changed itself (not those changed by triggers or cascades), 0
    // for any other statement.
    int Ausführen(const QString& sql, const QVariantList& parameter = {});
    // The first column of the first row, null when there is none.
    QVariant Einzelwert(const QString& sql, const QVariantList& parameter = {});
    // The counter (rowid) of the row last inserted on this connection.
    qint64 LetzteEingefügteID() const;

    // A recordset on SQL text; Zugriff::Ändern makes it updatable when each of its rows is a
    // row of one table (see Zugriff).
    Datensatzgruppe Abfrage(const QString& sql, const QVariantList& parameter = {},
                            Zugriff zugriff = Zugriff::Lesen);
    // An updatable recordset on a whole table (name case-insensitive), with seeks on its
    // named indexes.
    Datensatzgruppe Tabelle(const QString& name);

    // Transactions nest; the outermost commit makes the changes lasting. The outermost begins
    // by taking SQLite's write lock, waiting while another program writes; a wait that runs
    // out throws 3218 (Gesperrt). An outermost one that only reads (Transaktionsart::Lesen)
    // takes none; a transaction to write inside it throws 3000. Zurücknehmen undoes everything
    // since the matching TransaktionBeginnen. When SQLite has undone the whole transaction after a
    // failure, none is open any more: Bestätigen throws 3034. In the log mode, a transaction begins
    // and commits (and a change outside one is made) only while the process still holds SQLite's
    // locks on the file and the log's index (Sperrwache): else Beginnen throws 3197 with the reason
    // for the clerk, and Bestätigen undoes the whole transaction and throws the same.
    void TransaktionBeginnen(Transaktionsart art = Transaktionsart::Schreiben);
    void TransaktionBestätigen();
    void TransaktionZurücknehmen();
    int Transaktionstiefe() const { return m_tiefe; }
    // True when SQLite has undone the open transaction itself after a failure (a full disk, an
    // I/O error): nothing of it is left to commit, and TransaktionZurücknehmen only ends it.
    bool TransaktionVerloren() const;

    // Tables in order of creation, without SQLite's own.
    QStringList Tabellen();
    // The table's name as stored, for a name given in any case; throws 3078 when missing.
    QString Tabellenname(const QString& name);
    QList<Feldinfo> Felder(const QString& tabelle);
    // Adds a field; like the old engine, rows that exist keep it Null and only rows inserted
    // later take the default.
    void FeldHinzufügen(const QString& tabelle, const Felddefinition& feld);
    void FeldUmbenennen(const QString& tabelle, const QString& alt, const QString& neu);

    // The SQLite name of a table's named index ("PrimaryKey" of "Tauben" is "Tauben_PrimaryKey").
    static QString Indexname(const QString& tabelle, const QString& index);

    // Commits go ahead into a log beside the file (SQLite's write-ahead log): one disk sync a
    // commit instead of three, and still on the disk when the commit returns. When this
    // connection closes as the file's last one, the file takes the log in and goes back to its
    // rollback journal, so that a file at rest holds everything and a copy of it stands alone;
    // while another program still has the file open, both stay as they are for it.
    // After a crash the log holds the last commits, and the next opening takes them in.
    // A log holds one unbroken chain of marks (Laufmarken) from the file's: a new mark is
    // written only when the whole log is in the file, so that the file alone always holds the
    // log's mark or the one before it. The opening's mark waits so, while a reader of another
    // program holds the log, until the first change after the reader has let it go. When the
    // log has grown by some 1,000 pages, the commit that grew it writes the log into the file
    // (as SQLite's own checkpoint does) and then the next mark, with which the log file is
    // written over from its start. A failure of either, other than a reader holding the log,
    // is thrown before the next change, which is then not made (no room: DatenträgerVoll), and
    // tried again before each later one.
    // A program that reads the file in its rollback mode (a read transaction of its own) keeps
    // it from switching into the log: the connection then stays in the rollback journal without
    // waiting, and switches before the first change after that program has let go.
    void VorausprotokollFühren();

    // The marks of the file as this connection sees it, a journal or log beside it taken in.
    Laufmarken Marken();
    // A new mark that continues `vorgänger`'s (its mark kept beside it), in one transaction:
    // a file that is to be written in place of one with those marks, so that the journal of
    // that write belongs to both.
    void MarkeFortsetzen(const Laufmarken& vorgänger);

    // From any thread: breaks off the statement that runs on the connection now, which throws
    // as on a failure (SQLite's interrupt). Nothing where none runs.
    void Unterbrechen();
    // How often Unterbrechen was called: work of the connection on connections of its own
    // breaks off as it changes.
    int Unterbrechungen() const { return m_unterbrechungen; }
    // From now on, in the connection's own thread: a statement breaks off as on Unterbrechen
    // once `abbrechen` says so, also one begun after that (asked every thousand or so of
    // SQLite's steps). An empty function ends it.
    void AbbrechenWenn(std::function<bool()> abbrechen);

    // The SQLite handle, for maintenance that the layer does not wrap.
    sqlite3* Handle() const { return m_db; }

private:
    friend class Datensatzgruppe;
    friend struct Datensatzgruppe::Zustand;
    friend class Anweisung;
    Datenbankverbindung(const QString& pfad, bool anlegen, Leseart lesart = {});
    // Everything of closing but SQLite's close itself, once: the recordsets detached, the
    // statements finalized, the file back in its rollback journal. SQLITE_OK, also where
    // another connection keeps the log; else SQLite's failure, logged.
    int Loslassen();

    // What a statement does, by its leading keyword (Sqltext::Hauptwort), read once.
    struct Art
    {
        bool schema = false;       // ALTER, CREATE, DROP
        bool zeilen = false;       // INSERT, REPLACE, UPDATE, DELETE
        bool zurücknehmen = false; // ROLLBACK
    };
    struct Eintrag
    {
        sqlite3_stmt* anweisung = nullptr; // null while in use
        Art art;
    };
    // Where a borrowed statement goes back: the entry stays in place (node-based map) until
    // the cache starts afresh, which `stand` tells.
    struct Platz
    {
        Eintrag* eintrag = nullptr;
        quint64 stand = 0;
    };
    struct Vorbereitet
    {
        sqlite3_stmt* anweisung = nullptr;
        Platz platz;
        Art art;
    };
    // Prepared statements are reused by SQL text; a statement in use is out of the cache. A
    // statement given back after the cache started afresh is finalized.
    Vorbereitet Vorbereiten(const QString& sql);
    void Zurückgeben(const Platz& platz, sqlite3_stmt* anweisung);
    // A statement prepared before the schema changed reports the old fields until it runs
    // again: after a change of the schema (or a rollback that may undo one) the cache starts
    // afresh.
    void AnweisungenVerwerfen();
    // True when SQLite has undone the open transaction itself; the depth is then 0.
    bool vonSelbstZurückgenommen();
    // Whether a call of the function with that many arguments is an aggregate, by SQLite's
    // own list of functions (read once per connection).
    bool Gruppierend(const QString& funktion, int argumente);

    // Before anything changes data, every open recordset still reading from SQLite takes its
    // rows into memory: a recordset shows the rows as they were when it was opened.
    // `zurücknehmen`: the change is a ROLLBACK, which a transaction that only reads makes too.
    void VorÄnderung(bool zurücknehmen = false);
    void Einfrieren();
    // Outside a transaction, before a change: the switch into the log that is due, then the
    // new mark that is due, once the whole log is in the file. A reader that holds the log lets
    // it go before a later change; any other failure throws, and the mark stays due.
    void ProtokollBegrenzen();
    // Writes into the file what of the log no reader still needs, without waiting (SQLite's
    // passive checkpoint; the next log is written over this one from its start). SQLITE_OK
    // when the whole log is in the file, SQLITE_BUSY when a reader (or a statement of this
    // connection) holds part of it, else the failure's result code.
    int ProtokollÜbertragen();
    // After a change outside a transaction: the new mark that is due, when the commit has
    // written the log into the file. A failure is left to ProtokollBegrenzen before the next
    // change; the change itself has been made.
    void NachÄnderung();
    // A new mark, the file's present one kept beside it, in one transaction of its own.
    void MarkeSetzen();
    // Switches into the log mode (VorausprotokollFühren), without waiting: false while another
    // program reads the file in its rollback mode.
    bool ProtokollEinschalten();
    // After each commit (SQLite's wal hook): a log grown past its bound goes into the file at
    // once, as SQLite's own checkpoint does.
    static int ProtokollGewachsen(void* verbindung, sqlite3* db, const char* name, int seiten);
    // Throws 3197 for the clerk when the process has lost its locks (Sperrwache).
    void SperrenPrüfen();
    // A change inside a transaction that only reads: throws 3000.
    [[noreturn]] static void NurLesenVerletzt();
    void Anmelden(Datensatzgruppe::Zustand* zustand);
    void Abmelden(Datensatzgruppe::Zustand* zustand);

    sqlite3* m_db = nullptr;
    QString m_pfad;
    Leseart m_leseart;
    bool m_losgelassen = false;
    std::function<bool()> m_abbrechen; // AbbrechenWenn
    std::atomic<int> m_unterbrechungen = 0;
    bool m_vorausprotokoll = false;
    bool m_protokollFällig = false;           // the switch into the log, before the next change
    std::unique_ptr<Sperrwache> m_sperrwache; // in the log mode
    bool m_markeFällig = false;               // before the next change, once the log is in the file
    bool m_protokollImDatei = false; // the whole log went into the file since the last mark
    int m_protokollseiten = 0;       // in the log after the last commit
    int m_seitenBeiMarke = 0;        // in the log after the last mark
    int m_tiefe = 0;
    bool m_nurLesen = false; // the outermost transaction only reads
    std::unordered_map<QString, Eintrag> m_anweisungen;
    quint64 m_stand = 0; // counts the fresh starts of the cache
    // The statement prepared last: mostly the next one too, found without hashing its text.
    QString m_letzteSql;
    Eintrag* m_letzter = nullptr;
    QHash<QString, QList<int>> m_gruppierend; // aggregate -> its argument counts
    std::vector<Datensatzgruppe::Zustand*> m_offen;
};

// Runs a transaction for its scope: undone when the scope is left without Bestätigen.
class Transaktion
{
public:
    explicit Transaktion(Datenbankverbindung& datenbank,
                         Transaktionsart art = Transaktionsart::Schreiben);
    ~Transaktion();
    Transaktion(const Transaktion&) = delete;
    Transaktion& operator=(const Transaktion&) = delete;

    void Bestätigen();

private:
    Datenbankverbindung& m_datenbank;
    bool m_offen = true;
};

// A run of writes that stops for the user's answer now and then: Bestätigen before each
// question commits what was written so far, so that no transaction waits for the user, and
// Beginnen before the next write opens a new one. Left without Bestätigen, the part since the
// last one is undone.
class Teiltransaktion
{
public:
    explicit Teiltransaktion(Datenbankverbindung& datenbank) : m_datenbank(datenbank) {}

    // A transaction, unless one is open.
    void Beginnen()
    {
        if (!m_offen)
            m_offen.emplace(m_datenbank);
    }
    // Commits the open transaction, if any.
    void Bestätigen()
    {
        if (m_offen)
            m_offen->Bestätigen();
        m_offen.reset();
    }
    // Bestätigen after a failure: false, and the transaction ended, when SQLite has undone it
    // itself (a full disk, an I/O error): what was written since the last commit is gone, and
    // the failure's own cause is what the user must read, not that nothing was left to commit.
    bool ErhaltenesBestätigen()
    {
        if (m_offen && m_datenbank.TransaktionVerloren()) {
            m_offen.reset();
            return false;
        }
        Bestätigen();
        return true;
    }
    // Undoes the open transaction, if any (one whose commit failed too).
    void Zurücknehmen() { m_offen.reset(); }

private:
    Datenbankverbindung& m_datenbank;
    std::optional<Transaktion> m_offen;
};
