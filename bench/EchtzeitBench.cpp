// The real-time window's rerun after one device on a race of 250 fanciers and 6,000 clocked
// pigeons: the take-over of the device's fancier (his 24 staged arrivals), the counters, the
// evaluation through the prize list in its real-time form and the rebuilt ranking lists.
// Target: under 0.3 s for the rerun. Printed per step, and the rerun against the evaluation
// run without windows through the prize list measured in the same run.

#include "Benchhilfe.h"
#include "Berechnung.h"
#include "Datenbank.h"
#include "Echtzeitlauf.h"
#include "Globale.h"
#include "Preisliste.h"
#include "Programmordner.h"
#include "Uebernahmefenster.h"
#include "Wertungsflug.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The take-over's window with nothing to show.
class Stillfenster : public Meldungsfenster
{
public:
    void Protokoll(const QString&) override {}
    void Status(const QString&) override {}
    void AnzeigeEin() override {}
    void AnzeigeProzent(int) override {}
    void AnzeigeAus() override {}
};

constexpr qint32 Geräteführer = 1;

// The loft measurement is done: the distances are stored.
bool Vermessen(qint32)
{
    return true;
}

void Bereitstellen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    for (int t = 0; t < Benchhilfe::GroßesRennenTaubenJeZüchter; ++t)
        db.Ausführen("INSERT INTO PlovaDaten (ZüchterID, Ring, Uhrzeit, Tag, OrtsID, Wettdaten, "
                     "Status) VALUES (?, ?, ?, '15', '0001', ?, '!')",
                     {Geräteführer, Benchhilfe::ElektronischerRing(t + 1),
                      QStringLiteral("1%1%2").arg(t % 10).arg("3000"), QString(34, '0')});
    transaktion.Bestätigen();
}

Stillfenster fenster;

void BM_Uebernahme(benchmark::State& state)
{
    for (auto _ : state)
        Echtzeitlauf::BediengerätÜbernehmen(*Datenbank, fenster, Geräteführer);
}
BENCHMARK(BM_Uebernahme)->Unit(benchmark::kMillisecond);

void BM_Zaehler(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(Rennstand::Zählen(*Datenbank, 1));
        benchmark::DoNotOptimize(Rennstand::Gelesen(*Datenbank, 1));
    }
}
BENCHMARK(BM_Zaehler)->Unit(benchmark::kMillisecond);

void BM_Auswertung(benchmark::State& state)
{
    bool fertig = false;
    for (auto _ : state)
        fertig = FlugAuswerten(*Datenbank, 1, Vermessen).has_value();
    state.SetLabel(fertig ? "finished" : "stopped");
}
BENCHMARK(BM_Auswertung)->Unit(benchmark::kMillisecond);

// On the evaluation table of the race, filled here: the other steps fill it too, but in an
// order the interleaving picks, and a first run on an empty table would set the iterations.
void BM_Rangliste(benchmark::State& state)
{
    if (!FlugAuswerten(*Datenbank, 1, Vermessen)) {
        state.SkipWithError("the evaluation did not finish");
        return;
    }
    const Rennstand::Zähler zähler = Rennstand::Zählen(*Datenbank, 1);
    Echtzeitrangliste::Listen listen;
    for (auto _ : state)
        listen = Echtzeitrangliste::Bilden(*Datenbank, zähler.gesetzt, zähler.konstatiert);
    state.counters["Zeilen"] =
        static_cast<double>(Datenbank->Einzelwert("SELECT Count(*) FROM Auswertung").toLongLong());
    state.SetLabel(std::to_string(listen.flugdaten.size()) + " + " +
                   std::to_string(listen.letzten.size()) + " lines");
}
BENCHMARK(BM_Rangliste)->Unit(benchmark::kMillisecond);

// The whole rerun after one device.
void BM_Rerun(benchmark::State& state)
{
    for (auto _ : state) {
        Echtzeitlauf::BediengerätÜbernehmen(*Datenbank, fenster, Geräteführer);
        benchmark::DoNotOptimize(Echtzeitlauf::Aktualisieren(*Datenbank, 1, Vermessen));
    }
}
BENCHMARK(BM_Rerun)->Unit(benchmark::kMillisecond);

// The evaluation run without windows through the prize list, as bench_auswertung's BM_Lauf.
void BM_Lauf(benchmark::State& state)
{
    for (auto _ : state) {
        const Wertungsflug flug = WertungsflugLesen(*Datenbank, 1);
        Preislistenschreiber liste(*Datenbank, flug, Programmordner::Datei("Preislst.txt"));
        benchmark::DoNotOptimize(FlugBerechnen(*Datenbank, flug, &liste));
    }
}
BENCHMARK(BM_Lauf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication anwendung(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    Benchhilfe::GroßesRennenAnlegen(*Datenbank);
    Bereitstellen(*Datenbank);
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    AktFlugnummer = 1;
    EZLesenAktiv = true;

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nTime per step (median, ms; target for the rerun: under 300 ms):\n");
    for (const char* name :
         {"BM_Uebernahme", "BM_Zaehler", "BM_Auswertung", "BM_Rangliste", "BM_Rerun", "BM_Lauf"})
        bericht.ZeitAusgeben(name);
    bericht.VerhältnisAusgeben("rerun / evaluation through the prize list", "BM_Rerun", "BM_Lauf");
    EZLesenAktiv = false;
    benchmark::Shutdown();
    return 0;
}
