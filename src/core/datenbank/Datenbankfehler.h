#pragma once

#include "Fehler.h"

#include <QString>

struct sqlite3;

// The Fehler for an SQLite result code (extended codes on): a unique-key violation becomes
// 3022, a missing related record 3201, a file that is no database (or is damaged) 3049, a
// lock that another program held beyond the connection's wait 3218, a read or write of the
// file that the system refused (an input/output error) 3043, any other failure 3000. Its
// description is the number's German text (Fehlertext); the engine's own message `meldung` goes to
// the log (qWarning, stderr), never to the user.
Fehler Datenbankfehler(int ergebnis, const QString& meldung);

// The Fehler for the connection's last result code; a disk without room for the connection's
// file, its journal or its log gives DatenträgerVoll for that file.
Fehler DatenbankfehlerVon(sqlite3* verbindung, int ergebnis);

// Throws DatenbankfehlerVon.
[[noreturn]] void DatenbankfehlerWerfen(sqlite3* verbindung, int ergebnis);

// 61 for a database file (or a copy of one) that finds no room on its disk: says that the disk
// is full and names the file's folder.
Fehler DatenträgerVoll(const QString& datei);
