#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class QProcess;

// A start of the program run by the stand-in (Startlaufprogramm.cpp) in a process of its own.
struct Startlauf
{
    bool getötet = false;       // killed at its step
    std::optional<bool> weiter; // whether the program went on, when it ran to its end
    QStringList meldungen;      // the message boxes it answered
    // Where a run killed at its writes into "Stamm.mdb" or at its renames, unlinks or
    // truncations passed the end of a rewrite of the file in place (the repair's, the
    // compaction's): the count of its steps there, in order.
    QList<int> umgeschrieben;
    // Where a run killed at its syncs was killed: the name of the file (in the program folder,
    // "." the folder itself) whose sync it did not reach.
    QString festgeschrieben;
    // Where it ran to its end: the count of the steps it passed (where it is killed: at its
    // writes, renames, unlinks, truncations, syncs, exchange steps, or check steps with the
    // message boxes), the last step a kill can come at.
    int schritte = 0;
};

// Where a start is killed: at a step of the start check, at a write of SQLite into
// "Stamm.mdb", or at one into its journal or its log ("Stamm.mdb-journal", "Stamm.mdb-wal"),
// before the write is made; a restore also at a step of its exchange, before the step; a backup
// also before each volume it begins and each piece of the saved file it reads to write it. Or
// before a rename, an unlink, a truncation or a sync (fsync, fdatasync) of a file in the program
// folder (a sync of the folder itself too), each counted on its own (by whom ever: the program,
// SQLite, the saving of the settings).
enum class Abbruchstelle {
    Prüfschritt,
    Schreiben,
    Begleiter,
    Austausch,
    Volumen,
    Umbenennen,
    Entfernen,
    Kürzen,
    Festschreiben
};

// Runs the start on the program folder `ordner`, killed at step `schritt` (counted at `stelle`)
// where one is given. `alsNiemand`: as the user "nobody" (a test run as root gives its rights
// up for it; one run as another user stays that user); the stand-in is copied into the folder
// above `ordner` and run from there when "nobody" could not reach it where it was built. A
// failure to run fails the test.
Startlauf StartlaufAusführen(const QString& ordner, std::optional<int> schritt = std::nullopt,
                             bool alsNiemand = false,
                             Abbruchstelle stelle = Abbruchstelle::Prüfschritt);

// The command `befehl` on the program folder `ordner` (see Startlaufprogramm.cpp: the menu's
// "mnuReparieren" and "mnuReorg" of a running program, "Sichern" into the folder "Sicher",
// "Zurueckholen" from there, "Schliessen": the program's opening, a change and its close), in a
// process of its own killed at write `schritt` of SQLite into "Stamm.mdb" or, at `stelle`
// Begleiter, into its journal or log (0: not killed), or at the step counted at `stelle`. With
// `bereich` (a folder of `ordner`, such as "Sicher"), the renames, unlinks, truncations and syncs
// are counted in that folder and in every folder below it instead of in `ordner`. A failure to
// run fails the test.
Startlauf BefehlslaufAusführen(const QString& ordner, const QString& befehl, int schritt,
                               Abbruchstelle stelle = Abbruchstelle::Schreiben,
                               const QString& bereich = {});

// A program folder "Programm" that the user "nobody" can reach and write in, below the fresh
// folder `oben` in /tmp (the tests' own folders are not open to others); a failure fails the
// test.
QString OrdnerFürAlle(const QTemporaryDir& oben);

// The files of the folder by name, with their bytes; a running program's lock left out.
QMap<QString, QByteArray> Ordnerstand(const QString& ordner);

// Every entry of the folder by name, with its inode, size and time of its last change, as the
// system tells them without opening anything (a running program may have the files open).
QMap<QString, QString> Dateiangaben(const QString& ordner);

// A program started on the folder in a process of its own (the stand-in's "Laufen"), running
// from the moment the constructor returns, its start done and the folder's lock held, until
// Beenden or Töten; the destructor ends it. With a `halt` (a test point, Testeingriffe.h) the
// constructor returns once the start stands at that point's first pass, and Weiter lets it go
// on to its end.
class LaufendesProgramm
{
public:
    explicit LaufendesProgramm(const QString& ordner, const QString& halt = QString());
    ~LaufendesProgramm();
    LaufendesProgramm(const LaufendesProgramm&) = delete;
    LaufendesProgramm& operator=(const LaufendesProgramm&) = delete;

    // Whether the start stands at its halt.
    bool Angehalten() const { return m_angehalten; }
    // The start goes on from its halt to its end.
    void Weiter();
    // Whether its start went on; a failure to run fails the test.
    bool Läuft() const { return m_läuft; }
    // The message boxes its start answered so far.
    const QStringList& Meldungen() const { return m_meldungen; }
    // Closes the program as a clerk does and waits for its end.
    void Beenden();
    // Kills it (SIGKILL) and waits for its end.
    void Töten();

private:
    // Reads its output up to the next of its halt, its running or its end.
    void Abwarten();

    std::unique_ptr<QProcess> m_prozess;
    bool m_angehalten = false;
    bool m_läuft = false;
    QStringList m_meldungen;
};

// Two starts as "nobody" on the folder, each refused with `meldung` alone and leaving every file
// of the folder as it was, the program ini included.
void ZweimalAbgewiesen(const QString& ordner, const QString& meldung);
