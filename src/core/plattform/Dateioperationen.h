#pragma once

#include "Fehler.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <system_error>

// File operations that fail with the old platform's error numbers (53 file not found, 57 device
// input/output error, 61 disk full, 70 permission denied or write-protected, 71 no medium in the
// drive, 75 any other path or file access error) as Fehler.

// The Fehler of a failed file operation on `datei`.
Fehler DateifehlerBilden(const std::error_code& code, const QString& datei);
// Throws it.
[[noreturn]] void DateifehlerWerfen(const std::error_code& code, const QString& datei);
// The same for the system call on `datei` that has just failed (errno).
[[noreturn]] void DateifehlerWerfen(const QString& datei);

// Copies the file; an existing target is overwritten.
void DateiKopieren(const QString& quelle, const QString& ziel);

// Creates the empty file `datei` (one left there is removed first, never `vorbild` itself) with
// the permissions of `vorbild`, before anything is written into it: a copy of a file that only
// its owner may read is no wider, and one of a file that a group shares is shared alike. Where
// this process cannot give it the group of `vorbild`, the group has no rights to it; this
// process, its owner, may always read and write it.
void DateiAnlegenWie(const QString& vorbild, const QString& datei);

// Gives the existing file `datei` the permissions of `vorbild` as DateiAnlegenWie does, by its
// name: no descriptor of it is opened, which would give up the locks that a connection of this
// process holds on it.
void RechteWie(const QString& vorbild, const QString& datei);

// Copies the file, as DateiKopieren does, into a new file made by DateiAnlegenWie: the copy
// has the permissions of the file it copies, never wider, and is written also where they let
// nobody write it.
void DateiKopierenWie(const QString& quelle, const QString& ziel);

// The permissions the new file `datei`, which will hold what `vorbild` holds, is created with
// by a Schreibdatei or an Ersatzdatei: no reader that `vorbild` does not have, the user's umask
// on top; the group's rights only where `datei` gets the group of `vorbild`. Where `vorbild`
// cannot be seen, those of any new file.
int RechteFürKopie(const QString& vorbild, const QString& datei);

// Writes what the system still holds of the file to the disk; a failure throws (a full disk:
// 61).
void DateiAufDiePlatte(const QString& datei);

// Writes the folder's entries (the names made, renamed and removed in it) to the disk, so that
// a rename that follows is not on the disk before them; a failure throws. A file system that
// cannot sync a folder has nothing to write.
void OrdnerAufDiePlatte(const QString& ordner);

// Puts `neu` in the place of `ziel` in one step, after writing it to disk: `ziel` is either the
// old file or the new one, never missing or half written. Both lie in the same folder. The new
// file takes the permissions of the file it replaces and, where the system lets this process
// set them, its owner and group: a file that several accounts share stays shared.
void DateiErsetzen(const QString& neu, const QString& ziel);

// Puts `inhalt` in the place of `ziel` as DateiErsetzen does, written first into `zwischen`
// beside it (in the same folder), whose name stays the same at every call: what a run killed
// before the rename left there is written over by the next call. Calls for the same `zwischen`
// (other programs saving the same file) take turns by a lock of the system on it. A name there
// that is no file of its own (a link, a second name of another file, a device) is removed and
// never opened. A failure throws.
void ÜberZwischendateiErsetzen(const QString& zwischen, const QString& ziel,
                               const QByteArray& inhalt);

// Removes the file where it exists; one that stays throws.
void DateiEntfernen(const QString& datei);

// Renames the file; an existing file of the new name is replaced. Both lie on one file system.
void DateiUmbenennen(const QString& alt, const QString& neu);

// Renames the file to a name that no file has yet; false, with nothing changed, when one has it.
// Both lie on one file system.
bool DateiUmbenennenOhneErsetzen(const QString& alt, const QString& neu);

// Creates the folder and the folders above it that are missing.
void OrdnerAnlegen(const QString& ordner);

// The bytes free for the user on the file system that holds the path (std::filesystem::space);
// a path that does not exist yet counts by the nearest folder above it that does.
qint64 FreierSpeicher(const QString& pfad);

// How a Schreibdatei opens its path.
enum class Schreibart {
    Neu,      // creates the file or empties an existing one
    Anhängen, // writes after the end of an existing file; a missing one throws 53
    Gerät,    // an existing device node (a printer port) as it is, creating nothing
};

// A file written with plain system calls, every one checked: a write that fails (a full disk:
// 61) throws, and Schließen puts the file on the disk before it closes it, so that a flush or
// close that fails throws too.
class Schreibdatei
{
public:
    // A device has no disk to flush to: Schließen only closes it. `rechte` are those of a file
    // that Neu creates; an existing one keeps its own.
    explicit Schreibdatei(QString pfad, Schreibart art = Schreibart::Neu, int rechte = 0666);
    ~Schreibdatei();
    Schreibdatei(const Schreibdatei&) = delete;
    Schreibdatei& operator=(const Schreibdatei&) = delete;

    const QString& Pfad() const { return m_pfad; }
    void Schreiben(const QByteArray& bytes);
    void Schließen();

private:
    QString m_pfad;
    int m_datei = -1;
    bool m_gerät = false;
};

// A file that takes the place of `ziel` only when it is whole: it is written under a passing
// name (`ziel` and ".neu") and Einsetzen gives it its own name in one step, so that `ziel` is
// always the old file or the complete new one. What was not put in place is removed when the
// object goes.
class Ersatzdatei
{
public:
    // The passing file is created with `rechte` (see RechteFürKopie).
    explicit Ersatzdatei(QString ziel, int rechte = 0666);
    ~Ersatzdatei();
    Ersatzdatei(const Ersatzdatei&) = delete;
    Ersatzdatei& operator=(const Ersatzdatei&) = delete;

    // Creates the passing file (one left over under that name is emptied, and keeps its
    // permissions); a folder named `ziel` throws 75.
    void Öffnen();
    // After Öffnen.
    void Schreiben(const QByteArray& bytes) { m_datei->Schreiben(bytes); }
    // On the disk, still under the passing name.
    void Schließen();
    // Closes the file when it is open and gives it the name `ziel`.
    void Einsetzen();
    // Removes what this file left, under either name.
    void Entfernen();

private:
    QString m_ziel;
    QString m_vorläufig;
    int m_rechte;
    std::unique_ptr<Schreibdatei> m_datei;
    bool m_eingesetzt = false;
};
