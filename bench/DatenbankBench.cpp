// The database layer against plain sqlite3 calls: reading 100,000 rows of Taubenflugdaten by
// field name (whole numbers as the program reads them, the date as a QVariant), and inserting
// 100,000 rows in one transaction. Prints layer/plain ratios of the medians of repetitions (5
// unless --benchmark_repetitions says otherwise).

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Feldwerte.h"
#include "Installation.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int flüge = 10;
constexpr int züchter = 100;
constexpr int taubenJeZüchter = 100;
constexpr int zeilen = flüge * züchter * taubenJeZüchter;
// Races 1 to 10 hold the rows read; races 11 to 20 take the rows inserted.
constexpr int ersterNeuerFlug = flüge + 1;

const char* const lesen = "SELECT * FROM Taubenflugdaten";
const char* const einfügen = "INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, "
                             "Benennungen) VALUES (?, ?, ?, ?)";
// The layer's side as the program writes it: the statement a QString made once.
const QString einfügenText = QString::fromUtf8(einfügen);

void ausführen(const char* sql)
{
    char* meldung = nullptr;
    if (sqlite3_exec(Datenbank->Handle(), sql, nullptr, nullptr, &meldung) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", meldung);
        std::abort();
    }
}

// The fancier and pigeon of row i of a race.
qint64 züchterVon(int i)
{
    return i / taubenJeZüchter + 1;
}

void datenbankFüllen(const QString& datei)
{
    Installation::DatenbankAnlegen(datei);
    Datenbank = std::make_unique<Datenbankverbindung>(datei);
    Transaktion transaktion(*Datenbank);
    Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
    for (int z = 1; z <= züchter; ++z) {
        Datenbank->Ausführen("INSERT INTO Züchter (VNr, ZNr) VALUES (1, ?)", {z});
        for (int t = 1; t <= taubenJeZüchter; ++t)
            Datenbank->Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr) "
                                 "VALUES (?, 'D', 24, 6013, ?)",
                                 {z, z * 1000 + t});
        for (int f = 1; f <= 2 * flüge; ++f)
            Datenbank->Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID) "
                                 "VALUES (?, ?)",
                                 {f, z});
    }
    const QDateTime ankunft(QDate(2024, 5, 18), QTime(12, 0));
    for (int f = 1; f <= flüge; ++f)
        for (int i = 0; i < züchter * taubenJeZüchter; ++i)
            Datenbank->Ausführen("INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, "
                                 "Ankunft, Uhrnummer, Benennungen) VALUES (?, ?, ?, ?, 1, ?)",
                                 {f, züchterVon(i), i + 1,
                                  i % 2 ? QVariant(ankunft.addSecs(i)) : QVariant(), i % 256});
    transaktion.Bestätigen();
}

// What each reader adds up, so that both do the same work.
struct Summe
{
    qint64 zahlen = 0;
    qint64 sekunden = 0;
};

void BM_Lesen_Schicht(benchmark::State& state)
{
    for (auto _ : state) {
        Summe summe;
        auto zeilen = Datenbank->Abfrage(lesen);
        for (; !zeilen.Ende(); zeilen.ZumNächsten()) {
            summe.zahlen += zeilen.Zahl("Flugnummer") + zeilen.Zahl("TaubenID") +
                            zeilen.Zahl("ZüchterID") + zeilen.Zahl("Uhrnummer") +
                            zeilen.Zahl("Benennungen");
            if (!state.range(0))
                continue;
            const QVariant ankunft = zeilen.Wert("Ankunft");
            if (!ankunft.isNull())
                summe.sekunden += ankunft.toDateTime().time().msecsSinceStartOfDay();
        }
        benchmark::DoNotOptimize(summe);
    }
    state.SetItemsProcessed(state.iterations() * zeilen);
}

