#pragma once

#include <QString>
#include <system_error>

// File operations that fail with the old platform's error numbers (53 file not found, 57 device
// input/output error, 61 disk full, 70 permission denied or write-protected, 71 no medium in the
// drive, 75 any other path or file access error) as Fehler.

// Throws the Fehler for a failed file operation on `datei`.
[[noreturn]] void DateifehlerWerfen(const std::error_code& code, const QString& datei);

// Copies the file; an existing target is overwritten.
void DateiKopieren(const QString& quelle, const QString& ziel);

// Puts `neu` in the place of `ziel` in one step, after writing it to disk: `ziel` is either the
// old file or the new one, never missing or half written. Both lie in the same folder.
void DateiErsetzen(const QString& neu, const QString& ziel);

// Removes the file where it exists; one that stays throws.
void DateiEntfernen(const QString& datei);

// Renames the file; an existing file of the new name is replaced. Both lie on one file system.
void DateiUmbenennen(const QString& alt, const QString& neu);

// Creates the folder and the folders above it that are missing.
void OrdnerAnlegen(const QString& ordner);

// The bytes free for the user on the file system that holds the path (std::filesystem::space);
// a path that does not exist yet counts by the nearest folder above it that does.
qint64 FreierSpeicher(const QString& pfad);
