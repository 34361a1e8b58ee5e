// The one check of an outside name (Stammdateien) beside a program folder of 10 files and of
// 10,000 files: its cost must not grow with the files in the folder. Three names: a PDF file
// outside the folder that exists (the check must compare it with every protected file, a hard
// link could be one), a file not made yet in a subfolder of the program folder, and the
// program ini checked as itself (AndereDatei), as every reading of the settings does. And a
// fourth beside a database that "Stamm.mdb" links to in a folder elsewhere that holds the 10 or
// 10,000 files: a PDF file there that exists.

#include "Benchhilfe.h"
#include "Programmordner.h"
#include "Stammdateien.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int wenige = 10;
constexpr int viele = 10000;

void Anlegen(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        std::fprintf(stderr, "cannot make %s\n", qPrintable(pfad));
}

// A program folder with the database, its log and index, the two ini files and `anzahl` other
// files, and beside it a folder with a PDF file. Where `verwiesen`, the database, its log and
// index and the `anzahl` files lie in that other folder, and "Stamm.mdb" links to it there.
struct Ordner
{
    QTemporaryDir programm;
    QTemporaryDir anderswo;

    Ordner(int anzahl, bool verwiesen)
    {
        const QString datenbank = verwiesen ? anderswo.filePath(QStringLiteral("real.mdb"))
                                            : programm.filePath("Stamm.mdb");
        for (const char* endung : {"", "-wal", "-shm"})
            Anlegen(datenbank + QString::fromLatin1(endung));
        if (verwiesen && !QFile::link(datenbank, programm.filePath(QStringLiteral("Stamm.mdb"))))
            std::fprintf(stderr, "cannot link %s\n", qPrintable(datenbank));
        for (const char* name : {"Brevolux.ini", "Versionen.ini"})
            Anlegen(programm.filePath(QString::fromLatin1(name)));
        const QString zettel = verwiesen ? anderswo.path() : programm.filePath("Zettel");
        QDir().mkpath(zettel);
        for (int i = 0; i < anzahl; ++i)
            Anlegen(zettel + QStringLiteral("/Zettel%1.txt").arg(i, 5, 10, QChar('0')));
        Anlegen(anderswo.filePath(QStringLiteral("liste.pdf")));
    }
};

std::unique_ptr<Ordner> ordner[2];
std::unique_ptr<Ordner> verwiesen[2];

Ordner& Gewählt(benchmark::State& state, std::unique_ptr<Ordner> (&welche)[2] = ordner)
{
    Ordner& gewählt = *welche[state.range(0) == viele ? 1 : 0];
    Programmordner::Setzen(gewählt.programm.path());
    return gewählt;
}

void BM_FremdeDatei(benchmark::State& state)
{
    const QString pfad = Gewählt(state).anderswo.filePath(QStringLiteral("liste.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(Stammdateien::Geschützt(pfad));
}
BENCHMARK(BM_FremdeDatei)->Arg(wenige)->Arg(viele)->Unit(benchmark::kMicrosecond);

void BM_NeueDatei(benchmark::State& state)
{
    const QString pfad = Gewählt(state).programm.filePath(QStringLiteral("Zettel/neu.txt"));
    for (auto _ : state)
        benchmark::DoNotOptimize(Stammdateien::Geschützt(pfad));
}
BENCHMARK(BM_NeueDatei)->Arg(wenige)->Arg(viele)->Unit(benchmark::kMicrosecond);

void BM_Programmini(benchmark::State& state)
{
    const QString pfad = Gewählt(state).programm.filePath(QStringLiteral("Brevolux.ini"));
    for (auto _ : state)
        benchmark::DoNotOptimize(Stammdateien::AndereDatei(pfad));
}
BENCHMARK(BM_Programmini)->Arg(wenige)->Arg(viele)->Unit(benchmark::kMicrosecond);

void BM_VerwieseneDatenbank(benchmark::State& state)
{
    const QString pfad = Gewählt(state, verwiesen).anderswo.filePath(QStringLiteral("liste.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(Stammdateien::Geschützt(pfad));
}
BENCHMARK(BM_VerwieseneDatenbank)->Arg(wenige)->Arg(viele)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication anwendung(argc, argv);
    ordner[0] = std::make_unique<Ordner>(wenige, false);
    ordner[1] = std::make_unique<Ordner>(viele, false);
    verwiesen[0] = std::make_unique<Ordner>(wenige, true);
    verwiesen[1] = std::make_unique<Ordner>(viele, true);

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nOne check beside 10 and 10,000 files (median, us):\n");
    for (const char* name :
         {"BM_FremdeDatei", "BM_NeueDatei", "BM_Programmini", "BM_VerwieseneDatenbank"}) {
        const std::string klein = std::string(name) + "/" + std::to_string(wenige);
        const std::string groß = std::string(name) + "/" + std::to_string(viele);
        bericht.ZeitAusgeben(klein.c_str());
        bericht.ZeitAusgeben(groß.c_str());
        bericht.VerhältnisAusgeben((std::string(name) + " 10,000 / 10 files").c_str(), groß.c_str(),
                                   klein.c_str());
    }
    // A fault would make the measurement meaningless: the protected files must stay protected.
    Programmordner::Setzen(ordner[1]->programm.path());
    if (!Stammdateien::Geschützt(ordner[1]->programm.filePath(QStringLiteral("STAMM.MDB-WAL"))))
        std::printf("Fault: the log is not protected\n");
    Programmordner::Setzen(verwiesen[1]->programm.path());
    if (!Stammdateien::Geschützt(verwiesen[1]->anderswo.filePath(QStringLiteral("real.mdb-wal"))))
        std::printf("Fault: the linked database's log is not protected\n");
    benchmark::Shutdown();
}