void BM_Lesen_Roh(benchmark::State& state)
{
    sqlite3_stmt* anweisung = nullptr;
    sqlite3_prepare_v2(Datenbank->Handle(), lesen, -1, &anweisung, nullptr);
    // Column positions as the table declares them.
    enum {
        flugnummer = 0,
        züchterID = 1,
        taubenID = 2,
        ankunftSpalte = 3,
        uhrnummer = 4,
        benennungen = 5
    };
    for (auto _ : state) {
        Summe summe;
        while (sqlite3_step(anweisung) == SQLITE_ROW) {
            summe.zahlen += sqlite3_column_int64(anweisung, flugnummer) +
                            sqlite3_column_int64(anweisung, taubenID) +
                            sqlite3_column_int64(anweisung, züchterID) +
                            sqlite3_column_int64(anweisung, uhrnummer) +
                            sqlite3_column_int64(anweisung, benennungen);
            if (state.range(0) && sqlite3_column_type(anweisung, ankunftSpalte) != SQLITE_NULL) {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(anweisung, ankunftSpalte));
                const QString ankunft =
                    QString::fromUtf8(text, sqlite3_column_bytes(anweisung, ankunftSpalte));
                summe.sekunden += Feldwerte::DatumAusText(ankunft).time().msecsSinceStartOfDay();
            }
        }
        sqlite3_reset(anweisung);
        benchmark::DoNotOptimize(summe);
    }
    sqlite3_finalize(anweisung);
    state.SetItemsProcessed(state.iterations() * zeilen);
}

// Each run inserts into races 11 to 20 and is rolled back outside the timing.
template <typename Einfügen> void einfügenMessen(benchmark::State& state, Einfügen einfügenZeile)
{
    for (auto _ : state) {
        ausführen("BEGIN");
        for (int f = ersterNeuerFlug; f < ersterNeuerFlug + flüge; ++f)
            for (int i = 0; i < züchter * taubenJeZüchter; ++i)
                einfügenZeile(f, züchterVon(i), i + 1, i % 256);
        state.PauseTiming();
        ausführen("ROLLBACK");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * zeilen);
}

void BM_Einfuegen_Schicht(benchmark::State& state)
{
    einfügenMessen(state, [](int flug, qint64 züchterID, qint64 taube, int benennungen) {
        Datenbank->Ausführen(einfügenText, {flug, züchterID, taube, benennungen});
    });
}

void BM_Einfuegen_Datensatzgruppe(benchmark::State& state)
{
    auto tabelle = Datenbank->Tabelle("Taubenflugdaten");
    einfügenMessen(state, [&](int flug, qint64 züchterID, qint64 taube, int benennungen) {
        tabelle.Hinzufügen();
        tabelle.Setzen("Flugnummer", flug);
        tabelle.Setzen("ZüchterID", züchterID);
        tabelle.Setzen("TaubenID", taube);
        tabelle.Setzen("Benennungen", benennungen);
        tabelle.Speichern();
    });
}

void BM_Einfuegen_Roh(benchmark::State& state)
{
    sqlite3_stmt* anweisung = nullptr;
    sqlite3_prepare_v2(Datenbank->Handle(), einfügen, -1, &anweisung, nullptr);
    einfügenMessen(state, [&](int flug, qint64 züchterID, qint64 taube, int benennungen) {
        sqlite3_bind_int(anweisung, 1, flug);
        sqlite3_bind_int64(anweisung, 2, züchterID);
        sqlite3_bind_int64(anweisung, 3, taube);
        sqlite3_bind_int(anweisung, 4, benennungen);
        if (sqlite3_step(anweisung) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(anweisung);
    });
    sqlite3_finalize(anweisung);
}

// Argument 1: also the arrival as QDateTime; 0: the five whole numbers only.
BENCHMARK(BM_Lesen_Schicht)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lesen_Roh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Einfuegen_Schicht)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Einfuegen_Datensatzgruppe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Einfuegen_Roh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    // Single runs of these vary by a third from one to the next: the ratios take medians.
    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    QTemporaryDir ordner;
    datenbankFüllen(ordner.filePath("Stamm.mdb"));

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nLayer / plain sqlite3 (medians):\n");
    bericht.VerhältnisAusgeben("read by field name", "BM_Lesen_Schicht/1", "BM_Lesen_Roh/1");
    bericht.VerhältnisAusgeben("read numbers only", "BM_Lesen_Schicht/0", "BM_Lesen_Roh/0");
    bericht.VerhältnisAusgeben("insert by statement", "BM_Einfuegen_Schicht", "BM_Einfuegen_Roh");
    bericht.VerhältnisAusgeben("insert by recordset", "BM_Einfuegen_Datensatzgruppe",
                               "BM_Einfuegen_Roh");
    Datenbank.reset();
    benchmark::Shutdown();
    return 0;
}
