#pragma once

#include "Protokolldatei.h"
#include "Stammdateien.h"

#include <QString>
#include <QStringList>

// "Stamm.mdb" at start, before anything reads or changes it. SQLite cannot tell whether a
// journal or log beside the file belongs to it, and a database copied by hand into a folder
// where another run left them would be overwritten with pages of another database; a file
// that is damaged, or is another program's database, must reach the clerk as such before the
// repair or the program touches it; and what another program that has the database open keeps
// beside it is that program's, not a leftover.
namespace Startprüfung {

// The endings of the copies the start keeps (Stammdateien::Fremdendung, Defektendung,
// Vorjournalendung): a name taken gets the next number, so nothing put aside is replaced.
using Stammdateien::Defektendung;
using Stammdateien::Fremdendung;
using Stammdateien::Vorjournalendung;

// Throws 70 naming "Stamm.mdb" or the journal, log or index beside it (where SQLite keeps them,
// Stammdateien::Sqlitedatei) that the program cannot write or read (a read-only file, a file of
// another user); a journal, log or index by a symbolic link, which SQLite's own file layer does
// not open (named with where it leads, also nowhere); and the folder SQLite makes them in where
// it takes no new file for this user (the folder a link "Stamm.mdb" leads to, the file itself
// writable): each with what the clerk can do. Tries them without changing anything, as every
// later start does again; call it while no connection of the process has the file open.
void SchreibbarPrüfen();

// What lies beside the file with data of its own. An index of a log (the "-shm") alone holds
// nothing; SQLite builds it afresh.
struct Lage
{
    QStringList dateien; // in the order of Stammdateien::Begleitdateien
    bool journal = false;
    bool protokoll = false;
};

// What became of the file with what lay beside it.
enum class Urteil {
    Gehört,
    Fremd,       // its marks do not continue the file's
    Fehlerhaft,  // the file with it is damaged
    Fremdschema, // the file with it lacks the program's tables
};

// What Beurteilen found, for Anwenden.
struct Befund
{
    // The file as SQLite names it (Stammdateien::Sqlitedatei): where "Stamm.mdb" is a link, the
    // file it leads to, beside which SQLite keeps its journal and log, and the start what it
    // keeps of them; the messages name it so.
    QString datei;
    Lage lage;
    Urteil urteil = Urteil::Gehört;
    // The tables that the file lacks: alone where it was checked alone, or with a journal that
    // is rolled back whatever the file then holds; "" when it has them (or does not open).
    QString allein;
    // The file as Anwenden leaves it is damaged: alone where it was checked alone, or with a
    // journal that is rolled back whatever the file then holds.
    bool beschädigt = false;
    // The journal beside the file is none that SQLite would play back
    // (Journaldatei::Wirksam): the file is judged without it.
    bool nichtig = false;
    // What taking in the program's own log would lose.
    Protokolldatei::Verlust verlust = Protokolldatei::Verlust::Keiner;
    // The log beside the file is none that SQLite reads anything of (Protokolldatei::Leer): the
    // file is judged without it.
    bool leer = false;
    // The file as Anwenden leaves it has passed SQLite's integrity check on the copy.
    bool geprüft = false;
    // A journal that belongs by the check of the file with it, but whose own image of page 1
    // does not tie it to the file for certain.
    bool unbelegt = false;
};

// The checks of the start, before the repair and before anything reads "Stamm.mdb" of the
// program folder, changing nothing: a file that opens but lacks the program's tables (where it
// holds some of them and SQLite's check finds it damaged, the damage took the definitions of
// the others: it is judged as damaged, not as another program's); a journal or log beside it
// (Stammdateien::Begleitdateien, where SQLite keeps them: beside the
// file a link "Stamm.mdb" leads to) checked with it on a copy in the program folder
// ("Stamm.mdb.probe"). A journal that SQLite would not play back (one whose header a kill cut
// off before SQLite finished it, or of which nothing would reach the file) is none, and so is a
// log that SQLite reads nothing of (one a kill cut off at its first writes): the file is judged
// without it. They belong to the file when their marks (Laufmarken) continue those of
// the file alone and the file with them passes SQLite's integrity check and holds the
// program's tables; otherwise the file alone is checked on a copy. A journal whose own image
// of page 1 ties it to the file for certain (its marks continue a mark the program wrote into
// the file, the file's change counter the image's) belongs to it whatever the file with it
// holds: it is the undo of a change that a kill broke off (a repair or compaction writing into
// the file in place among them), and the file is judged as it is after it. So does the log
// that the program's own run began on the file with its mark (the log of a killed run), or
// that a checkpoint has begun to write into the file (a take-in killed meanwhile), beside a
// file that is damaged without it too: its committed changes go into the file before the
// repair mends it. The
// program's own log is read first (Protokolldatei): where nothing of it may go into the file,
// the file alone is checked on a copy. No room for the copy (or for the check): 61 naming the
// folder, everything as it was. A copy left by a start killed meanwhile is removed first, so
// that the next start ends as the killed one would have.
Befund Beurteilen();

// Does what the Befund asks. A file that lacks the program's tables throws 3049 saying so, and
// everything stays as it is. A journal that SQLite would not play back, and a log that SQLite
// reads nothing of (the log first, then its index), are removed without a word. Where nothing of
// the program's own log may go into the file (Protokolldatei:: NichtsÜbernehmen), the log is kept
// beside the file byte for byte under its name and Defektendung, a message tells the clerk which
// changes could not be taken in and where it lies, and then the log and its index are removed. What
// belongs is taken into the file in place (Datenbankdatei::Einholen), without a word; a journal
// that belongs only by the check (Befund::unbelegt) after the file as it was is kept under its name
// and Vorjournalendung and the clerk told; when committed changes of the program's own log cannot
// be taken in (a damaged or cut log), the log is kept and the clerk told the same way first. Each
// copy lies beside what it copies, named after it (beside the file a link leads to). What
// does not belong is put aside under its name and Fremdendung after a message that tells the clerk
// what lay beside the file, why it does not belong and where it will lie; beside a file that is
// damaged alone too, that nothing could be tied to it for certain and that the file is repaired.
// True when the file as it lies now has passed SQLite's integrity check here, so that its opening
// need not check it again.
bool Anwenden(const Befund& befund);

// Whether the file as Anwenden leaves it is damaged after a run that broke off (a journal or log
// of one lay beside it): the repair runs then, as after a start that broke off, before any
// restore of a backup is offered.
bool Reparaturfällig(const Befund& befund);

// Beurteilen and Anwenden in one.
bool Prüfen();

} // namespace Startprüfung
