#include "Benchhilfe.h"
#include "TaurisRingcode.h"

#include <QCoreApplication>
#include <QList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Datensätze = 6000; // a take-over's load: every pigeon record of the read-outs

struct Taube final : Feldzugriff
{
    QVariantMap felder;
    QVariant Wert(const QString& name) const override { return felder.value(name); }
};

// Read-out records of 39 bytes, each beginning with a pigeon's code, in the mix a club has:
// countries of several groups, hens and cocks, with and without an electronic ring.
QList<QByteArray> Aufzeichnungen()
{
    const char* länder[] = {"D", "NL", "B", "SLO", "BIH"};
    QList<QByteArray> sätze;
    for (int i = 0; i < Datensätze; ++i) {
        Taube taube;
        taube.felder = {
            {"Land", länder[i % 5]},
            {"Jahrgang", 20 + i % 5},
            {"Verband", 100 + i % 900},
            {"LfdNr", 1000 + i * 37},
            {"Geschlecht", i % 2 ? "w" : ""},
            {"ERing", i % 3 ? QStringLiteral("0123456789") : QStringLiteral("FFFFFFFFFF")}};
        sätze.append(Zuordnungssatz(taube) + QByteArray(24, '\x11'));
    }
    return sätze;
}

void BM_TaurisRingDekodieren(benchmark::State& state)
{
    const QList<QByteArray> sätze = Aufzeichnungen();
    for (auto _ : state) {
        for (const QByteArray& satz : sätze) {
            Terminalring ring;
            if (!TaurisRingDekodieren(satz, ring))
                state.SkipWithError("a record did not decode");
            benchmark::DoNotOptimize(ring);
        }
    }
    state.SetLabel(std::to_string(Datensätze) + " records");
}
BENCHMARK(BM_TaurisRingDekodieren)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication anwendung(argc, argv);
    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    if (const auto zeit = bericht.Zeit("BM_TaurisRingDekodieren"))
        std::printf("\nDecoding %d terminal records (median): %.2f ms, per record %.2f us\n",
                    Datensätze, *zeit, *zeit / Datensätze * 1000.0);
    benchmark::Shutdown();
}
