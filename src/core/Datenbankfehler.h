#pragma once

#include "Fehler.h"

#include <QString>

struct sqlite3;

// Error numbers of the database layer, in the old engine's numbering where it has one.
namespace Fehlernummer {
inline constexpr long Datenbankfehler = 3000; // any other failure of the engine
inline constexpr long KeinAktuellerIndex = 3019;
inline constexpr long AktualisierenOhneBearbeiten = 3020; // Speichern without Hinzufügen/Bearbeiten
inline constexpr long KeinAktuellerDatensatz = 3021;
inline constexpr long DateiNichtGefunden = 3024;
inline constexpr long NurLesen = 3027;
inline constexpr long KeineTransaktion = 3034;
inline constexpr long ZuWenigParameter = 3061;
inline constexpr long TabelleNichtGefunden = 3078;
inline constexpr long FeldNichtAktualisierbar = 3164;
inline constexpr long DatensatzGelöscht = 3167; // the row was deleted since it was read
inline constexpr long DatenbankExistiert = 3204;
inline constexpr long NichtUnterstützt = 3251;
inline constexpr long FeldNichtGefunden = 3265;
inline constexpr long ObjektGeschlossen = 3420;
inline constexpr long KeinIndex = 3800;
} // namespace Fehlernummer

// The Fehler for an SQLite result code (extended codes on): a unique-key violation becomes
// 3022, a missing related record 3201, a file that is no database (or is damaged) 3049.
Fehler Datenbankfehler(int ergebnis, const QString& meldung);

// Throws the Fehler for the connection's last result code.
[[noreturn]] void DatenbankfehlerWerfen(sqlite3* verbindung, int ergebnis);
