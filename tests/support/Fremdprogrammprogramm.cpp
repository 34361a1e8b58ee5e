// Another program on the same database file, as the sqlite3 tool works on it: fremdprogramm
// <file> opens the file with SQLite alone (no busy wait, as the tool) and runs each line it
// reads as one SQL statement. It answers each with the rows, one line each (values joined by
// "|"), and then "ok", or "fehler <code> <message>". At the end of its input it closes the file.

#include <cstdio>
#include <iostream>
#include <sqlite3.h>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    std::string zeile;
    while (std::getline(std::cin, zeile)) {
        sqlite3_stmt* anweisung = nullptr;
        int ergebnis = sqlite3_prepare_v2(db, zeile.c_str(), -1, &anweisung, nullptr);
        while (ergebnis != SQLITE_DONE && anweisung &&
               (ergebnis = sqlite3_step(anweisung)) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(anweisung); ++i) {
                const auto* wert = sqlite3_column_text(anweisung, i);
                std::printf("%s%s", i ? "|" : "", wert ? reinterpret_cast<const char*>(wert) : "");
            }
            std::printf("\n");
        }
        sqlite3_finalize(anweisung);
        if (ergebnis == SQLITE_OK || ergebnis == SQLITE_DONE)
            std::printf("ok\n");
        else
            std::printf("fehler %d %s\n", ergebnis, sqlite3_errmsg(db));
        std::fflush(stdout);
    }
    return sqlite3_close(db) == SQLITE_OK ? 0 : 1;
}
