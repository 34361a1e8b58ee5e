#pragma once

#include "Datenbankverbindung.h"
#include "Neuaufbau.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Maintenance of a database file that no connection of the program has open.
namespace Datenbankdatei {

// How thoroughly a file is checked. Either writes its log into it as far as no reader needs the
// log, waiting for nobody. Öffnen: the file opens as a database, its table definitions read,
// and, once its whole log is in it, it is no shorter than the length its header gives (no file
// cut short); milliseconds on any size. Gründlich: the file opens, and SQLite's integrity check of
// every page and record and of every index against its table (a row that its index misses shows
// only so) finds nothing, whatever lies after the last page; in parts at once where a table has
// several indexes (Indexprüfung). Seiten: as Gründlich, but without the comparison of each
// index with its table (SQLite's quick_check), for a file that SQLite has just written from
// rows it read (a compaction, a rebuild): a third of the time.
enum class Prüfung { Öffnen, Gründlich, Seiten };

// Opens the file and checks it. Opening takes in a journal or log beside the file, as every
// opening does; a file without them is only read. A damaged file throws 3049 with one or two
// sentences in German that name the file and the damage, for the clerk (SQLite's own report
// goes to the log); any other failure throws as opening does (a full disk: DatenträgerVoll).
// The sentences name the file `name` where one is given (a copy checked for the file it was
// made of), else its path.
std::unique_ptr<Datenbankverbindung> GeprüftÖffnen(const QString& pfad, Prüfung prüfung,
                                                   const QString& name = {});

// The damage that GeprüftÖffnen reports, "" when the file passes the check; other failures
// throw.
QString Schaden(const QString& pfad, Prüfung prüfung, const QString& name = {});

// The same for a file already open (Öffnen then checks only its length). The check of pages
// (Seiten) gives SQLite's findings of the b-trees, its report's first row, to `baumbefund`
// where asked ("ok" for none; empty where the check did not run).
QString Schaden(Datenbankverbindung& db, Prüfung prüfung, const QString& name = {},
                QString* baumbefund = nullptr);

// What the program reads in a database header: its marks, and SQLite's change counter, which
// each change in the rollback mode counts up once.
struct Kopfstand
{
    Laufmarken marken;
    quint32 zähler = 0;
};

// The header `kopf` (the first 100 bytes of a file, or of an image of page 1) read so; nothing
// when it is shorter.
std::optional<Kopfstand> Kopfdaten(const QByteArray& kopf);

// The marks in the header of the file alone, as it lies on the disk, whatever lies beside it;
// nothing when the file has no database header.
std::optional<Laufmarken> Kopfmarken(const QString& pfad);

// The bytes of the file `datei` (the database file or one beside it) as they lie, read through
// SQLite's own file layer and handed to `stück` in pieces: its descriptor stays open as long as
// a connection of this process holds a lock on the file, so that reading gives up none of them.
// A link is read as the file SQLite names for it (Stammdateien::Sqlitedatei): SQLite's layer
// opens no link itself.
// Throws Fehler when it cannot be read. A log's index ("-shm", also through a symbolic link),
// whose locks SQLite keeps apart, it does not open: 3251.
void DurchSqliteLesen(const QString& datei, const std::function<void(const QByteArray&)>& stück);

// Whether SQLite's own file layer opens the file of the name `datei` beside a database (its
// journal, log or index) for reading and writing as it opens them (it opens none through a
// symbolic link); makes nothing where there is none. The descriptor it takes is closed again:
// call it only while no connection of this process has the database open.
bool BegleiterÖffnet(const QString& datei);

// Whether the file is shorter than the pages its header counts (a copy broken off): SQLite
// refuses to open such a file unless told to read it as far as it goes
// (Datenbankverbindung::Leseart). Reads the header through SQLite's own file layer; false
// where it cannot.
bool Abgeschnitten(const QString& pfad);

// True when the file passes the check; false on any failure.
bool Intakt(const QString& pfad, Prüfung prüfung = Prüfung::Gründlich);

// Whether the file is exactly as long as the database in it says: a file that SQLite wrote
// whole (VACUUM INTO) is; one joined from parts of different files, with bytes after its last
// page, is not, though SQLite reads it as sound. False on any failure.
bool Genau(const QString& pfad);

// Each new file below, written from a database file (a copy, a compacted or a rebuilt file),
// has the permissions of that file, never wider (DateiAnlegenWie).

// Writes a compacted copy of the file of `quelle` to the new file `ziel` (SQLite's VACUUM
// INTO); a file left at `ziel` is removed first. Throws Fehler, and nothing of `ziel` stays
// then; no room for it: DatenträgerVoll.
void Komprimieren(Datenbankverbindung& quelle, const QString& ziel);

// Writes a copy of the file of `quelle` to the new file `ziel`, damaged or not: its bytes as
// they lie, read through SQLite's own file layer (which gives up no lock of this process), or
// in the log mode every page as SQLite reads it (its backup, which reads no record). Call it
// while no program can write the file (under Umschreiben's lock). A file left at `ziel` is
// removed first, with what lay beside it. Throws Fehler, and nothing of `ziel` stays then; no
// room: DatenträgerVoll. `geschrieben` is called once every byte is in `ziel`, before they are
// put on the disk (before the end in the log mode), for a reader that need not wait for that.
void Abbilden(Datenbankverbindung& quelle, const QString& ziel,
              const std::function<void()>& geschrieben = {});

// Writes a new content into the database file `pfad` in place, under SQLite's write lock on it
// from before the content is read until it is written, so that another program's commit either
// lands before and is read, or waits (its busy time) and lands after:
// 1. takes the lock, waiting as a change does; another program that holds it longer: 3218;
// 2. `bauen` reads the file through the connection it is given (a reader beside the lock) and
//    returns the database file to write into it, "" for none;
// 3. writes that file into `pfad` through SQLite's backup and the file's own journal (or its
//    log, while another program keeps it in the log mode): `pfad` keeps its inode, its
//    permissions and its owner, and is at every moment the old database or the new one, also
//    after a kill.
// The lock changes hands between SQLite's transaction and its backup; a commit of another
// program in that moment (SQLite's data version of the file tells it) makes it start again,
// and a data version SQLite cannot tell ends it with 3000 before anything is written.
// `freigeben`, where given, is asked once every page but the last is copied, before the commit
// (those pages may be in `pfad` already, the journal holding what they replace): false gives the
// write up, the journal takes `pfad` back as it was (false returned).
// A journal or log beside `pfad` is taken in by the opening. Throws Fehler (a file SQLite
// cannot open: as the opening; no room: DatenträgerVoll), `pfad` as it was. True when it wrote.
bool Umschreiben(const QString& pfad, const std::function<QString(Datenbankverbindung&)>& bauen,
                 const std::function<bool()>& freigeben = {});

// Takes the journal or log beside the database file `pfad` into it, in place, as SQLite takes
// them in when it opens the file: afterwards the file holds everything and nothing lies beside
// it. A kill leaves what SQLite's next opening finishes. Throws Fehler; no room:
// DatenträgerVoll.
void Einholen(const QString& pfad);

// The file, of `pfad` and its log's index ("-shm", where SQLite keeps it: beside the file a
// link leads to, Stammdateien::Sqlitedatei), on which another process holds SQLite's locks: a
// program that has the database open in its log mode, or reads or writes it in its journal
// mode. Nothing when no other process does. Only asks the system; call it while no
// connection of this process has the file open (closing the file asked about would give up
// that connection's locks).
std::optional<QString> AnderswoGeöffnet(const QString& pfad);

// Copies the file with what lies beside it (Stammdateien::Begleitdateien of the name SQLite
// gives it, Stammdateien::Sqlitedatei: beside the file a link leads to; but those named in
// `ohne`) to `ziel` and the same names beside `ziel`, so that the copy opens as the file stands;
// what lay beside `ziel` before goes. When the disk has no room for the copy, nothing of it stays
// and DatenträgerVoll is thrown.
void Kopieren(const QString& quelle, const QString& ziel, const QStringList& ohne = {});

} // namespace Datenbankdatei
