// Backup of a 50 MB "Stamm.mdb" into volumes in a folder and its restore from them, against a
// plain copy of the same file. The backup includes its preparation (emptying the result tables,
// copying and compacting the database); the restore joins, checks and swaps the file in. The
// preparation alone stands beside its floor too: the same file compacted by plain sqlite3 calls
// (VACUUM INTO), the result copied over the file and synced, with no journal and no lock. Prints
// the ratios of the medians of repetitions (5 unless --benchmark_repetitions says otherwise),
// interleaved.

#include "Benchhilfe.h"
#include "Dateioperationen.h"
#include "Datenbankverbindung.h"
#include "Datensicherung.h"
#include "Installation.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Wechsellaufwerk.h"
#include "Zeitdienst.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 Ziellänge = 50'000'000;

QString ursprung; // the database as it was built, put back before each run
QString datei(const QString& name)
{
    return Programmordner::Datei(name);
}

struct Stille : Datensicherung::Sicherungsanzeige
{
    void Fortschritt(int) override {}
    void Status(const QString&) override {}
    void Volumenzahl(int) override {}
};

// A season of an association (Benchhilfe::SaisonAnlegen) until the file holds 50 MB, and the
// results of the last race.
void datenbankBauen(const QString& pfad)
{
    Installation::DatenbankAnlegen(pfad);
    Datenbankverbindung db(pfad);
    Transaktion transaktion(db);
    Benchhilfe::SaisonAnlegen(db, Ziellänge);
    for (int z = 1; z <= 400; ++z)
        db.Ausführen("INSERT INTO Auswertung (ZüchterID, Rang, Name) VALUES (?, ?, ?)",
                     {z, z, QStringLiteral("Züchter %1").arg(z)});
    transaktion.Bestätigen();
}

// Puts the database back as built and removes the volumes of earlier runs.
void zurücksetzen()
{
    DateiKopieren(ursprung, datei("Stamm.mdb"));
    QDir(datei("Sicher")).removeRecursively();
    for (const char* name : {"Copy2.mdb", "AltStamm.mdb", "NeuStamm.mdb"})
        QFile::remove(datei(QString::fromLatin1(name)));
}

void BM_Dateikopie(benchmark::State& state)
{
    zurücksetzen();
    for (auto _ : state) {
        DateiKopieren(datei("Stamm.mdb"), datei("Kopie.mdb"));
        state.PauseTiming();
        QFile::remove(datei("Kopie.mdb"));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(ursprung).size());
}

void BM_Sichern_und_Zurueckholen(benchmark::State& state)
{
    Stille anzeige;
    for (auto _ : state) {
        state.PauseTiming();
        zurücksetzen();
        state.ResumeTiming();
        Datensicherung::Sicherungswahl wahl{false, true, datei("Sicher")};
        Datensicherung::DatenSichern(wahl, WechsellaufwerkHolen(), anzeige);
        if (!Datensicherung::DatenZurueckholen({true, datei("Sicher")}, WechsellaufwerkHolen(),
                                               anzeige))
            state.SkipWithError("the restore replaced nothing");
    }
}

void BM_Vorbereitung(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        zurücksetzen();
        state.ResumeTiming();
        Datensicherung::DatenbankKomprimieren();
    }
}

// The floor of the preparation: what it cannot do without (a compacted copy, written over the
// file and synced), by plain calls. Aborts on any failure.
void kompaktBoden()
{
    const QByteArray stamm = QFile::encodeName(datei("Stamm.mdb"));
    const QByteArray kopie = QFile::encodeName(datei("Copy2.mdb"));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(stamm.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_stmt* vacuum = nullptr;
    if (sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &vacuum, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_bind_text(vacuum, 1, kopie.constData(), -1, SQLITE_STATIC);
    if (sqlite3_step(vacuum) != SQLITE_DONE)
        std::abort();
    sqlite3_finalize(vacuum);
    sqlite3_close(db);
    const int von = ::open(kopie.constData(), O_RDONLY | O_CLOEXEC);
    const int nach = ::open(stamm.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (von < 0 || nach < 0)
        std::abort();
    std::vector<char> puffer(1 << 20);
    for (;;) {
        const ssize_t gelesen = ::read(von, puffer.data(), puffer.size());
        if (gelesen < 0)
            std::abort();
        if (gelesen == 0)
            break;
        if (::write(nach, puffer.data(), static_cast<size_t>(gelesen)) != gelesen)
            std::abort();
    }
    if (::fsync(nach) != 0)
        std::abort();
    ::close(von);
    ::close(nach);
}

void BM_Vorbereitung_Boden(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        zurücksetzen();
        state.ResumeTiming();
        kompaktBoden();
    }
}

BENCHMARK(BM_Dateikopie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sichern_und_Zurueckholen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vorbereitung)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vorbereitung_Boden)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    QCoreApplication anwendung(argc, argv); // the one-second wait of the backup runs events
    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    QTemporaryDir ordner;
    Programmordner::Setzen(ordner.path());
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    // The pause before the success message is no work of the backup.
    Zeitdienst::WartefaktorSetzen(0.001);
    ursprung = ordner.filePath("Ursprung.mdb");
    datenbankBauen(ursprung);
    std::printf("Database: %lld bytes in %s\n", static_cast<long long>(QFileInfo(ursprung).size()),
                qPrintable(ordner.path()));

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf(
        "\nAgainst a plain copy of the file (medians; target for the first: at most 3x):\n");
    bericht.VerhältnisAusgeben("backup and restore", "BM_Sichern_und_Zurueckholen",
                               "BM_Dateikopie");
    bericht.VerhältnisAusgeben("of it the preparation", "BM_Vorbereitung", "BM_Dateikopie");
    std::printf("\nThe preparation (DatenbankKomprimieren) against its floor (VACUUM INTO, a copy "
                "and a sync by plain calls; target: at most 1.6x):\n");
    bericht.ZeitAusgeben("BM_Vorbereitung");
    bericht.ZeitAusgeben("BM_Vorbereitung_Boden");
    bericht.VerhältnisAusgeben("preparation / floor", "BM_Vorbereitung", "BM_Vorbereitung_Boden");
    benchmark::Shutdown();
    return 0;
}
