// The three calculation phases of a race evaluation on a race of 250 fanciers and 6,000
// clocked pigeons: the clock correction, the evaluation table with its speeds, and the ranking
// with prizes, ace points and points. Target: under 0.5 s for the three together. And the
// whole run without windows through the prize list (its pages and "Preislst.txt"): under 1 s.
// Then the fancier summary of the ranked race (its pages and "ZListe.txt"), and its fancier
// sheets: 250 page rows and 250 files. The three phases against their plain-statement floor
// (Benchhilfe::Mitschrift): target at most 2 times. And the evaluation from the menu of the
// real main window (shown, exposed, its progress registered) up to the opened prize-list
// preview, against the run without windows: target at most 1.5 times.

#include "Auswertungstabelle.h"
#include "Benchhilfe.h"
#include "Berechnung.h"
#include "Datenbank.h"
#include "Datendialoge.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Preisliste.h"
#include "Preisvergabe.h"
#include "Programmordner.h"
#include "Uhrenbereinigung.h"
#include "Wertungsflug.h"
#include "Zuechterliste.h"
#include "Zuechterzettel.h"
#include "frmVorschau.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

const Wertungsflug& Flug()
{
    static const Wertungsflug flug = WertungsflugLesen(*Datenbank, 1);
    return flug;
}

void BM_Uhrenbereinigung(benchmark::State& state)
{
    for (auto _ : state)
        UhrenBereinigen(*Datenbank, Flug());
}
BENCHMARK(BM_Uhrenbereinigung)->Unit(benchmark::kMillisecond);

void BM_Auswertungstabelle(benchmark::State& state)
{
    for (auto _ : state)
        AuswertungstabelleBerechnen(*Datenbank, Flug());
    state.SetLabel(
        Datenbank->Einzelwert("SELECT Count(*) FROM Auswertung").toString().toStdString() +
        " pigeons");
}
BENCHMARK(BM_Auswertungstabelle)->Unit(benchmark::kMillisecond);

void BM_Preisvergabe(benchmark::State& state)
{
    Preisvergabe v;
    for (auto _ : state)
        v = PreiseVergeben(*Datenbank, Flug());
    state.SetLabel(std::to_string(v.mitGleichstand) + " prizes");
}
BENCHMARK(BM_Preisvergabe)->Unit(benchmark::kMillisecond);

void BM_AlleDrei(benchmark::State& state)
{
    for (auto _ : state) {
        UhrenBereinigen(*Datenbank, Flug());
        AuswertungstabelleBerechnen(*Datenbank, Flug());
        PreiseVergeben(*Datenbank, Flug());
    }
}
BENCHMARK(BM_AlleDrei)->Unit(benchmark::kMillisecond);

// The statements of the three phases alone.
std::unique_ptr<Benchhilfe::Mitschrift> dreiPhasen;

void BM_AlleDrei_Anweisungen(benchmark::State& state)
{
    dreiPhasen->Messen(state);
}
BENCHMARK(BM_AlleDrei_Anweisungen)->Unit(benchmark::kMillisecond);

// The ranking pass writing the prize list.
void BM_Preisliste(benchmark::State& state)
{
    for (auto _ : state) {
        Preislistenschreiber liste(*Datenbank, Flug(), Programmordner::Datei("Preislst.txt"));
        PreiseVergeben(*Datenbank, Flug(), [&liste](int position, const Feldzugriff& zeile) {
            return liste.Zeile(position, zeile);
        });
        liste.Abschließen();
        liste.Einsetzen();
    }
}
BENCHMARK(BM_Preisliste)->Unit(benchmark::kMillisecond);

// The run without windows: the calculation and the prize list.
void BM_Lauf(benchmark::State& state)
{
    bool fertig = false;
    for (auto _ : state) {
        const Wertungsflug flug = WertungsflugLesen(*Datenbank, 1);
        Preislistenschreiber liste(*Datenbank, flug, Programmordner::Datei("Preislst.txt"));
        fertig = FlugBerechnen(*Datenbank, flug, &liste).has_value();
    }
    state.SetLabel(fertig ? "finished" : "stopped");
}
BENCHMARK(BM_Lauf)->Unit(benchmark::kMillisecond);

// Answers the question for the fancier sheets with No: the measurement ends before it.
class Ablehnung : public Dialogdienst
{
public:
    int MsgBox(const QString&, int, const QString&) override { return vbNo; }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString DateiWählen(const Dateiwahl&) override { return {}; }
};

