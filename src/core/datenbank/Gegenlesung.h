#pragma once

// SQLite reads the bytes that a file cut short lacks as 0: a page the cut goes through keeps
// its header and its cells before the cut, and a cell that begins before the cut and ends after
// it passes every check of its page, a row half of zeros. Through this file layer those bytes
// read as 1 instead: a row that reads the same both ways lies wholly in the bytes the file
// holds. (Not 0xFF: cells made of such bytes would be too long for their page, and the page
// with the rows it still holds whole would fail SQLite's check.) Everything else goes to
// SQLite's own layer unchanged.
namespace Gegenlesung {

// The name of the layer for sqlite3_open_v2, registered at the first call.
const char* Name();

// A second layer, for a file that nothing changes while it is open: SQLite reads its pages out
// of a mapping of the file into memory (with `PRAGMA mmap_size`), as its own layer would, but
// the last page through a read: SQLite 3.40 may read a few bytes past a damaged page, past the
// end of the mapping where it is the last. Short reads stay as SQLite's layer gives them.
const char* Abbildungsname();

} // namespace Gegenlesung
