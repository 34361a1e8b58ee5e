#pragma once

#include "Hauptfenster.h"
#include "MsgBox.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <optional>
#include <vector>

class Datenbankverbindung;
class SerielleSchnittstelle;
struct sqlite3;
struct sqlite3_stmt;

// Shared by the benchmarks' main functions.
namespace Benchhilfe {

// The command line with "--benchmark_repetitions=<n>" added unless the user gave a number of
// repetitions, so that ratios come from medians instead of single runs, and with the
// repetitions of all benchmarks interleaved in random order unless the user said otherwise,
// so that a machine that gets busier meanwhile slows both sides of a ratio alike. Keeps the
// strings that argv() points to.
class Argumente
{
public:
    Argumente(int argc, char** argv, int wiederholungen);
    int& argc() { return m_argc; }
    char** argv() { return m_zeiger.data(); }

private:
    std::vector<std::string> m_texte;
    std::vector<char*> m_zeiger;
    int m_argc = 0;
};

// Windows offscreen unless a platform is chosen, and Qt's notices filtered (QtHinweiseFiltern):
// call before the application object.
void FensterVorbereiten();

// A fresh program folder for the run whose "Stamm.mdb" has the current schema, open as the
// global Datenbank until the object ends; the program ini is "Brevolux.ini" in it.
class Benchdatenbank
{
public:
    Benchdatenbank();
    ~Benchdatenbank();
    Benchdatenbank(const Benchdatenbank&) = delete;
    Benchdatenbank& operator=(const Benchdatenbank&) = delete;

private:
    QTemporaryDir m_ordner;
};

// Fills the program folder with empty files of its own up to `einträge` entries, or removes every
// one of its own when the folder holds more: the name check of the settings files lists the
// folder, so its cost grows with the files there. The program's own files stay.
void OrdnerFüllen(int einträge);

// Switches on every limit check of the nomination kinds and of the five money games' series,
// "Sieg für Alle" and "Toto für Alle", each limit at `grenze` pigeons.
void GrenzenEinstellen(int grenze);

// Answers every question with Yes, every other box with OK.
class Zustimmung : public Dialogdienst
{
public:
    int MsgBox(const QString&, int stil, const QString&) override;
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString DateiWählen(const Dateiwahl&) override { return {}; }
};

// Notes the moment of every start (0) and end (100) of a progress display.
class Phasenuhr : public Hauptfenster
{
public:
    void Lauf(int prozent, const QString& = {}) override
    {
        if (prozent == 0 || prozent >= 100)
            marken.push_back(uhr.nsecsElapsed());
    }
    void Liste_laden() override {}
    QString Tag() const override { return {}; }
    void TagSetzen(const QString&) override {}
    std::optional<qint32> AktuellerSchlüssel() const override { return std::nullopt; }
    QList<qint32> MarkierteSchlüssel() const override { return {}; }
    QString AktuelleZeile() const override { return {}; }
    QString StatusText() const override { return {}; }
    void StatusTextSetzen(const QString&) override {}
    bool Freigegeben() const override { return true; }
    void FreigegebenSetzen(bool) override {}
    void LaufbalkeTextSetzen(const QString&) override {}
    void LaufbalkeFüllartSetzen(int) override {}
    void LaufbalkeProzentanzeigeSetzen(bool) override {}
    void LaufbalkeProzentSetzen(int) override {}

    QElapsedTimer uhr;
    std::vector<qint64> marken;
};

// A control unit on port `port` for the link: the program ini and "Versionen.ini" in `ordner`
// (the current minimum version), every question answered Yes, `comm` the program's serial
// control, for the object's lifetime.
class Plovaeinrichtung
{
public:
    Plovaeinrichtung(const QTemporaryDir& ordner, SerielleSchnittstelle& comm, int port);
    ~Plovaeinrichtung();
    Plovaeinrichtung(const Plovaeinrichtung&) = delete;
    Plovaeinrichtung& operator=(const Plovaeinrichtung&) = delete;
};

// Drops Qt's notices about the offscreen platform and the missing XDG_RUNTIME_DIR, which say
// nothing about the measurement; every other message passes as before.
void QtHinweiseFiltern();

// Prints how long the same loop takes on each processor the benchmark may run on, pinned to it
// in turn, headed by `wann`: on a shared host some run at half speed for minutes at a time, and
// a benchmark's threads land on them at random.
void ProzessorenAusgeben(const char* wann);

// The console table as usual; besides it keeps each benchmark's real time per iteration: the
// median of its repetitions, or its single run's time without repetitions.
class Medianbericht : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // The time of one benchmark by name, nothing when it did not run.
    std::optional<double> Zeit(const char* name) const;

    // Prints "<was> <ratio>x" of two benchmarks by name ("BM_Lesen_Schicht/1"), nothing when
    // one of them did not run.
    void VerhältnisAusgeben(const char* was, const char* zähler, const char* nenner) const;

    // Prints "<name> <time>" of one benchmark (its median, else its single run) in its unit,
    // nothing when it did not run.
    void ZeitAusgeben(const char* name) const;

private:
    QMap<QString, double> m_zeiten;
};

// The association 12/03 with the clubs 1 to 10 and race 1 from Reims, a main race of the medal
// class silver released on 9 May 2026 at 07:30, in the open Datenbank.
void RennenAnlegen();

// Race 1 of 250 fanciers of club 1 with 24 clocked pigeons each (6,000), released on 15 June
// 2024 at 07:00: the association 12/03 with its evaluation settings (25 % prizes), each
// fancier's distance, his clock set and his pigeons with the electronic rings
// ElektronischerRing(1) to (6000), in running-number order.
inline constexpr int GroßesRennenZüchter = 250;
inline constexpr int GroßesRennenTaubenJeZüchter = 24;
void GroßesRennenAnlegen(Datenbankverbindung& db);
// A season of an association in the new database file `pfad` (Installation::DatenbankAnlegen):
// 400 fanciers of club 1 with 40 pigeons each, their flight data race after race until the
// file holds `länge` bytes; the open transaction `db` on it is the caller's to commit, with
// what it adds.
void SaisonAnlegen(Datenbankverbindung& db, qint64 länge);

// The electronic ring of the pigeon with that running number: eight hex digits and "FF".
QString ElektronischerRing(qint32 lfdNr);

// A statement prepared on the open Datenbank for plain sqlite3 calls; a failure aborts the run.
sqlite3_stmt* Vorbereiten(const char* sql);

// The SQL floor of a piece of work: the statements that SQLite ran while it ran, caught by
// SQLite's trace hook with their values and the rows each gave, to be run again through plain
// sqlite3 calls with nothing around them (no layer, no binding, no calculation).
class Mitschrift
{
public:
    Mitschrift(sqlite3* datenbank, const std::function<void()>& arbeit);
    ~Mitschrift();
    Mitschrift(const Mitschrift&) = delete;
    Mitschrift& operator=(const Mitschrift&) = delete;

    // Runs every statement again in order, each as far as it went (one step further at most),
    // reading every value of its rows; returns a sum of them, to be kept from the optimizer.
    qint64 Abspielen();
    // Abspielen per iteration, labelled with the number of statements.
    void Messen(benchmark::State& state);
    // The number of statements run.
    size_t Anzahl() const { return m_läufe.size(); }

private:
    struct Lauf
    {
        sqlite3_stmt* anweisung;
        int zeilen;
    };
    std::vector<Lauf> m_läufe;
    QMap<QByteArray, sqlite3_stmt*> m_vorbereitet;
};

} // namespace Benchhilfe
