// The fancier list of an association of 300 fanciers and 15,000 pigeons printed to a PDF file:
// the whole command from the menu entry of the real main window (shown, exposed, its progress
// registered), against the printer alone printing the same lines to PDF. Target: the command
// at most 2 times the printer alone.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Listenbench.h"
#include "Zeitdienst.h"
#include "Zuechterlistendruck.h"

#include <QAction>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

FRMMAIN* fenster = nullptr;
QtDrucker* drucker = nullptr;

void BM_Befehl(benchmark::State& state)
{
    for (auto _ : state)
        fenster->mnuZüchterliste->trigger();
}
BENCHMARK(BM_Befehl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NurDrucker(benchmark::State& state)
{
    const QList<Listenseite> seiten =
        ZüchterlisteSeiten(ZüchterLesen(*Datenbank, Zeitdienst::Heute().year() % 100), false, 50,
                           {VerbandLesen(*Datenbank), Zeitdienst::Jetzt()});
    for (auto _ : state) {
        for (qsizetype i = 0; i < seiten.size(); ++i) {
            if (i > 0)
                drucker->NeueSeite();
            for (const QString& zeile : seiten[i].kopf + seiten[i].datensätze)
                drucker->Drucken(zeile);
        }
        drucker->DokumentBeenden();
    }
}
BENCHMARK(BM_NurDrucker)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication anwendung(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    Listenbench::VerbandAnlegen(*Datenbank);
    Listenbench::Umgebung umgebung(QStringLiteral("liste.pdf"));
    fenster = &umgebung.fenster;
    drucker = umgebung.drucker.get();

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nFancier list of %d fanciers and %d pigeons to PDF (median, ms; target: the "
                "command at most 2 times the printer alone):\n",
                Listenbench::Züchter, Listenbench::Züchter * Listenbench::TaubenJeZüchter);
    bericht.ZeitAusgeben("BM_Befehl");
    bericht.ZeitAusgeben("BM_NurDrucker");
    bericht.VerhältnisAusgeben("command / printer alone", "BM_Befehl", "BM_NurDrucker");
    benchmark::Shutdown();
    return 0;
}
