#pragma once

#include <QString>

// "Stamm.mdb" at start, before anything reads it: a journal or log that lies beside it is taken
// in only when the file stays sound with it. SQLite cannot tell whether they belong to the file,
// and a database copied by hand into a folder where a crashed run left them would be
// overwritten with pages of another database.
namespace Startprüfung {

// The ending of a journal or log put aside: "Stamm.mdb-wal" becomes "Stamm.mdb-wal.fremd".
inline const QString Fremdendung = QStringLiteral(".fremd");

// When a journal or log (Datenbankdatei::Begleitdateien) lies beside "Stamm.mdb" of the program
// folder: copies the file and them aside, then opens and checks them together, which takes
// them in; the file's own log after a kill passes so, without a word. The check is SQLite's
// integrity check: pages of another database mixed into the file mostly leave every page whole
// and show only in indexes that no longer fit their tables, which the quick check does not
// compare. When the check fails, the file is put back exactly as it was, the journal or log
// goes aside under its own name and Fremdendung, and the file is checked alone: when it
// passes, the result is the message for the clerk that says what happened; when it fails too,
// 3049 naming the damage and where the journal or log lies now. "" when there is nothing to
// tell. No room for the copies (or for taking the log in): 61 naming the folder, everything as
// it was.
QString BegleitdateienPrüfen();

} // namespace Startprüfung
