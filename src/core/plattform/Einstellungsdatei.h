#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A settings file (an ini file) read and written as what it is. Only a regular file of at most
// Höchstgröße bytes is read: a device would be read without end, and a pipe would hold the
// program until someone writes into it. None is read or written whose name leads to another
// file that Stammdateien protects (Stammdateien::AndereDatei): a descriptor of this process on
// the database gives up its locks there, and a settings file saved in the place of such a file
// replaces it. Both are checked before anything is opened.
//
// A file that may not or cannot be read or written is told to the clerk once per file and run
// (OK, exclamation icon), naming the file and what is lost, and on stderr; while a transaction
// is open, the box waits until the program next serves its events, when the transaction has
// ended.
namespace Einstellungsdatei {

inline constexpr qint64 Höchstgröße = 1024 * 1024;

// The file's bytes; empty when the file does not exist (or no path is given); nothing when it
// may not or cannot be read.
std::optional<QByteArray> Lesen(const QString& pfad);

// Puts the bytes in the file's place as a whole; false when it may not or cannot be written. A
// symbolic link keeps leading where it led: the file it leads to is written. The bytes go into
// its Zwischendatei first, which then takes its place in one step: a save killed before that
// leaves the passing file, which the next save of the file writes over and puts in place (the
// start saves "Brevolux.ini" every time).
bool Schreiben(const QString& pfad, const QByteArray& inhalt);

// The passing file of a save of the file `datei` (beside the file a link leads to): "….neu". A
// file of the program's own for "Brevolux.ini" and "Versionen.ini" (Stammdateien).
QString Zwischendatei(const QString& datei);

// Writes the bytes of `quelle` as `ziel`; false when either failed.
bool Kopieren(const QString& quelle, const QString& ziel);

// A new run of the program: every file is told again.
void Zurücksetzen();

} // namespace Einstellungsdatei
