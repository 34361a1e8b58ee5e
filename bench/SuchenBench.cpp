// The pick dialog on 15,000 pigeons of one fancier, offscreen: opened and shown, then
// positioned or queried by the typed text. Prints the time of each; the dialog should open
// without a visible pause (well under 100 ms). "Alle" against its query alone
// (Benchhilfe::Mitschrift): target at most 3 times.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Globale.h"
#include "Suchabfragen.h"
#include "frmSuchen.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int tauben = 15000;

void TaubenAnlegen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Verein')");
    db.Ausführen("INSERT INTO Züchter (ID, VNr, ZNr, Name) VALUES (1, 1, 1, 'Züchter')");
    for (int t = 1; t <= tauben; ++t)
        db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, ERing) "
                     "VALUES (1, 'D', ?, 6013, ?, '1A2B3C4D5E')",
                     {20 + t % 7, 100000 + t});
    transaktion.Bestätigen();
}

// The caller's lines of the modes that position: every pigeon of the fancier.
QList<Suchzeile> alleZeilen;

// Per iteration: a new dialog in mode `tag` (with the caller's lines in mode "Z"), shown, then
// the user's `eingabe`; then, timing paused, the result checked and the dialog closed.
template <typename Eingabe, typename Richtig>
void Messen(benchmark::State& state, const char* tag, Eingabe eingabe, Richtig richtig,
            const char* fehler)
{
    AktZüchterID = 1; // cancelling mode "Z" leaves -1
    for (auto _ : state) {
        frmSuchen dialog;
        dialog.Tag = QString::fromLatin1(tag);
        if (dialog.Tag == QLatin1String("Z"))
            dialog.ZeilenHinzufügen(alleZeilen);
        dialog.show();
        QCoreApplication::processEvents();
        eingabe(dialog);
        state.PauseTiming();
        const bool stimmt = richtig(dialog);
        dialog.reject();
        QCoreApplication::processEvents();
        if (!stimmt || dialog.isVisible()) {
            state.SkipWithError(fehler);
            break;
        }
        state.ResumeTiming();
    }
}

// Mode "T": "alle" lists every pigeon of the fancier.
void BM_AlleTauben(benchmark::State& state)
{
    Messen(
        state, "T", [](frmSuchen& dialog) { dialog.cmdAlle->click(); },
        [](const frmSuchen& dialog) { return dialog.Liste->count() == tauben; },
        "not every pigeon listed");
}
BENCHMARK(BM_AlleTauben)->Unit(benchmark::kMillisecond);

// The statements that "alle" runs, alone.
std::unique_ptr<Benchhilfe::Mitschrift> alleAbfrage;

void BM_AlleTauben_Abfrage(benchmark::State& state)
{
    alleAbfrage->Messen(state);
}
BENCHMARK(BM_AlleTauben_Abfrage)->Unit(benchmark::kMillisecond);

// Mode "T": a typed running number queries the fancier's pigeons.
void BM_LaufendeNummer(benchmark::State& state)
{
    Messen(
        state, "T", [](frmSuchen& dialog) { dialog.SuchText->setText(QStringLiteral("114999")); },
        [](const frmSuchen& dialog) { return dialog.Liste->count() == 1; },
        "the pigeon was not found");
}
BENCHMARK(BM_LaufendeNummer)->Unit(benchmark::kMillisecond);

// Mode "ST": the last four digits (104999 and 114999), which no index serves.
void BM_Endziffern(benchmark::State& state)
{
    Messen(
        state, "ST", [](frmSuchen& dialog) { dialog.SuchText->setText(QStringLiteral("4999")); },
        [](const frmSuchen& dialog) { return dialog.Liste->count() == 2; },
        "the pigeons were not found");
}
BENCHMARK(BM_Endziffern)->Unit(benchmark::kMillisecond);

// A caller's 15,000 lines, the typed text matching only the last one.
void BM_Positionieren(benchmark::State& state)
{
    Messen(
        state, "Z", [](frmSuchen& dialog) { dialog.SuchText->setText(QStringLiteral("115000")); },
        [](const frmSuchen& dialog) { return dialog.Liste->currentRow() == tauben - 1; },
        "not positioned on the last line");
}
BENCHMARK(BM_Positionieren)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication app(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    TaubenAnlegen(*Datenbank);
    alleZeilen = Suchabfragen::Tauben(*Datenbank, 1, QString());
    AktZüchterID = 1;
    alleAbfrage = std::make_unique<Benchhilfe::Mitschrift>(Datenbank->Handle(), [] {
        frmSuchen dialog;
        dialog.Tag = QStringLiteral("T");
        dialog.show();
        QCoreApplication::processEvents();
        dialog.cmdAlle->click();
        dialog.reject();
    });

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\n");
    bericht.VerhältnisAusgeben("\"Alle\" / its query alone", "BM_AlleTauben",
                               "BM_AlleTauben_Abfrage");
    alleAbfrage.reset(); // before the database closes
    benchmark::Shutdown();
    return 0;
}
