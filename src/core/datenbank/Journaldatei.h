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

} // namespace Journaldatei
