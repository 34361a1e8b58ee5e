// The correction lists of 300 marked fanciers with 15,000 pigeons printed to a PDF file: the
// whole command from the menu entry of the real main window (shown, exposed, its progress
// registered, the footer dialog confirmed as it appears), against the printer alone printing
// the same grids to PDF. Target: the command at most 2 times the printer alone.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Korrekturliste.h"
#include "Listenbench.h"
#include "Listenrahmen.h"
#include "Zeitdienst.h"
#include "frmPrintzeile.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

FRMMAIN* fenster = nullptr;
QtDrucker* drucker = nullptr;

void BM_Befehl(benchmark::State& state)
{
    for (auto _ : state)
        fenster->mnuKorrekturliste->trigger();
}
BENCHMARK(BM_Befehl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NurDrucker(benchmark::State& state)
{
    const Verbandsangaben verband = VerbandLesen(*Datenbank);
    QList<QList<QStringList>> listen;
    for (qint32 id = 1; id <= Listenbench::Züchter; ++id) {
        const QList<Zeilenabbild> tauben = Zweispaltenliste::Tauben(
            *Datenbank, id, Zweispaltenliste::Taubenauswahl::AlleTauben, 2026);
        listen << Zweispaltenliste::Seiten(
            Korrekturliste::Form,
            Korrekturliste::Kopf(verband, Zweispaltenliste::Züchter(*Datenbank, id), {}, {},
                                 Zeitdienst::Jetzt()),
            Zweispaltenliste::Einträge(Korrekturliste::Form, tauben), 50);
    }
    for (auto _ : state) {
        for (const QList<QStringList>& seiten : listen) {
            drucker->Drucken(QString());
            for (qsizetype i = 0; i < seiten.size(); ++i) {
                if (i > 0)
                    drucker->NeueSeite();
                for (const QString& zeile :
                     Zweispaltenliste::Seitenzeilen(Korrekturliste::Form, seiten[i]))
                    drucker->Drucken(zeile);
            }
            drucker->DokumentBeenden();
        }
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
    Listenbench::Umgebung umgebung(QStringLiteral("korrektur.pdf"));
    fenster = &umgebung.fenster;
    drucker = umgebung.drucker.get();
    fenster->mnuVZ->trigger();
    fenster->Liste->selectAll();
    // The footer dialog of each run, confirmed as soon as it shows.
    QTimer bestätigen;
    QObject::connect(&bestätigen, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<frmPrintzeile*>(QApplication::activeModalWidget()))
            dialog->cmdok->click();
    });
    bestätigen.start(1);

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nCorrection lists of %d marked fanciers and %d pigeons to PDF (median, ms; "
                "target: the command at most 2 times the printer alone):\n",
                Listenbench::Züchter, Listenbench::Züchter * Listenbench::TaubenJeZüchter);
    bericht.ZeitAusgeben("BM_Befehl");
    bericht.ZeitAusgeben("BM_NurDrucker");
    bericht.VerhältnisAusgeben("command / printer alone", "BM_Befehl", "BM_NurDrucker");
    if (const std::optional<double> befehl = bericht.Zeit("BM_Befehl"))
        std::printf("per fancier: %.2f ms\n", *befehl / Listenbench::Züchter);
    benchmark::Shutdown();
    return 0;
}
