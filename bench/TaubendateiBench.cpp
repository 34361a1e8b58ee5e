// The pigeon file T of 15,000 pigeons of 300 fanciers: its import into a database without
// pigeons against the plain insert floor of the same rows (one prepared statement, one
// transaction, its commit included), and its export against reading the same rows with one
// plain prepared statement and writing the same bytes. Prints both ratios of the medians of
// repetitions (5 unless --benchmark_repetitions says otherwise).

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Programmordner.h"
#include "Taubendatei.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Züchterzahl = 300;
constexpr int TaubenJeZüchter = 50;
constexpr int Taubenzahl = Züchterzahl * TaubenJeZüchter;

QString Dateipfad()
{
    return Programmordner::Datei(QStringLiteral("T01203.D00"));
}

// Chooses the file for every run, answers every box with OK.
class Dateidienst : public Benchhilfe::Zustimmung
{
public:
    QString DateiWählen(const Dateiwahl&) override { return Dateipfad(); }
};

void Anlegen()
{
    Datenbank->Ausführen("INSERT INTO RV (KVNr, RVNr, Name) VALUES (12, 3, 'RV')");
    Transaktion t(*Datenbank);
    for (int v = 1; v <= 3; ++v)
        Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (?, 'Verein')", {v});
    for (int z = 0; z < Züchterzahl; ++z)
        Datenbank->Ausführen("INSERT INTO Züchter (VNr, ZNr, Name) VALUES (?, ?, 'Züchter')",
                             {z % 3 + 1, z + 1});
    t.Bestätigen();
}

// The pigeons as the export reads them back: ZüchterID, Land, Jahrgang, Verband, LfdNr.
void TaubenEinfügen()
{
    sqlite3* db = Datenbank->Handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* einfügen = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                       "Geschlecht, ERing) VALUES (?, 'D', ?, 6013, ?, 'w', ?)",
                       -1, &einfügen, nullptr);
    for (int i = 0; i < Taubenzahl; ++i) {
        const QByteArray ring = QByteArray::number(1000000000 + i);
        // Running numbers of four digits: the file's field holds no more.
        sqlite3_bind_int(einfügen, 1, i / TaubenJeZüchter + 1);
        sqlite3_bind_int(einfügen, 2, 20 + i / 9000);
        sqlite3_bind_int(einfügen, 3, i % 9000 + 1);
        sqlite3_bind_text(einfügen, 4, ring.constData(), int(ring.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(einfügen) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(einfügen);
    }
    sqlite3_finalize(einfügen);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void Leeren()
{
    Datenbank->Ausführen("DELETE FROM Tauben");
}

void BM_Import(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Leeren();
        state.ResumeTiming();
        if (!ImportT(*Datenbank))
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * Taubenzahl);
}

void BM_Einfuegen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Leeren();
        state.ResumeTiming();
        TaubenEinfügen();
    }
    state.SetItemsProcessed(state.iterations() * Taubenzahl);
}

void BM_Export(benchmark::State& state)
{
    for (auto _ : state)
        ExportT(*Datenbank, false, Dateipfad());
    state.SetItemsProcessed(state.iterations() * Taubenzahl);
}

// The same rows read with one statement, the same bytes formed with snprintf and written.
void BM_Lesen(benchmark::State& state)
{
    sqlite3* db = Datenbank->Handle();
    const QByteArray pfad = QFile::encodeName(Dateipfad() + QStringLiteral(".roh"));
    for (auto _ : state) {
        sqlite3_stmt* lesen = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT Land,Jahrgang,Verband,LfdNr,Geschlecht,ERing,VNr,ZNr FROM "
                           "Tauben INNER JOIN Züchter ON (Tauben.ZüchterID=Züchter.ID AND "
                           "Züchter.VNr<>100) ORDER BY VNr,ZNr,Land,LfdNr",
                           -1, &lesen, nullptr);
        std::FILE* datei = std::fopen(pfad.constData(), "wb");
        char zeile[64];
        while (sqlite3_step(lesen) == SQLITE_ROW) {
            const int n =
                std::snprintf(zeile, sizeof zeile, "0%02d%03d  %02d%04d%04d%1s%10s\r\n",
                              sqlite3_column_int(lesen, 6), sqlite3_column_int(lesen, 7),
                              sqlite3_column_int(lesen, 1), sqlite3_column_int(lesen, 2),
                              sqlite3_column_int(lesen, 3),
                              reinterpret_cast<const char*>(sqlite3_column_text(lesen, 4)),
                              reinterpret_cast<const char*>(sqlite3_column_text(lesen, 5)));
            std::fwrite(zeile, 1, size_t(n), datei);
        }
        std::fflush(datei);
        fsync(fileno(datei));
        std::fclose(datei);
        sqlite3_finalize(lesen);
    }
    state.SetItemsProcessed(state.iterations() * Taubenzahl);
}

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Einfuegen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lesen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Benchdatenbank datenbank;
    DialogdienstSetzen(std::make_shared<Dateidienst>());
    Anlegen();
    TaubenEinfügen();
    ExportT(*Datenbank, false, Dateipfad());

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nPigeon file / plain SQLite (medians):\n");
    bericht.VerhältnisAusgeben("import of 15,000 pigeons", "BM_Import", "BM_Einfuegen");
    bericht.VerhältnisAusgeben("export of 15,000 pigeons", "BM_Export", "BM_Lesen");
    benchmark::Shutdown();
    DialogdienstSetzen(nullptr);
    return 0;
}
