// The club-striking program's dumps into the staging tables as a session takes them in (without
// its pauses): 250 dumps of 40 records each, one fancier each, imported one after another into
// tables that already hold the first half of them (those records merge, the others are new).
// Target: under 25 ms a dump. Printed per dump: the whole import, and its steps alone: the
// lines read, the clock records and transponder staged, the records merged, the ring check.

#include "Bediengeraetlesen.h"
#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Datenbankverbindung.h"
#include "Flugdatensaetze.h"
#include "Globale.h"
#include "Klubabschlagdumps.h"
#include "Plovaantworten.h"
#include "Zeitdienst.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Dumps = 250;
constexpr int Sätze = 40;

// Differs for every pigeon as long as taube stays below 100. Fancier 12, pigeon 7: 1207 is 4B7 in
// hex, so "000004B7".
QByteArray Ring(int züchter, int taube)
{
    return QByteArray::number(züchter * 100 + taube, 16).rightJustified(8, '0').toUpper();
}

// A record of 69 characters: clocked on the 18th, stakes and nominations of "0".
QByteArray Satz(int züchter, int taube)
{
    // 8 + 6 + 2 + 24 + 4 + 14 + 10 + 1 = 69 characters; a changed part has to keep that sum. The
    // six digits differ per pigeon: 100007 for pigeon 7.
    return Ring(züchter, taube) + QByteArray::number(100000 + taube).right(6) + "18" +
           QByteArray(24, '0') + "0009" + QByteArray(14, ' ') + QByteArray(10, '0') + '!';
}

// Five lines, each starting with its own digit, 0 to 4. For fancier 12 the first carries 123, 04,
// 05 and 012, the KV, RV, VNr and ZNr that Umgebung gives his row, so the two must change
// together.
QByteArray Dump(int züchter)
{
    QByteArray flug = "3";
    QByteArray zuordnung = "4";
    for (int taube = 1; taube <= Sätze; ++taube) {
        // Tabs stand between these records, but after each record of the other line, the last
        // included.
        flug += (taube > 1 ? "\t" : "") + Satz(züchter, taube);
        // The last four digits of the number the ring is built from: 0107 for fancier 1, pigeon 7,
        // and 5007 for fancier 250, whose 25007 loses its first digit.
        zuordnung += Ring(züchter, taube) + "D0123" + "24" +
                     QByteArray::number(züchter * 100 + taube).right(4).rightJustified(4, '0') +
                     "w\t";
    }
    return "0" + QByteArray(10, 'K') + "123040" + "5" +
           QByteArray::number(züchter).rightJustified(3, '0') +
           "00A1B2C3\r\n1Name\r\n2170520241200001805202406000018052024063000\r\n" + flug + "\r\n" +
           zuordnung + "\r\n";
}

// Built once, with the database open and the dialog service set, because the constructor already
// imports dumps. ids[z] and dateien[z] belong to the same fancier, number z + 1.
struct Umgebung
{
    Umgebung()
    {
        ProgrammIni.File(ordner.filePath(QStringLiteral("Brevolux.ini")));
        // A fixed time on the evening of the 18th, after the times in the dumps, so that a run
        // doesn't depend on the day it is made.
        Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 5, 18), QTime(18, 0, 0)));
        Datenbankverbindung& db = OffeneDatenbank();
        Transaktion transaktion(db);
        db.Ausführen(QStringLiteral("INSERT INTO RV (KVNr, RVNr, Name) VALUES (123, 4, 'RV')"));
        db.Ausführen(QStringLiteral("INSERT INTO Vereine (VNr, Name) VALUES (5, 'Verein')"));
        for (int z = 1; z <= Dumps; ++z) {
            db.Ausführen(QStringLiteral("INSERT INTO Züchter (KV, RV, VNr, ZNr, Name) VALUES "
                                        "(123, 4, 5, ?, 'Z')"),
                         {z});
            const qint64 id = db.LetzteEingefügteID();
            ids.append(static_cast<qint32>(id));
            // The stored ring is the eight characters of the dump with "FF" added.
            for (int t = 1; t <= Sätze; ++t)
                db.Ausführen(QStringLiteral("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, "
                                            "Verband, LfdNr, Geschlecht, ERing) VALUES "
                                            "(?, 'D', 24, 123, ?, 'w', ?)"),
                             {id, z * 100 + t, QString::fromLatin1(Ring(z, t) + "FF")});
            const QString pfad = ordner.filePath(QStringLiteral("D%1.txt").arg(z));
            QFile datei(pfad);
            datei.open(QIODevice::WriteOnly);
            datei.write(Dump(z));
            dateien.append(pfad);
        }
        transaktion.Bestätigen();
        // 125 dumps with 5,000 records: fanciers 1 to 125 merge later, 126 to 250 are new.
        for (int z = 0; z < Dumps / 2; ++z)
            Klubabschlagdumps::ClubabschlagDatei_einlesen(db, dateien[z], false);
    }

    // Deletes the folder with the dumps when it is destroyed, so the object has to outlive the
    // benchmarks.
    QTemporaryDir ordner;
    QStringList dateien;
    QList<qint32> ids;
};

