#pragma once

#include <sqlite3.h>

// What the program's file layers over SQLite's own share: a layer's file is a struct of its own
// (`Datei`, beginning with the sqlite3_file that SQLite sees), and SQLite's own file of the layer
// below lies right behind it.
namespace Dateischicht {

// The file of the layer below.
template <typename Datei> sqlite3_file* Darunter(sqlite3_file* datei)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<Datei*>(datei) + 1);
}

// Registers `schicht` under `name`: the layer `unten` with its files opened by `öffnen`.
template <typename Datei>
void Anmelden(sqlite3_vfs& schicht, sqlite3_vfs* unten, const char* name,
              int (*öffnen)(sqlite3_vfs*, const char*, sqlite3_file*, int, int*))
{
    schicht = *unten;
    schicht.zName = name;
    schicht.szOsFile = static_cast<int>(sizeof(Datei)) + unten->szOsFile;
    schicht.xOpen = öffnen;
    schicht.pNext = nullptr;
    sqlite3_vfs_register(&schicht, 0);
}

} // namespace Dateischicht
