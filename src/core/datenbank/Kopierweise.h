#pragma once

class Datenbankverbindung;

// How the maintenance of a database file reads and writes a whole file. Internal to the
// database layer.
namespace Kopierweise {

// SQLite's own small page cache, for a pass over the whole file. A cache that holds the whole
// file takes a fresh block of memory for every page such a pass reads, which made the integrity
// check of a freshly started program some 1.3 times, the compaction three times and the
// writing into the file twice as slow on a season's database; pages read again come from the
// system's cache for less.
inline constexpr const char* kleinerCache = "PRAGMA cache_size=-2000";

// Pages a write holds in memory at most before it puts them into the file (the journal holding
// what they replace): a write that waits before its commit has most of its pages in the file
// by then, and the commit is short.
inline constexpr int spillSeiten = 500;

// Keeps what a copy writes into an existing file in memory until its commit, up to 256 MB:
// with the small cache alone SQLite would write every few hundred pages into the file ahead of
// the commit, each time after two syncs of the journal (some sixty syncs for a season's file,
// a fifth of the compaction's time). The file is as safe either way: the journal
// holds every page before the file is written. A larger file is written ahead every 256 MB.
void AmStückSchreiben(Datenbankverbindung& db);

} // namespace Kopierweise