// Closes each preview as soon as it is shown, and notes when the first one of a run was.
class Vorschauschließer : public QObject
{
public:
    QElapsedTimer uhr;
    qint64 ersteVorschauNs = -1;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (ereignis->type() == QEvent::Show &&
            objekt->objectName() == QLatin1String("frmVorschau")) {
            if (ersteVorschauNs < 0)
                ersteVorschauNs = uhr.nsecsElapsed();
            // Queued: the preview's own event loop closes it.
            QMetaObject::invokeMethod(static_cast<frmVorschau*>(objekt)->cmdSchließen,
                                      &QPushButton::click, Qt::QueuedConnection);
        }
        return false;
    }
};

FRMMAIN* fenster = nullptr;

// The evaluation from the menu on the race chosen in the race schedule, up to the moment the
// prize-list preview is shown.
void BM_Menue(benchmark::State& state)
{
    Vorschauschließer schließer;
    qApp->installEventFilter(&schließer);
    for (auto _ : state) {
        schließer.ersteVorschauNs = -1;
        schließer.uhr.start();
        fenster->mnuBerechnen->trigger();
        if (schließer.ersteVorschauNs < 0) {
            state.SkipWithError("no preview opened");
            break;
        }
        state.SetIterationTime(static_cast<double>(schließer.ersteVorschauNs) / 1e9);
    }
    qApp->removeEventFilter(&schließer);
}
BENCHMARK(BM_Menue)->UseManualTime()->Unit(benchmark::kMillisecond);

// The fancier sheets after one calculation, with both fees.
void BM_Zuechterzettel(benchmark::State& state)
{
    ProgrammIni.StringValue("Korbgeld", "Korb", "0,50");
    ProgrammIni.StringValue("Korbgeld", "Liste", "2,50");
    const bool gerechnet = FlugBerechnen(*Datenbank, Flug()).has_value();
    for (auto _ : state)
        ZüchterzettelSchreiben(*Datenbank, Flug(), Programmordner::Datei("Zettel"));
    state.SetLabel(
        gerechnet
            ? Datenbank->Einzelwert("SELECT Count(*) FROM Züchterzettel").toString().toStdString() +
                  " sheets"
            : "not calculated");
}
BENCHMARK(BM_Zuechterzettel)->Unit(benchmark::kMillisecond);

// The fancier summary after one calculation: 250 fanciers on five pages.
void BM_Zuechterliste(benchmark::State& state)
{
    const std::optional<Preisvergabe> vergabe = FlugBerechnen(*Datenbank, Flug());
    if (!vergabe) {
        state.SkipWithError("the calculation did not finish");
        return;
    }
    for (auto _ : state)
        ZüchterlisteSchreiben(*Datenbank, Flug(), *vergabe, Programmordner::Datei("ZListe.txt"));
}
BENCHMARK(BM_Zuechterliste)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication anwendung(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    Benchhilfe::GroßesRennenAnlegen(*Datenbank);
    // The loft measurement is a dialog of its own; the run without windows has none either.
    Datendialog.SchlagvermessungOrt = [](qint32) { return true; };
    DialogdienstSetzen(std::make_shared<Ablehnung>());
    FRMMAIN hauptfenster; // registers itself for the progress reports
    hauptfenster.show();
    // Exposed as on a display: without it nothing is ever painted.
    while (!hauptfenster.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    hauptfenster.ListeTag = QStringLiteral("F");
    hauptfenster.Liste_laden();
    hauptfenster.Liste->setCurrentRow(0);
    QCoreApplication::processEvents();
    fenster = &hauptfenster;
    // The ranking reads the table that the second phase fills.
    AuswertungstabelleBerechnen(*Datenbank, Flug());
    dreiPhasen = std::make_unique<Benchhilfe::Mitschrift>(Datenbank->Handle(), [] {
        UhrenBereinigen(*Datenbank, Flug());
        AuswertungstabelleBerechnen(*Datenbank, Flug());
        PreiseVergeben(*Datenbank, Flug());
    });

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nTime per phase (median, ms; target for the three together: under 500 ms, "
                "for the whole run: under 1,000 ms; the summary and the sheets after them):\n");
    for (const char* name :
         {"BM_Uhrenbereinigung", "BM_Auswertungstabelle", "BM_Preisvergabe", "BM_AlleDrei",
          "BM_Preisliste", "BM_Lauf", "BM_Zuechterliste", "BM_Zuechterzettel"})
        bericht.ZeitAusgeben(name);
    bericht.VerhältnisAusgeben("three phases / their statements", "BM_AlleDrei",
                               "BM_AlleDrei_Anweisungen");
    bericht.VerhältnisAusgeben("from the menu to the prize-list preview / without windows",
                               "BM_Menue", "BM_Lauf");
    dreiPhasen.reset(); // before the database closes
    benchmark::Shutdown();
    return 0;
}
