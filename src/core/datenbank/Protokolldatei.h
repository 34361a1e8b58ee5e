#pragma once

#include <QString>

// The write-ahead log beside a database file, read as bytes before SQLite takes it in. SQLite
// reads a log from its start and stops at the first frame that does not read (a changed byte,
// a part cut off); what lies behind it is dropped without a word when the log goes into the
// file. Dropped is right for the frames of a transaction that a kill left unfinished, and
// wrong for committed ones. A log whose header does not read is dropped whole, and a log taken
// in only up to a damage that lies among frames a checkpoint had already written into the file
// writes older pages over newer ones there.
namespace Protokolldatei {

enum class Verlust {
    Keiner,     // SQLite takes in every committed transaction of the log
    Beschädigt, // committed transactions lie behind a frame that does not read
    Gekürzt,    // the log's index counts committed frames that the log no longer holds
    // The header of a log of at least one frame does not read (magic number, page size,
    // version, checksum), or its salt is carried neither by a frame nor by the index: SQLite
    // would take in nothing of it.
    Kopf,
    // The damage (or the end of a log cut short) lies among the frames that the index says a
    // checkpoint wrote into the file: the file alone holds everything up to there.
    Eingeschrieben,
};

// Whether nothing of the log may go into the file: what it held beyond the file is lost to
// SQLite, and taking in the part before the damage could only do harm.
bool NichtsÜbernehmen(Verlust verlust);

// What taking in the log beside the database file `datenbank` ("-wal", with its index "-shm"
// where that lies beside it and belongs to this log) would lose. Only reads, and only while no
// connection of this process has the file open; a missing log, and one too short to hold a
// frame, lose nothing here.
Verlust Prüfen(const QString& datenbank);

// Whether the log beside the database file `datenbank` is none: SQLite reads no committed frame
// of it (it holds none, as a kill at its first writes leaves it, or only frames of an earlier
// pass behind a header begun again), and nothing committed in it is lost (Prüfen). Nothing of
// it can reach the file, and SQLite passes it over. Only reads, as Prüfen.
bool Leer(const QString& datenbank);

// Both from one reading of the log and its index.
struct Stand
{
    Verlust verlust = Verlust::Keiner;
    bool leer = false;
};
Stand Beurteilen(const QString& datenbank);

// Whether a checkpoint has begun to write the log beside the database file `datenbank` into
// it: the file's page 1 is, byte for byte, the page of a committed frame that SQLite reads of
// the log. A checkpoint writes page 1 first, and each frame of page 1 carries SQLite's change
// counter counted up once more, so that no file holds such a page before a checkpoint wrote it
// there: the file is part of the way through this log, and only the log makes it whole again.
// Only reads, as Prüfen.
bool ÜbernahmeBegonnen(const QString& datenbank);

} // namespace Protokolldatei
