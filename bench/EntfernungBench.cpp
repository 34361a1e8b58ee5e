#include "Koordinaten.h"

#include <benchmark/benchmark.h>

namespace {

// One loft distance, as the loft measurement computes it for every fancier and release site.
void EntfernungBerechnen(benchmark::State& state)
{
    qint32 ortLänge = 10000000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Entfernung_berechnen(7300000, 51300000, ortLänge, 48000000));
        // Vary the input a little so that nothing is folded away between calls.
        ortLänge = ortLänge == 10000000 ? -1300000 : 10000000;
    }
}
BENCHMARK(EntfernungBerechnen);

} // namespace

BENCHMARK_MAIN();
