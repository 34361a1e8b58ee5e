#pragma once

#include <QString>

// "Stamm.mdb" at start, before anything reads or changes it. SQLite cannot tell whether a
// journal or log beside the file belongs to it, and a database copied by hand into a folder
// where another run left them would be overwritten with pages of another database; a file
// that is damaged, or is another program's database, must reach the clerk as such before the
// repair or the program touches it.
namespace Startprüfung {

// The ending of a journal or log put aside: "Stamm.mdb-wal" becomes "Stamm.mdb-wal.fremd", and
// "Stamm.mdb-wal.fremd2", "…fremd3" when that name is taken: nothing put aside is replaced.
inline const QString Fremdendung = QStringLiteral(".fremd");

// Throws 70 naming "Stamm.mdb" when the program cannot write it (a read-only file, a file of
// another user); tries it without changing anything, as every later start does again.
void SchreibbarPrüfen();

// Before the repair of the start and before anything reads "Stamm.mdb" of the program folder:
// a file that opens but lacks the program's tables throws 3049 saying so, and stays as it is
// (its damage shows when it is opened: StammdatenbankGeprüftÖffnen). True when the file as it
// lies now has passed SQLite's integrity check here, so that its opening need not check it
// again.
//
// A journal or log beside it (Datenbankdatei::Begleitdateien; an index of a log alone holds
// nothing) is checked with it on a copy ("Stamm.mdb.probe"), the file and they stay as they
// are meanwhile. They belong to the file when their marks (Laufmarken) continue those of the
// file alone and the file with them passes SQLite's integrity check and holds the program's
// tables: the checked copy then takes the file's place, without a word. Otherwise the file
// alone is checked so: when it passes, a message tells the clerk what lay beside it, why it
// does not belong and where it will lie, and then it is put aside under its name and
// Fremdendung; when it fails too, 3049 names what is wrong with the file and what lies beside
// it, and both stay as they are. No room for the copy (or for the check): 61 naming the folder,
// everything as it was. A copy left by a start killed meanwhile is removed first, so that the
// next start ends as the killed one would have.
bool Prüfen();

} // namespace Startprüfung
