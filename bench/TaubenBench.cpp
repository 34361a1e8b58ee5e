// A range of 1,000 new pigeons stored by the pigeon dialog's save (OK), in one transaction on
// a database file, as the dialog hands it over after its checks. Prints the time per pigeon.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "MsgBox.h"
#include "TaubenSpeichern.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int tauben = 1000;

void BM_Bereich(benchmark::State& state)
{
    Taubenauftrag auftrag;
    // The fancier that main inserts with the fixed ID 1.
    auftrag.züchterID = 1;
    auftrag.eingabe.land = 0;
    auftrag.eingabe.verband = QStringLiteral("6013");
    auftrag.eingabe.jahrgang = QStringLiteral("26");
    auftrag.eingabe.nummer = QStringLiteral("1");
    auftrag.eingabe.bis = QString::number(tauben);
    // TaubePrüfen reports a refusal with true, BereichVorbereiten with false. Both run once,
    // untimed, and every iteration stores the same prepared input.
    if (TaubePrüfen(auftrag.eingabe) || !BereichVorbereiten(auftrag.eingabe)) {
        state.SkipWithError("the range was refused");
        return;
    }
    for (auto _ : state) {
        // Emptied off the clock, so that each iteration stores the range into a table without
        // pigeons and the count below can be exact.
        state.PauseTiming();
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Tauben"));
        state.ResumeTiming();
        Anlegeprotokoll protokoll;
        const Speicherergebnis ergebnis = TaubenSpeichern(*Datenbank, auftrag, protokoll);
        state.PauseTiming();
        // The reported end alone is not enough: the table must also hold exactly 1,000 rows.
        if (ergebnis.ende != Speicherende::Fertig ||
            Datenbank->Einzelwert(QStringLiteral("SELECT Count(*) FROM Tauben")).toInt() != tauben)
            state.SkipWithError("the range was not stored");
        state.ResumeTiming();
    }
    // The rate is pigeons per second, inverted to seconds per pigeon: 10 iterations in 0.5 s are
    // 10,000 pigeons, so 50 µs each.
    state.counters["pro_Taube"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * tauben,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Wall-clock time, so that waiting for the disk counts too, which CPU time would leave out.
BENCHMARK(BM_Bereich)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    Benchhilfe::Benchdatenbank datenbank;
    // The club and the fancier are stored once; the benchmark deletes only from Tauben, so they
    // last through all iterations.
    Datenbank->Ausführen(QStringLiteral("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Verein')"));
    Datenbank->Ausführen(
        QStringLiteral("INSERT INTO Züchter (ID, VNr, ZNr, Name) VALUES (1, 1, 1, 'Züchter')"));
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    // The median in the run's unit (ms).
    const double proTaube = bericht.Zeit("BM_Bereich").value_or(0) / tauben;
    // A median of 50 ms is 0.05 ms per pigeon, printed as 50.0 µs; without a median it prints 0.0.
    std::printf("\nA range of %d pigeons in one transaction: %.1f µs per pigeon\n", tauben,
                proTaube * 1000.0);
    benchmark::Shutdown();
    return 0;
}
