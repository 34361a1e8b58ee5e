#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Datenbankverbindung;

// The control of the club-striking program, a separate program that runs beside this one and
// trades flag and data files with it through the hand-over folder: its start with the
// association's numbers, its port and the folder, the search for its process and its end, and
// the files it leaves there, oldest first. The port hand-over lives beside it (Portumschaltung.h).
namespace modKlubabschlag {

// The mode of the user's own work in the program: no command line.
inline const QString Normal = QStringLiteral("Normal");
// The mode of a read-out run.
inline const QString Abschlag = QStringLiteral("ab");

// The hand-over folder "Clubabschlag" of the program folder, as the folder spells it where it
// exists.
QString Übergabeordner();
// A file of that folder ("open.port", "altes.bg"), as the folder spells it where it exists.
QString Übergabedatei(const QString& name);

// The setting `Klubabschlag_Funkuhr` as a number: non-zero when the unit has a radio clock.
bool FunkuhrEingestellt();

// Starts the program that `ClubAbsPfad` names: after a wait of 500 ms, with the hand-over
// folder created where it is missing; in mode "Normal" (exactly so) without arguments, in any
// other mode with the command line "-" KVNr " -" RVNr " -" ClubaCOM " -" the hand-over folder
// with every blank of the program folder as "*" " -" the mode " -1" (with a radio clock, else
// " -0") split at its blanks (the association row of `RV` must exist: else Fehler 3021). An
// executable file runs as a process of its own, any other is opened by the desktop. When the search
// finds no process of the program right after, it says "Fehler beim Programmstart ClubAbschlag" and
// ends; else it writes an empty "open.port" into the folder and waits 11 seconds. Both waits run
// the event loop. File errors are thrown. True when the search found the program.
bool Clubabschlag_starten(Datenbankverbindung& db, const QString& modus, bool funkuhr);

// True when a running process's program file name, the file name of its first argument or,
// for an interpreter, of the script it runs (a wrapper script, a compatibility layer's loader)
// contains `name`, all in lower case; the first such process in ascending id becomes
// ProzessID. ProzessID is 0 when none is found.
bool Prozess_suchen(const QString& name);
// The id of the process the last search found; 0 when it found none.
quint32 ProzessID();

// Asks the process to end; nothing is reported.
void Prozess_beenden(quint32 id);

// The bare names of the plain files in `ordner` (a closing "/" is added where missing) that
// match `muster` without regard to case (an empty or blank pattern: every file), oldest
// first: ascending by modification time to the second in local time, within one second by
// name in character-code order. Folders and hidden files are left out. Nothing when no file
// matches; a missing folder lists nothing.
std::optional<QStringList> Dateien_nach_Datum(QString ordner, QString muster);

// Sorts the entries from `unten` to `oben` (the first and the last index where not given)
// ascending by character codes, with the middle entry as pivot.
void QuickSort(QStringList& liste, std::optional<qsizetype> unten = std::nullopt,
               std::optional<qsizetype> oben = std::nullopt);

} // namespace modKlubabschlag
