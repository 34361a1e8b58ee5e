#pragma once

#include <QString>
#include <QStringList>

// The program's database "Stamm.mdb" and the files that belong to it: what SQLite keeps beside
// it (beside the file a link "Stamm.mdb" leads to, where SQLite keeps them then), and the files
// the program builds to take its place. Nothing but SQLite may open them while the database is
// open: a descriptor of this process opened and closed on one of them gives up every lock the
// process holds there. Beside them the program's own other files: its ini files, its start lock
// "Brevolux.lock", and the copies it keeps so that nothing is lost: "Copy.mdb" that the repair
// and the compaction keep of the database, "AltStamm.mdb" with the data the last restore
// replaced, and what the start kept of the database and of what lay beside it; a file written
// by a name from outside would replace them.
//
// Every file that the program reads or writes by a name from outside (a file dialog, the print
// dialog, a setting of the program ini, an address of a setting, the backup's target) passes
// Geschützt before anything is changed; the program's own ini files pass AndereDatei.
namespace Stammdateien {

// The files SQLite keeps beside the database file `pfad` while it changes it, or leaves there
// when a run broke off: the rollback journal, the write-ahead log and its index. They belong to
// that file: beside another file of the same name the next opening would write their pages
// into it.
QStringList Begleitdateien(const QString& pfad);

// The name SQLite gives the database file it opens by `pfad`, after which it names the files it
// keeps beside it (Begleitdateien): where `pfad` is a symbolic link (absolute or relative, also
// one that leads nowhere yet, or a chain), the file it leads to as SQLite's own file layer names
// it (the default layer's xFullPathname, asked, not imitated); `pfad` itself, as spelled, where
// that is the same name in the same folder (no link, or only links of the folders on its way),
// and where SQLite names no file (a link it cannot read, a loop, more links than it follows):
// SQLite does not open the file by that name then, nor does the system's open. Every place
// that looks for, copies, moves or names the journal, log and index of a database file takes
// their names from this; opens nothing.
QString Sqlitedatei(const QString& pfad);

// The endings of the copies the start keeps, each numbered ("….fremd2", "….fremd3") where the
// name is taken, so that none is replaced: a journal, log or index put aside because it does not
// belong to the file ("Stamm.mdb-wal.fremd"); the program's own log kept byte for byte when not
// all that was committed in it could be taken in ("Stamm.mdb-wal.defekt"); the file as it was
// before a journal that nothing ties to it for certain was played back into it
// ("Stamm.mdb.vor-Journal"). Each lies beside the file it copies, named after it: where
// "Stamm.mdb" is a link, beside the file it leads to (Sqlitedatei), "real.mdb-wal.fremd".
inline const QString Fremdendung = QStringLiteral(".fremd");
inline const QString Defektendung = QStringLiteral(".defekt");
inline const QString Vorjournalendung = QStringLiteral(".vor-Journal");

// What a name leads to.
enum class Art {
    Keine,
    Datenbank, // the database, a file beside it, or one a command writes into its place
    Programm,  // one of the program's own other files
};

struct Schutz
{
    Art art = Art::Keine;
    // The protected file's name in the program folder, as the program spells it
    // ("Stamm.mdb-shm", "Stamm.mdb-wal.fremd2"); for a file of the database that SQLite keeps
    // elsewhere (where a link "Stamm.mdb" leads), and for a copy the start keeps there, its
    // whole path as SQLite names the file.
    QString datei;

    explicit operator bool() const { return art != Art::Keine; }
};

// Whether `pfad` is, or lies in the place of, a protected file, and which: the database, a file
// beside it, or one that a command writes into its place ("NeuStamm.mdb" of the restore,
// "Copy2.mdb" of the backup, "Stamm.mdb.neu" of the compaction and the repair, "AltStamm.mdb.neu"
// of the restore); or one of the program's own other files ("Brevolux.ini", "Versionen.ini",
// each with the file its save passes through, "Brevolux.ini.neu", "Versionen.ini.neu",
// "Brevolux.lock", the kept copies "Copy.mdb" and "AltStamm.mdb" with the files beside them, and
// the start's copies with Fremdendung, Defektendung or Vorjournalendung, numbered or not, and on
// their way there with ".neu"). Where "Stamm.mdb" is a symbolic link, the database's files are also
// those SQLite keeps where it leads: the file SQLite resolves the link to (Sqlitedatei) and its
// journal, log and index named after it, whether they exist or not, and the copies
// the start keeps there of them (Art::Programm, "real.mdb-wal.fremd2", "real.mdb.vor-Journal"). By
// any path: another spelling of the folder or of the name's case, "..", a symbolic link (also one
// that leads nowhere yet) or a hard link. The name is followed as the system's open follows it:
// part by part, each link where it stands, ".." from the folder a link led to; only the part that
// does not exist yet is read as the folders and the file a command would make there. A path below
// such a name counts too: making its folder would take the file's place. A relative path counts
// from the working folder. Asks the system only for names and inodes: it opens no file, and its
// cost does not grow with the files in the program folder or in the folder the database's link
// leads to (each is listed again only when it has changed, on a file system whose change times tell
// it). Where a name leads to both, the database counts.
Schutz Schutzart(const QString& pfad);

// Whether Schutzart finds anything.
bool Geschützt(const QString& pfad);

// The same check for a file of the program's own, `pfad` (its ini file), which it reads and
// writes itself: whether it leads to another protected file. Its own name counts for nothing,
// but a link or a second name that leads to another such file does.
Schutz AndereDatei(const QString& pfad);

// What the clerk reads when he chose such a file in a file dialog or the print dialog.
QString Abweisung(const QString& pfad);

// What the clerk reads when the key `schlüssel` in section `abschnitt` of the program ini names
// such a file.
QString Abweisung(const QString& pfad, const QString& abschnitt, const QString& schlüssel);

// The check of a name the clerk chose: true when `pfad` may be used; otherwise he reads the
// refusal (OK, exclamation icon), and false.
bool Zulassen(const QString& pfad);

// The check of a name that a setting of the program ini gives: true when `pfad` may be used;
// otherwise the clerk reads the refusal naming the setting (OK, exclamation icon), and false.
bool EinstellungZulassen(const QString& pfad, const QString& abschnitt, const QString& schlüssel);

// The file on this computer that Qt's network layer would open for the address `adresse` (a
// "file:" address, its query and fragment left out); "" for the address of a server and for
// one of Qt's resources ("qrc:"), which lie in the program itself.
QString Adressdatei(const QString& adresse);

// The check of an address that the key `schlüssel` in section `abschnitt` of the program ini
// gives: true when it names no protected file (Adressdatei); otherwise the clerk reads the
// refusal naming the address and the setting (OK, exclamation icon), and false.
bool AdresseZulassen(const QString& adresse, const QString& abschnitt, const QString& schlüssel);

// That refusal.
QString Adressabweisung(const QString& adresse, const QString& abschnitt, const QString& schlüssel);

} // namespace Stammdateien
