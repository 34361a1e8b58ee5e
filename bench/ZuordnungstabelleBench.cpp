// Writing a fancier's assignment table of 250 pigeons into his control unit against the
// simulator on a pseudo-terminal, paced at 9600 baud with odd parity: 11 bits a byte (start, 8
// data, parity, stop). One write is the recognition (a connect alone), the version and owner
// queries and the 0xFC block with every character acknowledged, each after its connect and
// unlock, and the database read; its time is set against the wire time of every byte that went
// either way. Target: at most 1.1.

#include "Bedienbank.h"
#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Datenbankverbindung.h"
#include "Testverband.h"
#include "Zuordnungstabelle.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Baud = 9600;
constexpr int BitsJeByte = 11;
constexpr int Tauben = 250;

struct Umgebung : Bedienbank
{
    Umgebung() : Bedienbank(Baud, BitsJeByte)
    {
        Testverband v(OffeneDatenbank());
        Transaktion t(OffeneDatenbank());
        v.Verein(6, QStringLiteral("Adler"));
        züchter = v.Züchter(6, 789, QStringLiteral("Krause"), {{"KV", 123}, {"RV", 45}});
        for (int i = 1; i <= Tauben; ++i)
            v.Taube(züchter, QStringLiteral("D"), 24, 456, i,
                    {{"Geschlecht", i % 2 ? "w" : ""}, {"ERing", "12AB34CDFF"}});
        t.Bestätigen();
    }

    qint32 züchter = 0;
};

Umgebung* umgebung = nullptr;
double leitungszeit = 0;

void BM_Zuordnungstabelle(benchmark::State& state)
{
    for (auto _ : state) {
        // The fancier's unit with no table yet.
        state.PauseTiming();
        Bediengerätsimulator::Daten daten;
        daten.züchternummer = "01234506789";
        umgebung->gerät->DatenSetzen(daten);
        const qsizetype vorher = umgebung->Leitungsbytes();
        state.ResumeTiming();

        Zuordnungstabelle_schreiben(OffeneDatenbank(), umgebung->züchter, false, true,
                                    umgebung->verbindung);

        state.PauseTiming();
        if (umgebung->gerät->DatenLesen().zuordnungstabelle.size() != Tauben) {
            state.SkipWithError("not written");
            return;
        }
        const qsizetype bytes = umgebung->Leitungsbytes() - vorher;
        leitungszeit = double(bytes) * BitsJeByte / Baud;
        state.counters["Leitungsbytes"] = double(bytes);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Zuordnungstabelle)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    QCoreApplication anwendung(argc, argv);
    Benchhilfe::Argumente argumente(argc, argv, 3);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Benchdatenbank datenbank;
    Umgebung bereit;
    umgebung = &bereit;

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    const auto zeit = bericht.Zeit("BM_Zuordnungstabelle");
    if (zeit && leitungszeit > 0)
        std::printf("\nAssignment table of %d pigeons into a control unit at %d baud, %d bits a "
                    "byte (median): %.3fx the wire time, %.1f ms per entry\n",
                    Tauben, Baud, BitsJeByte, *zeit / 1000.0 / leitungszeit, *zeit / Tauben);
    std::printf("  the line's own floor here (bare single-byte exchanges, no program): %.3fx\n",
                Leitungsboden(Baud, BitsJeByte));
    umgebung = nullptr;
    benchmark::Shutdown();
    return 0;
}
