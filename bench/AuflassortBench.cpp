// The import of a release-site file A of 2,000 sites into an empty table against the plain
// insert floor of the same rows: one prepared statement, one transaction, its commit
// included. Prints the ratio of the medians of repetitions (5 unless --benchmark_repetitions
// says otherwise). The import is the command's reading of the chosen file, its check included;
// the remeasuring that follows it has its own benchmark.

#include "Auflassortdatei.h"
#include "Benchhilfe.h"
#include "Codepage.h"
#include "Datenbank.h"
#include "Programmordner.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Anzahl = 2000;

struct Ort
{
    QString name;
    QString platz;
    qint32 länge;
    qint32 breite;
    qint32 vid;
};

// Distinct sites with valid coordinates.
std::vector<Ort> orte()
{
    std::vector<Ort> liste;
    for (int i = 0; i < Anzahl; ++i)
        liste.push_back({QStringLiteral("Ort %1").arg(i), QStringLiteral("Platz %1").arg(i % 50),
                         1000000 + (i / 60) * 10000 + (i % 60) * 100, 50000000 + i % 5000, i});
    return liste;
}

// The file as the export writes it (CP1252, CR LF).
void DateiSchreiben(const QString& pfad, const std::vector<Ort>& liste)
{
    QByteArray inhalt;
    for (const Ort& o : liste)
        inhalt += Codepage::AlsAnsi(o.name.leftJustified(20) + o.platz.leftJustified(20) +
                                    QStringLiteral("  %1 %2%3") // a sign column, then eight digits
                                        .arg(o.länge, 8, 10, QLatin1Char('0'))
                                        .arg(o.breite, 8, 10, QLatin1Char('0'))
                                        .arg(o.vid % 10000, 4, 10, QLatin1Char('0'))) +
                  "\r\n";
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size())
        std::abort();
}

void leeren()
{
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Orte"));
}

QString Dateipfad()
{
    return Programmordner::Datei(QStringLiteral("A01203.D00"));
}

void BM_Import(benchmark::State& state)
{
    const QString pfad = Dateipfad();
    for (auto _ : state) {
        state.PauseTiming();
        leeren();
        state.ResumeTiming();
        if (!AuflaßortdateiEinlesen(*Datenbank, pfad))
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * Anzahl);
}

void BM_Einfuegen(benchmark::State& state)
{
    const auto liste = orte();
    sqlite3* db = Datenbank->Handle();
    for (auto _ : state) {
        state.PauseTiming();
        leeren();
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* einfügen = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Orte (Name,Platz,Länge,Breite,VID) VALUES (?,?,?,?,?)",
                           -1, &einfügen, nullptr);
        for (const Ort& o : liste) {
            const QByteArray name = o.name.toUtf8();
            const QByteArray platz = o.platz.toUtf8();
            sqlite3_bind_text(einfügen, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(einfügen, 2, platz.constData(), int(platz.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(einfügen, 3, o.länge);
            sqlite3_bind_int(einfügen, 4, o.breite);
            sqlite3_bind_int(einfügen, 5, o.vid % 10000);
            if (sqlite3_step(einfügen) != SQLITE_DONE)
                std::abort();
            sqlite3_reset(einfügen);
        }
        sqlite3_finalize(einfügen);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * Anzahl);
}

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Einfuegen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Benchdatenbank datenbank;
    DateiSchreiben(Dateipfad(), orte());

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nImport / plain inserts (medians):\n");
    bericht.VerhältnisAusgeben("import of 2,000 sites", "BM_Import", "BM_Einfuegen");
    benchmark::Shutdown();
    return 0;
}
