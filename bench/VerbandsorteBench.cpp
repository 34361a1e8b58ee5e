// The federation import of 2,000 release sites against reading the same rows with libmdb
// alone; besides, our reader alone against libmdb alone. Prints both ratios of the medians of
// repetitions (5 unless --benchmark_repetitions says otherwise). The import also writes the
// rows into SQLite and commits them to disk, which the reading side does not.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Fremdtabelle.h"
#include "Programmordner.h"
#include "VerbandsorteImportieren.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

#include <glib.h>
#include <mdbtools.h>

namespace {

const QString Quelle = QStringLiteral(BREVOLUX_TESTDATEN "/verbandsorte/vorte-2000.mdb");

void kopieren(const QString& ziel)
{
    QFile::remove(ziel);
    if (!QFile::copy(Quelle, ziel) ||
        !QFile(ziel).setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        std::abort();
}

// The whole import as the program runs it, the file "Orte" already keeps from the first one.
void BM_Import(benchmark::State& state)
{
    const QString vorte = Programmordner::Datei(QStringLiteral("VORTE.MDB"));
    for (auto _ : state) {
        state.PauseTiming();
        kopieren(vorte);
        state.ResumeTiming();
        VerbandsorteImportieren(*Datenbank, vorte);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}

// Our reader alone: the rows by field name, as the import takes them.
void BM_Lesen(benchmark::State& state)
{
    for (auto _ : state) {
        const Fremdtabelle tabelle(Quelle, QStringLiteral("Verbandsorte"));
        benchmark::DoNotOptimize(tabelle.Anzahl());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}

// libmdb's own way: every column bound as text, every row fetched.
void BM_Libmdb(benchmark::State& state)
{
    const QByteArray pfad = QFile::encodeName(Quelle);
    for (auto _ : state) {
        MdbHandle* mdb = mdb_open(pfad.constData(), MDB_NOFLAGS);
        mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
        mdb_read_catalog(mdb, MDB_TABLE);
        MdbTableDef* tabelle = mdb_read_table(mdb_get_catalogentry_by_name(mdb, "Verbandsorte"));
        mdb_read_columns(tabelle);
        std::vector<std::vector<char>> puffer(tabelle->num_cols, std::vector<char>(MDB_BIND_SIZE));
        std::vector<int> längen(tabelle->num_cols);
        for (unsigned int i = 0; i < tabelle->num_cols; ++i)
            mdb_bind_column(tabelle, int(i) + 1, puffer[i].data(), &längen[i]);
        mdb_rewind_table(tabelle);
        long zeichen = 0;
        while (mdb_fetch_row(tabelle))
            for (const int länge : längen)
                zeichen += länge;
        benchmark::DoNotOptimize(zeichen);
        mdb_free_tabledef(tabelle);
        mdb_close(mdb);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lesen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libmdb)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Benchdatenbank datenbank;
    QDir().mkpath(Programmordner::Datei(QStringLiteral("Orte")));
    kopieren(Programmordner::Datei(QStringLiteral("Orte/VORTE.MDB")));

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nImport / libmdb alone (medians):\n");
    bericht.VerhältnisAusgeben("import of 2,000 sites", "BM_Import", "BM_Libmdb");
    bericht.VerhältnisAusgeben("reading them by field name", "BM_Lesen", "BM_Libmdb");
    benchmark::Shutdown();
    return 0;
}
