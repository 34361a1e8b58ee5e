// The repair ("Datenbank reparieren") of an 18 MB season database: of the sound file (SQLite's
// check, the copy, the compaction), and of the same file with one leaf page of the flight data
// spoiled in each of three ways (its cell pointers three bytes off, its count of cells raised,
// the pigeons' root page one of their own leaf pages), which the repair rebuilds row by row. A
// damaged file must not take the repair much longer than a sound one: prints the ratios of the
// medians of repetitions (5 unless --benchmark_repetitions says otherwise), interleaved.

#include "Benchhilfe.h"
#include "Dateioperationen.h"
#include "Datenbank.h"
#include "Datenbankpflege.h"
#include "Datenbankverbindung.h"
#include "Installation.h"
#include "MsgBox.h"
#include "Programmordner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr qint64 Ziellänge = 18'000'000;

QString datei(const QString& name)
{
    return Programmordner::Datei(name);
}

// A season of an association (Benchhilfe::SaisonAnlegen) until the file holds 18 MB.
void datenbankBauen(const QString& pfad)
{
    Installation::DatenbankAnlegen(pfad);
    Datenbankverbindung db(pfad);
    Transaktion transaktion(db);
    Benchhilfe::SaisonAnlegen(db, Ziellänge);
    transaktion.Bestätigen();
}

// The middle leaf page of the table in the closed file, by SQLite's dbstat.
qint64 mittleresBlatt(const QString& pfad, const char* tabelle)
{
    Datenbankverbindung db(pfad);
    const qint64 blätter =
        db.Einzelwert("SELECT count(*) FROM dbstat WHERE name=? AND pagetype='leaf'",
                      {QString::fromUtf8(tabelle)})
            .toLongLong();
    return db
        .Einzelwert("SELECT pageno FROM dbstat WHERE name=? AND pagetype='leaf' ORDER BY path "
                    "LIMIT 1 OFFSET ?",
                    {QString::fromUtf8(tabelle), blätter / 2})
        .toLongLong();
}

enum class Schaden { Keiner, Zeiger, Zellzahl, Wurzel };

// The files to repair, built once.
QMap<Schaden, QString> vorlagen;

QString vorlageBauen(const QString& heil, Schaden schaden)
{
    const QString pfad = heil + QString::number(static_cast<int>(schaden));
    DateiKopieren(heil, pfad);
    if (schaden == Schaden::Wurzel) {
        const qint64 seite = mittleresBlatt(pfad, "Tauben");
        Datenbankverbindung db(pfad);
        db.Ausführen("PRAGMA writable_schema=ON");
        db.Ausführen("UPDATE sqlite_master SET rootpage=? WHERE name='Tauben'", {seite});
        return pfad;
    }
    const qint64 seite = mittleresBlatt(pfad, "Taubenflugdaten");
    const qint64 größe = Datenbankverbindung(pfad).Einzelwert("PRAGMA page_size").toLongLong();
    QFile f(pfad);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((seite - 1) * größe))
        std::abort();
    QByteArray inhalt = f.read(größe);
    char* kopf = inhalt.data();
    const int zellen = qFromBigEndian<quint16>(kopf + 3);
    if (schaden == Schaden::Zellzahl) {
        qToBigEndian<quint16>(zellen + 7, kopf + 3);
    } else {
        for (int i = 0; i < zellen; ++i)
            qToBigEndian<quint16>(qFromBigEndian<quint16>(kopf + 8 + 2 * i) + 3, kopf + 8 + 2 * i);
    }
    f.seek((seite - 1) * größe);
    f.write(inhalt);
    return pfad;
}

void BM_Reparatur(benchmark::State& state)
{
    const auto schaden = static_cast<Schaden>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Datenbank.reset();
        for (const char* name : {"Copy.mdb", "Stamm.mdb-journal"})
            QFile::remove(datei(QString::fromLatin1(name)));
        DateiKopieren(vorlagen.value(schaden), datei("Stamm.mdb"));
        state.ResumeTiming();
        mnuReparieren_Click();
        if (!Datenbank)
            state.SkipWithError("the repair left no open database");
    }
}

BENCHMARK(BM_Reparatur)
    ->Arg(static_cast<int>(Schaden::Keiner))
    ->Arg(static_cast<int>(Schaden::Zeiger))
    ->Arg(static_cast<int>(Schaden::Zellzahl))
    ->Arg(static_cast<int>(Schaden::Wurzel))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    QCoreApplication anwendung(argc, argv);
    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    QTemporaryDir ordner;
    Programmordner::Setzen(ordner.path());
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    const QString heil = ordner.filePath("Ursprung.mdb");
    datenbankBauen(heil);
    for (const Schaden schaden :
         {Schaden::Keiner, Schaden::Zeiger, Schaden::Zellzahl, Schaden::Wurzel})
        vorlagen[schaden] = vorlageBauen(heil, schaden);
    std::printf("Database: %lld bytes in %s\n", static_cast<long long>(QFileInfo(heil).size()),
                qPrintable(ordner.path()));

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nThe repair of a damaged file against that of the sound one (medians):\n");
    bericht.VerhältnisAusgeben("cell pointers three bytes off", "BM_Reparatur/1", "BM_Reparatur/0");
    bericht.VerhältnisAusgeben("count of cells raised", "BM_Reparatur/2", "BM_Reparatur/0");
    bericht.VerhältnisAusgeben("wrong root page of the pigeons", "BM_Reparatur/3",
                               "BM_Reparatur/0");
    Datenbank.reset();
    benchmark::Shutdown();
    return 0;
}
