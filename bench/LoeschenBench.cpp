// Deleting 5,000 marked pigeons of a fancier, each with its flight data in a race, as one
// command from the main list (the question answered Yes), offscreen. Prints the time.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "MsgBox.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int tauben = 5000;

// Replaces the pigeons of the previous run with a full set under the same IDs 1 to 5000, all of
// fancier 1 and race 1. The fancier's race record is inserted before the pigeons' flight data,
// with a count that matches them.
void TaubenAnlegen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    db.Ausführen("DELETE FROM Tauben");
    db.Ausführen("DELETE FROM Züchterflugdaten");
    db.Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID, TGesetzt) VALUES (1, 1, ?)",
                 {tauben});
    for (int t = 1; t <= tauben; ++t) {
        db.Ausführen("INSERT INTO Tauben (ID, ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                     "ERing) VALUES (?, 1, 'D', 24, 6013, ?, '1A2B3C4D5E')",
                     {t, t});
        db.Ausführen("INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, Ankunft, "
                     "Uhrnummer) VALUES (1, 1, ?, '2026-05-03 11:45:07', 1)",
                     {t});
    }
    transaktion.Bestätigen();
}

FRMMAIN* fenster = nullptr;

// Each run uses up its pigeons, so they are inserted, loaded into the list and selected again
// while the clock is paused. Only the delete command itself is timed.
void BM_TaubenLöschen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TaubenAnlegen(*Datenbank);
        fenster->Liste_laden();
        fenster->Liste->setCurrentRow(0);
        fenster->Liste->selectAll();
        state.ResumeTiming();
        fenster->mnuLöschen();
        state.PauseTiming();
        // An empty list is the proof that the command ran to its end; otherwise a quick but
        // incomplete run would count as a result.
        if (fenster->Liste->count() != 0)
            state.SkipWithError("the pigeons were not deleted");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TaubenLöschen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication app(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    // Club, fancier, site and race are inserted once, as the rows that the pigeons and flight data
    // of each run refer to by number 1.
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Verein')");
    Datenbank->Ausführen("INSERT INTO Züchter (ID, VNr, ZNr, Name) VALUES (1, 1, 1, 'Züchter')");
    Datenbank->Ausführen("INSERT INTO Orte (ID, Name, Länge, Breite) VALUES (1, 'Ort', 1, 1)");
    Datenbank->Ausführen("INSERT INTO Flüge (Nummer, OrtID) VALUES (1, 1)");
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    // The same fancier that TaubenAnlegen gives the pigeons to.
    AktZüchterID = 1;
    FRMMAIN hauptfenster;
    hauptfenster.ListeTag = QStringLiteral("T");
    fenster = &hauptfenster;

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
