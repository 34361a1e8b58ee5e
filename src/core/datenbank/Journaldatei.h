#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The rollback journal beside a database file, read as bytes before SQLite plays it back. It
// holds the pages a change had not yet finished writing, as they were before, in segments of a
// header and records of a page each.
namespace Journaldatei {

// The first 100 bytes (the database header) of the image of page 1 that the journal holds, as
// the playback would write it: nothing when the journal holds none that reads (a journal of a
// change that never touched page 1 is of no change of SQLite's: every change of a file in its
// rollback mode writes page 1).
std::optional<QByteArray> Seite1Kopf(const QString& journal);

// Whether SQLite, opening the database file `datenbank`, would write anything of the journal
// into it: it is hot by SQLite's rule (not empty, its first byte not 0, the file not empty), its
// first header reads (the magic number, sector and page sizes SQLite accepts, no shorter than
// SQLite's own sector, whatever sector the header names), and the playback cuts or lengthens the
// file to the header's count of pages or writes at least one record back. SQLite writes the header
// of its journal with the magic number only once the records before it are on the disk, and writes
// nothing into the file before; a kill before leaves a journal whose first bytes are 0, which
// SQLite ignores and writes over with its next change. False for such a journal, and for one of
// which nothing else would reach the file.
bool Wirksam(const QString& journal, const QString& datenbank);

} // namespace Journaldatei
