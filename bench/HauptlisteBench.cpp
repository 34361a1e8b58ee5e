// Each view of the main list filled in the real main window as the clerk sees it (shown and
// exposed offscreen, registered for the progress reports), for an association of 300 fanciers
// and 15,000 pigeons: one fancier with 400 pigeons, a race with 250 fanciers and 6,000
// pigeons, 300 release sites, 30 races. Beside each view its SQL alone (Benchhilfe::Mitschrift).
// Target: each view at most 10 ms, or at most 3 times its SQL where that is more.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Globale.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// 15 clubs of 20 give the 300 fanciers, and 250 of them with 24 pigeons each give the 6,000 of the
// race. No fancier may own fewer than taubenImFlugJeZüchter, or the race gets fewer pigeons than
// TGesetzt says.
constexpr int vereine = 15;
constexpr int züchterJeVerein = 20;
constexpr int taubenGesamt = 15000;
constexpr int taubenDesGroßen = 400;
constexpr int züchterImFlug = 250;
constexpr int taubenImFlugJeZüchter = 24;

qint32 großerZüchter = 0;

void VereinigungAnlegen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (100, 'Fremde')");
    QList<qint64> züchter;
    for (int v = 1; v <= vereine; ++v) {
        db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (?, ?)",
                     {v, QStringLiteral("Verein %1").arg(v)});
        for (int z = 1; z <= züchterJeVerein; ++z) {
            db.Ausführen("INSERT INTO Züchter (VNr, ZNr, Name, Länge, Breite, Aktiv) "
                         "VALUES (?, ?, ?, 7123456, 51012345, 1)",
                         {v, z, QStringLiteral("Züchter %1-%2").arg(v).arg(z)});
            // Read straight after the insert, before another row replaces it. The list keeps the
            // order of insertion, so index 0 is club 1, number 1.
            züchter << db.LetzteEingefügteID();
        }
    }
    großerZüchter = static_cast<qint32>(züchter.first());
    // Rounds down: 14,600 pigeons over 299 fanciers give 48 each, so the table holds 400 + 299 *
    // 48 = 14,752.
    const int übrige = (taubenGesamt - taubenDesGroßen) / (züchter.size() - 1);
    // Runs on across the fanciers, so no ring number occurs twice: the first has 1 to 400, the
    // second 401 to 448.
    int lfd = 0;
    for (int i = 0; i < züchter.size(); ++i) {
        const int anzahl = i == 0 ? taubenDesGroßen : übrige;
        for (int t = 0; t < anzahl; ++t)
            db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                         "Geschlecht, ERing, RingInfo) VALUES (?, 'D', 24, 6013, ?, 'w', "
                         "'1A2B3C4D5E', '0491234567890')",
                         {züchter[i], ++lfd});
    }
    for (int o = 1; o <= 300; ++o)
        db.Ausführen("INSERT INTO Orte (Name, Platz, Länge, Breite, VID, RVEntfernung) "
                     "VALUES (?, 'Platz', ?, 49151230, ?, 312)",
                     {QStringLiteral("Ort %1").arg(o), 4000000 + o, o});
    for (int f = 1; f <= 30; ++f)
        db.Ausführen("INSERT INTO Flüge (Nummer, OrtID, Auflaß, Art, Medaille) "
                     "VALUES (?, ?, '2026-05-03 07:30:00', 0, 1)",
                     {f, f});
    // The first 250 of the list, the one with 400 pigeons among them, all in race 1; the other 29
    // races stay without entries.
    for (int i = 0; i < züchterImFlug; ++i) {
        db.Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID, TGesetzt) "
                     "VALUES (1, ?, ?)",
                     {züchter[i], taubenImFlugJeZüchter});
        // Takes the pigeons from the table itself, at most 24 a fancier; ID % 3 spreads AktionSK
        // over 0, 1 and 2.
        db.Ausführen("INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, Ankunft, "
                     "Uhrnummer, Benennungen, AktionSK) SELECT 1, ZüchterID, ID, "
                     "'2026-05-03 11:45:07', 1, 133, ID % 3 FROM Tauben WHERE ZüchterID=? "
                     "LIMIT ?",
                     {züchter[i], taubenImFlugJeZüchter});
    }
    for (int m = 1; m <= 10; ++m)
        db.Ausführen("INSERT INTO Flugleiter (Nummer, FLName) VALUES (?, ?)",
                     {QString::number(m), QStringLiteral("Leiter %1").arg(m)});
    transaktion.Bestätigen();
}

