#pragma once

#include <QString>

// The write-ahead log beside a database file, read as bytes before SQLite takes it in. SQLite
// reads a log from its start and stops at the first frame that does not read (a changed byte,
// a part cut off); what lies behind it is dropped without a word when the log goes into the
// file. Dropped is right for the frames of a transaction that a kill left unfinished, and
// wrong for committed ones.
namespace Protokolldatei {

enum class Verlust {
    Keiner,     // SQLite takes in every committed transaction of the log
    Beschädigt, // committed transactions lie behind a frame that does not read
    Gekürzt,    // the log's index counts committed frames that the log no longer holds
};

// What taking in the log beside the database file `datenbank` ("-wal", with its index "-shm"
// where that lies beside it and belongs to this log) would lose. Only reads; a missing or
// empty log, and one whose header SQLite would not take, lose nothing here.
Verlust Prüfen(const QString& datenbank);

} // namespace Protokolldatei
