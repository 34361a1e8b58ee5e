#pragma once

// A file layer for the write of a whole file in place: SQLite writes its rollback journal a page
// at a time, in three writes each (the page's number, the page, its checksum), some 37,000 system
// calls for a season's file. Through this layer the journal's appends gather in memory and go
// out together, up to 64 KB in one write. Only appends to the journal wait, and they go out
// before anything else the connection does to its files but a read of the database file: a
// write, a cut or a sync of either file, a read of the journal or a look at its length, a lock's
// change, a file control, a close. What lies in the files is so always what SQLite's own layer
// would have written up to some moment of the same write: a kill leaves what an earlier kill
// would have left, and a sync makes lasting all that SQLite gave before it. Everything else goes
// to SQLite's own layer unchanged.
namespace Journalpuffer {

// The name of the layer for sqlite3_open_v2, registered at the first call.
const char* Name();

} // namespace Journalpuffer
