// The loft measurement of 500 fanciers to 300 release sites (150,000 distances written, one
// transaction), against the bare computation of the same 150,000 distances. Target: under
// 0.3 s.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Koordinaten.h"
#include "Schlagvermessung.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int züchter = 500;
constexpr int orte = 300;

// Valid coordinates DDMMSSss spread over a few degrees: lofts around 7°E 51°N, sites around
// 3°E 46°N.
qint32 Koordinate(int grad, int i)
{
    // Packs degrees, minutes, seconds and hundredths into one number; the remainders keep minutes
    // and seconds below 60. Koordinate(7, 61) gives 7000000 + 10000 + 700 + 61 = 7010761. The
    // pattern repeats after 300, so fancier 301 shares the coordinates of fancier 1, while the 300
    // sites all differ.
    return grad * 1000000 + (i % 60) * 10000 + (i * 7 % 60) * 100 + i % 100;
}

void Anlegen(Datenbankverbindung& db)
{
    // One transaction around all rows; otherwise SQLite would commit each INSERT by itself.
    Transaktion transaktion(db);
    db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Verein')");
    for (int z = 1; z <= züchter; ++z)
        db.Ausführen("INSERT INTO Züchter (VNr, ZNr, Name, Länge, Breite) VALUES (1, ?, ?, ?, ?)",
                     {z, QStringLiteral("Züchter %1").arg(z), Koordinate(7, z), Koordinate(51, z)});
    for (int o = 1; o <= orte; ++o)
        db.Ausführen("INSERT INTO Orte (Name, Länge, Breite) VALUES (?, ?, ?)",
                     {QStringLiteral("Ort %1").arg(o), Koordinate(3, o), Koordinate(46, o)});
    transaktion.Bestätigen();
}

void BM_Schlagvermessung(benchmark::State& state)
{
    // Nothing here empties ZüchterEntfernungen between iterations, so each run after the first
    // starts from what the previous one left.
    for (auto _ : state)
        Schlagvermessung(*Datenbank);
    // Counted after the loop, so the query is not timed; the label shows how many rows really
    // exist.
    state.SetLabel(
        Datenbank->Einzelwert("SELECT Count(*) FROM ZüchterEntfernungen").toString().toStdString() +
        " distances");
}
BENCHMARK(BM_Schlagvermessung)->Unit(benchmark::kMillisecond);

void BM_NurBerechnung(benchmark::State& state)
{
    for (auto _ : state) {
        // The same coordinates as Anlegen stores, formed inside the timed loop. DoNotOptimize
        // keeps the compiler from dropping the unused results.
        for (int z = 1; z <= züchter; ++z)
            for (int o = 1; o <= orte; ++o)
                benchmark::DoNotOptimize(Entfernung_berechnen(Koordinate(7, z), Koordinate(51, z),
                                                              Koordinate(3, o), Koordinate(46, o)));
    }
}
BENCHMARK(BM_NurBerechnung)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    QCoreApplication anwendung(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    Anlegen(*Datenbank);

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nMedians (target for the measurement: under 300 ms):\n");
    // Both names must match the registered benchmarks, as the medians are looked up by them.
    bericht.VerhältnisAusgeben("measurement against the bare computation", "BM_Schlagvermessung",
                               "BM_NurBerechnung");
    benchmark::Shutdown();
    return 0;
}
