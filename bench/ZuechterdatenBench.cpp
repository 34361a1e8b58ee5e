// Writing a fancier's data into a control unit against the simulator on a pseudo-terminal,
// paced at 9600 baud with odd parity: 11 bits a byte (start, 8 data, parity, stop). One write
// is the port opened, the version and fancier-number queries, the four data commands and the
// second version query, each after its connect and unlock, and the port closed; its time is set
// against the wire time of every byte that went either way. Target: at most 1.1.

#include "Bedienbank.h"
#include "Zuechterdaten.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Baud = 9600;
constexpr int BitsJeByte = 11;

Bedienbank* umgebung = nullptr;
double leitungszeit = 0;

const Zuechterdaten Daten{"01234506789", "Krause, Jan         ", "0000004711",
                          QByteArray("00812345\t05123456\x04")};

void BM_Zuechterdaten(benchmark::State& state)
{
    for (auto _ : state) {
        // An empty unit every time, so that all four data commands go out.
        state.PauseTiming();
        umgebung->gerät->DatenSetzen(Bediengerätsimulator::Daten());
        const qsizetype vorher = umgebung->Leitungsbytes();
        state.ResumeTiming();

        ZuechterdatenSchreiben(Daten, umgebung->verbindung);

        state.PauseTiming();
        if (umgebung->gerät->DatenLesen().koordinaten != Daten.koordinaten) {
            state.SkipWithError("not written");
            return;
        }
        const qsizetype bytes = umgebung->Leitungsbytes() - vorher;
        leitungszeit = double(bytes) * BitsJeByte / Baud;
        state.counters["Leitungsbytes"] = double(bytes);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Zuechterdaten)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    QCoreApplication anwendung(argc, argv);
    Benchhilfe::Argumente argumente(argc, argv, 3);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Bedienbank bereit(Baud, BitsJeByte);
    umgebung = &bereit;

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    const auto zeit = bericht.Zeit("BM_Zuechterdaten");
    if (zeit && leitungszeit > 0)
        std::printf("\nFancier data into a control unit at %d baud, %d bits a byte (median): "
                    "%.3fx the wire time\n",
                    Baud, BitsJeByte, *zeit / 1000.0 / leitungszeit);
    umgebung = nullptr;
    benchmark::Shutdown();
    return 0;
}
