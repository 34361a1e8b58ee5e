#pragma once

#include <QString>

// File operations that fail with the old platform's error numbers (53 file not found, 61 disk
// full, 70 permission denied, 75 any other path or file access error) as Fehler.

// Copies the file; an existing target is overwritten.
void DateiKopieren(const QString& quelle, const QString& ziel);

// Puts `neu` in the place of `ziel` in one step, after writing it to disk: `ziel` is either the
// old file or the new one, never missing or half written. Both lie in the same folder.
void DateiErsetzen(const QString& neu, const QString& ziel);