FRMMAIN* fenster = nullptr;

// The position is the argument of both benchmarks. "FZ" stands at 4 and 5, and 5 is tested by
// number wherever the sums matter, so a new entry belongs at the end, with anzahlAnsichten raised.
const char* const ansichten[] = {"VZ", "T", "O", "F", "FZ", "FZ", "FT", "FF"};
constexpr int anzahlAnsichten = 8;

// Shared by the recording and the timing, so that both load the same view. The selection is set
// for every case, since the one made for case 5 would otherwise stay for 6 and 7.
void AnsichtWählen(int fall)
{
    fenster->ListeTag = QString::fromLatin1(ansichten[fall]);
    // the second "FZ" with the nomination sums
    fenster->cmbOptional->setCurrentIndex(fall == 5 ? 0 : -1);
    AktZüchterID = großerZüchter;
    AktFlugnummer = 1;
}

void BM_Ansicht(benchmark::State& state)
{
    const int fall = static_cast<int>(state.range(0));
    AnsichtWählen(fall);
    for (auto _ : state)
        fenster->Liste_laden();
    state.SetLabel(QStringLiteral("%1%2, %3 rows")
                       .arg(QString::fromLatin1(ansichten[fall]),
                            fall == 5 ? QStringLiteral(" with sums") : QString())
                       .arg(fenster->Liste->count())
                       .toStdString());
}
BENCHMARK(BM_Ansicht)->DenseRange(0, anzahlAnsichten - 1)->Unit(benchmark::kMillisecond);

// The statements of each view as SQLite ran them.
std::unique_ptr<Benchhilfe::Mitschrift> anweisungen[anzahlAnsichten];

// Loads each view once while its statements are recorded. It needs fenster set and has to come
// before the benchmarks, as BM_SQL dereferences these entries.
void AnweisungenMitschreiben()
{
    for (int fall = 0; fall < anzahlAnsichten; ++fall) {
        AnsichtWählen(fall);
        anweisungen[fall] = std::make_unique<Benchhilfe::Mitschrift>(
            Datenbank->Handle(), [] { fenster->Liste_laden(); });
    }
}

// The view's statements alone, every value of their rows read.
void BM_SQL(benchmark::State& state)
{
    anweisungen[state.range(0)]->Messen(state);
}
BENCHMARK(BM_SQL)->DenseRange(0, anzahlAnsichten - 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication app(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    VereinigungAnlegen(*Datenbank);
    FRMMAIN hauptfenster; // registers itself for the progress reports
    hauptfenster.show();
    // Exposed as on a display: without it nothing is ever painted.
    while (!hauptfenster.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    fenster = &hauptfenster;
    AnweisungenMitschreiben();

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    // 3.3 ms is where three times the SQL reaches 10 ms: with 1 ms of SQL a view may take 10 ms,
    // with 5 ms it may take 15.
    std::printf("\nEach view against its SQL alone (medians; target: at most 10 ms, or at most "
                "3x where its SQL takes more than 3.3 ms):\n");
    for (int fall = 0; fall < anzahlAnsichten; ++fall) {
        const std::string ansicht = "BM_Ansicht/" + std::to_string(fall);
        const std::string sql = "BM_SQL/" + std::to_string(fall);
        // Looked up under the name the library gives a benchmark with an argument, such as
        // BM_Ansicht/5. A view is left out when either time is missing, as after a filter on the
        // command line.
        const auto zeit = bericht.Zeit(ansicht.c_str());
        const auto nurSql = bericht.Zeit(sql.c_str());
        if (zeit && nurSql)
            std::printf("%-4s%-11s %6.2f ms  SQL %6.2f ms  %5.2fx\n", ansichten[fall],
                        fall == 5 ? " with sums" : "", *zeit, *nurSql, *zeit / *nurSql);
    }
    // The array is static and would be destroyed only after main has returned, when the local
    // database object is gone.
    for (auto& mitschrift : anweisungen)
        mitschrift.reset(); // before the database closes
    benchmark::Shutdown();
    return 0;
}
