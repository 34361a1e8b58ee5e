#pragma once

// A file layer for the write of a whole file in place: SQLite writes its rollback journal a page
// at a time, in three writes each (the page's number, the page, its checksum), and the pages
// into the database file one at a time, each as its cache gives it up: some 50,000 system calls
// for a season's file. Through this layer the journal's appends gather in memory and go out
// together, up to 64 KB in one write, and so do the database file's pages that follow each other
// while the journal is open. The pages wait only for a read of themselves, a write elsewhere in
// the file, a write of the journal other than an append (its header, which ends a transaction),
// and the rest of what the journal's appends wait for: anything else the connection does to its
// files but a read of the database file (a cut or a sync of either file, a read of the journal
// or a look at a length, a lock's change, a file control, a close). Pages go out only after the
// journal's appends before them. What lies in the files is so always what SQLite's own layer
// would have written up to some moment of the same write, but for pages it wrote that are not
// there yet, which the journal brings back the same: a kill leaves what an earlier kill would
// have left, and a sync makes lasting all that SQLite gave before it. Everything else goes to
// SQLite's own layer unchanged.
namespace Journalpuffer {

// The name of the layer for sqlite3_open_v2, registered at the first call.
const char* Name();

} // namespace Journalpuffer
