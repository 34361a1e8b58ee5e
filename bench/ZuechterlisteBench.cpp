// The fancier list of an association of 300 fanciers and 15,000 pigeons printed to a PDF file:
// the whole command from the menu entry of the real main window (shown, exposed, its progress
// registered), against the printer alone printing the same lines to PDF. Target: the command
// at most 2 times the printer alone.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Drucker.h"
#include "FRMMAIN.h"
#include "QtDrucker.h"
#include "Zeitdienst.h"
#include "Zuechterlistendruck.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int züchter = 300;
constexpr int taubenJeZüchter = 50;

FRMMAIN* fenster = nullptr;
std::shared_ptr<QtDrucker> drucker;

void Anlegen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    db.Ausführen(QStringLiteral("INSERT INTO RV (KVNr, RVNr, Name) VALUES (7, 5, 'RV Muster')"));
    for (int verein = 1; verein <= 10; ++verein)
        db.Ausführen(QStringLiteral("INSERT INTO Vereine (VNr, Name) VALUES (?, ?)"),
                     {verein, QStringLiteral("Verein %1").arg(verein)});
    qint32 lfdNr = 0;
    for (int id = 1; id <= züchter; ++id) {
        db.Ausführen(QStringLiteral("INSERT INTO Züchter (ID, VNr, ZNr, Name, Seriennummer, "
                                    "Länge, Breite) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {id, (id - 1) % 10 + 1, id, QStringLiteral("Züchter %1").arg(id),
                      QString::number(1000000 + id), 7123456 + id, 51012345 + id});
        for (int i = 0; i < taubenJeZüchter; ++i) {
            ++lfdNr;
            db.Ausführen(QStringLiteral("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, "
                                        "LfdNr, ERing) VALUES (?, 'D', ?, 6013, ?, ?)"),
                         {id, 20 + i % 7, lfdNr,
                          i % 3 == 0 ? QStringLiteral("FFFFFFFFFF")
                                     : QStringLiteral("%1").arg(lfdNr, 10, 16, QLatin1Char('0'))});
        }
    }
    transaktion.Bestätigen();
}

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
    Anlegen(*Datenbank);
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    drucker = std::make_shared<QtDrucker>(QDir::temp().filePath(QStringLiteral("liste.pdf")));
    drucker->SchriftSetzen(Festbreitschrift, 10, false);
    DruckerSetzen(drucker);
    FRMMAIN hauptfenster; // registers itself for the progress reports
    hauptfenster.show();
    // Exposed as on a display: without it nothing is ever painted.
    while (!hauptfenster.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    fenster = &hauptfenster;

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nFancier list of %d fanciers and %d pigeons to PDF (median, ms; target: the "
                "command at most 2 times the printer alone):\n",
                züchter, züchter * taubenJeZüchter);
    bericht.ZeitAusgeben("BM_Befehl");
    bericht.ZeitAusgeben("BM_NurDrucker");
    bericht.VerhältnisAusgeben("command / printer alone", "BM_Befehl", "BM_NurDrucker");
    DruckerSetzen(nullptr);
    drucker.reset();
    benchmark::Shutdown();
    return 0;
}