Umgebung* umgebung = nullptr;

// Each run in a transaction that is rolled back: the next finds the half again.
template <typename Schritt> void Durchlauf(benchmark::State& state, Schritt&& schritt)
{
    for (auto _ : state) {
        // Never confirmed, so its destructor rolls back at the end of each pass, inside the
        // measured time.
        Transaktion transaktion(OffeneDatenbank());
        for (int z = 0; z < Dumps; ++z)
            schritt(z);
    }
    state.SetLabel(std::to_string(Dumps) + " dumps");
}

void BM_Dumps(benchmark::State& state)
{
    Durchlauf(state, [](int z) {
        // A failed import could pass for a fast one, so it ends the program.
        if (!Klubabschlagdumps::ClubabschlagDatei_einlesen(OffeneDatenbank(), umgebung->dateien[z],
                                                           false))
            std::abort();
    });
}
BENCHMARK(BM_Dumps)->Unit(benchmark::kMillisecond);

void BM_Zeilen(benchmark::State& state)
{
    Durchlauf(state, [](int z) {
        benchmark::DoNotOptimize(Klubabschlagdumps::ZeilenLesen(umgebung->dateien[z]));
    });
}
BENCHMARK(BM_Zeilen)->Unit(benchmark::kMillisecond);

void BM_Uhren(benchmark::State& state)
{
    const Plovaantworten::Uhrenzeiten uhren{"17052024120000", "18052024060000", "18052024063000"};
    Durchlauf(state, [&](int z) {
        Bediengeraetlesen::Uhrenzeiten_ablegen(OffeneDatenbank(), umgebung->ids[z], uhren,
                                               "00A1B2C3", "BRD2.0");
    });
}
BENCHMARK(BM_Uhren)->Unit(benchmark::kMillisecond);

void BM_Datensaetze(benchmark::State& state)
{
    // Read and split before the timing starts, so that only the merging counts.
    QList<QList<Plovaantworten::Flugdatenstück>> stücke;
    for (int z = 0; z < Dumps; ++z)
        stücke.append(Plovaantworten::FlugdatenTeilen(
            Klubabschlagdumps::ZeilenLesen(umgebung->dateien[z])->flugdaten));
    Durchlauf(state, [&](int z) {
        Flugdatensaetze::Speichern(
            OffeneDatenbank(), umgebung->ids[z], stücke[z], {true, "00A1B2C3"}, Zeitdienst::Jetzt(),
            [](const QByteArray&) { std::abort(); }, Flugdatensaetze::Klubabschlag);
    });
}
BENCHMARK(BM_Datensaetze)->Unit(benchmark::kMillisecond);

void BM_Ringpruefung(benchmark::State& state)
{
    // No dump is imported first: the check meets the tables as Umgebung left them, with records
    // for the first 125 fanciers only, and the figure averages both halves.
    Durchlauf(state, [](int z) {
        benchmark::DoNotOptimize(
            Bediengeraetlesen::RingePrüfen(OffeneDatenbank(), umgebung->ids[z], true));
    });
}
BENCHMARK(BM_Ringpruefung)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    QCoreApplication anwendung(argc, argv);
    Benchhilfe::Argumente argumente(argc, argv, 3);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Benchdatenbank datenbank;
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    Umgebung bereit;
    umgebung = &bereit;

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nPer dump of %d records, %d dumps into tables holding half of them (median):\n",
                Sätze, Dumps);
    // One pass covers all 250 dumps, hence the division: 2,000 ms become 8 ms a dump, and the
    // target of 25 ms allows a pass 6,250 ms. A benchmark filtered out on the command line has no
    // time and is skipped.
    for (const auto& [name, was] :
         {std::pair{"BM_Dumps", "whole import"}, std::pair{"BM_Zeilen", "lines read"},
          std::pair{"BM_Uhren", "clock records and transponder"},
          std::pair{"BM_Datensaetze", "records merged"},
          std::pair{"BM_Ringpruefung", "ring check"}})
        if (const auto zeit = bericht.Zeit(name))
            std::printf("  %-30s %.3f ms\n", was, *zeit / Dumps);
    umgebung = nullptr;
    DialogdienstSetzen(nullptr);
    benchmark::Shutdown();
    return 0;
}
