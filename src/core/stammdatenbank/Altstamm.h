#pragma once

#include <QString>

// "AltStamm.mdb", the database that the last restore replaced, and the copy of the database on
// its way there, "AltStamm.mdb.neu": a restore writes the copy of the file it replaces before
// the restored file takes the place of "Stamm.mdb", and gives the copy its name only after that,
// so that a restore that writes nothing leaves the "AltStamm.mdb" before it. A restore killed or
// failing in between leaves the copy; Abschließen finishes it, so that the data from before that
// restore end in "AltStamm.mdb" as after a finished one, or stay in "Stamm.mdb" where it wrote
// nothing.
namespace Altstamm {

// "AltStamm.mdb.neu" in the program folder.
QString Kopie();

// "AltStamm.mdb" in the program folder, as Programmordner::VorhandeneDatei finds it.
QString Datei();

// Copies the database file `stamm` as it lies, with the journal, log and index beside it
// (Stammdateien::Begleitdateien, those of a run that broke off, where SQLite keeps them: beside
// the file a link leads to, Stammdateien::Sqlitedatei), to Kopie() and the same names
// beside it, each copy with the permissions of its file and on the disk: the file first, then
// what lies beside it, which stays where it is. Throws Fehler, and nothing of the copy stays.
void KopierenWieEsLiegt(const QString& stamm);

// Removes the copy and what lies beside it, the copy last, passing over what fails: for a
// restore that ends before the copy is of use, whose own failure is the one the clerk reads.
void KopieVerwerfen();

// Once the restored file has taken the place of "Stamm.mdb": the copy becomes "AltStamm.mdb",
// then what lies beside the copy gets the same names beside it; the "AltStamm.mdb" it replaces
// goes with what lay beside it. A plain rename: the copy keeps its own permissions. Throws
// Fehler; what is done stays done, and a later call goes on from there.
void Einsetzen();

// What the start does where it cannot tell yet whether a killed restore wrote the restored file
// into "Stamm.mdb": a journal or log beside the file will undo or complete that write.
enum class Ungewiss {
    Abwarten, // nothing, for a later call after what lies beside the file is taken in
    Behalten, // the copy becomes "AltStamm.mdb": no data from before the restore are lost
};

// Finishes what a restore killed or failing in its exchange left, with no connection open on
// "Stamm.mdb". Where "Stamm.mdb" is still the file copied (its header holds the copy's marks:
// nothing written, or a journal beside it undoes what was; or the copy got no database header
// while the restored file still waits as "NeuStamm.mdb"), the copy goes. Where the restored file
// took its place (it is gone from "NeuStamm.mdb", or "Stamm.mdb" with nothing beside it holds a
// new mark that continues the copy's), what the previous file left beside "Stamm.mdb" and its
// copy holds as well is removed from there, and the copy is put in place (Einsetzen). Anything
// else is `ungewiss`. Once no copy waits, "NeuStamm.mdb" and what SQLite left beside it go too
// (a restore killed before its exchange leaves them). Throws Fehler, everything not yet done as
// it was: Liegengeblieben says where the data from before the restore lie.
void Abschließen(Ungewiss ungewiss);

// Where the data from before a restore lie while the copy is not (wholly) "AltStamm.mdb": one
// sentence for the clerk that names the files, and that the next start tries again.
QString Liegengeblieben();

} // namespace Altstamm
