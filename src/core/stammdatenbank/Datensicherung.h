#pragma once

#include <QList>
#include <QString>
#include <optional>

class Wechsellaufwerk;

// Backup of "Stamm.mdb" as a set of volumes and its restore. A set of N volumes, joined in the
// order of their numbers, gives the saved file back byte for byte: volumes 1 to N-1 hold
// 1,440,000 bytes each, volume N the rest (1 to 1,440,000 bytes); raw bytes, no header. Volume
// v of N is named "D" + v + "v" + N + ".vtd", both numbers with three digits ("D002v003.vtd").
// In a folder the volumes lie side by side; on removable media each medium holds one volume in
// its root folder. The runs ask and report through MsgBox and show progress through a
// Sicherungsanzeige; they need no window.
namespace Datensicherung {

inline constexpr qint64 Volumengröße = 1'440'000;

// The volume count N of a file of `länge` bytes and the length R of a last volume that is
// shorter than a full one (0 when every volume is full). Length 0 gives N = 0.
struct Volumenzahl
{
    int anzahl = 0;
    qint64 rest = 0;
};
Volumenzahl DiskettenAnzahl(qint64 länge);

// "D002v003.vtd" for volume 2 of 3.
QString Volumenname(int nummer, int anzahl);

// The chunks in which a volume of `länge` bytes is moved on removable media, one progress step
// each: 100 chunks from 100 bytes on (99 of länge/100 bytes, the last with the remainder), 10
// from 10 bytes on, else one chunk.
QList<qint64> Stücke(qint64 länge);

// What the backup window shows while a run works.
class Sicherungsanzeige
{
public:
    virtual ~Sicherungsanzeige() = default;
    // Progress of the current medium, 0 to 100.
    virtual void Fortschritt(int prozent) = 0;
    // The status line ("Diskette 2 von 3 wird beschrieben").
    virtual void Status(const QString& text) = 0;
    // The volume count of the file to be saved.
    virtual void Volumenzahl(int anzahl) = 0;
};

// The preparation of a backup, with the database closed: empties the result tables of
// "Stamm.mdb", writes a compacted copy of it through SQLite into "Copy2.mdb" (VACUUM INTO:
// every committed change, also what a log beside the file still holds, and no page torn by
// another program's change) and writes that copy into "Stamm.mdb" in place, holding SQLite's
// write lock on it from before the copy until then (Datenbankdatei::Umschreiben): another
// program's commit is in the copy or waits. Returns the path of "Copy2.mdb", the file that the
// backup saves. A file that SQLite cannot read at all is copied as it lies; any other failure
// of the copy throws (another program that holds the lock: Gesperrt), and nothing is saved
// then. A compaction that fails leaves "Stamm.mdb" as it was and is not reported. "Copy2.mdb"
// stays until the backup window closes.
QString DatenbankKomprimieren();

// Removes "Copy2.mdb" with what SQLite left beside it, passing over what fails: when the backup
// window closes, before a restore, and before the preparation makes the copy anew (a backup
// killed leaves them).
void SicherungskopieEntfernen();

// The backup window's choices; the run clears a part that it drops.
struct Sicherungswahl
{
    bool aufDisketten = true; // one volume per medium in the removable drive
    bool inOrdner = false;    // every volume in `ordner`
    QString ordner;
};

enum class Sicherungsausgang {
    Abgewiesen, // refused before or right after the preparation: the window stays open
    Beendet,    // succeeded, cancelled or failed: the window closes
};

// The backup run, with the database closed: checks, the preparation, then every volume of the
// compacted copy "Copy2.mdb" to the media and/or the folder, with the prompts, retries and
// messages of the backup window. While another program has the database open or holds its
// write lock, the run waits before the preparation (AnderesProgramm::MitSperre); "Abbrechen"
// refuses it. The folder part replaces the folder's set only whole (Ordnersatz): a folder part
// that is dropped, or killed, before its set is whole leaves the folder as it was, and one
// killed after it leaves the new set, which the next backup or restore there puts in place.
//
// A folder or removable drive that is the database or a file of it (Stammdateien::Geschützt) is
// refused first, before anything is prepared.
Sicherungsausgang DatenSichern(Sicherungswahl& wahl, Wechsellaufwerk& laufwerk,
                               Sicherungsanzeige& anzeige);

// Volume 1 of a set found at `ordner`: its path, the set's volume count N and its date
// ("dd.mm.yyyy hh:nn", the modification time of volume 1). Of several sets the one whose volume
// 1 is newest. Nothing when no volume 1 with a count from 1 on lies there.
struct Sicherungssatz
{
    QString erstesVolumen;
    int anzahl = 0;
    QString datum;
};
std::optional<Sicherungssatz> SicherungsDatum(const QString& ordner);

// Where the restore reads from.
struct Rückholwahl
{
    bool ausOrdner = false; // from `ordner`; else one medium after the other from the drive
    QString ordner;
};

// The restore run, with the database closed: finishes in the folder what a killed backup left
// there (OrdnerAbschließen), joins the volumes into "NeuStamm.mdb", checks the
// volume lengths and that the result is a sound database as long as the file that was saved
// (SQLite's full integrity check), asks before it replaces an existing "Stamm.mdb" and
// reports. The restored file is written into "Stamm.mdb" in place under SQLite's write lock,
// the previous state copied under the same lock (Datenbankdatei::Umschreiben) and kept as
// "AltStamm.mdb" once the restored file is in place, with the permissions of the file it
// copies. A previous file with the journal or log of a run that broke off beside it, or one
// that SQLite cannot open, is kept as it lies, with them, and replaced as a file; they stay
// beside it until the restored file has taken its place. A restore killed in its exchange is
// finished by the next start, or by the next restore first (Altstamm::Abschließen). While another
// program has the database open or holds the lock, the exchange waits (AnderesProgramm::MitSperre);
// "Abbrechen" replaces nothing. True when "Stamm.mdb" was replaced; on every other end
// "Stamm.mdb" is as it was and "NeuStamm.mdb" is gone.
bool DatenZurueckholen(const Rückholwahl& wahl, Wechsellaufwerk& laufwerk,
                       Sicherungsanzeige& anzeige);

} // namespace Datensicherung
