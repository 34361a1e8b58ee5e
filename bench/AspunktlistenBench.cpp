// The three ace-point lists over 30 evaluated races of an association of 300 fanciers and
// 15,000 pigeons (6,000 flight-data rows a race, a quarter of them winners with ace points
// and points; one pigeon in a hundred flown for another fancier), five pigeons counted a
// fancier, the list module called without windows. Target: under 1 s for the three lists
// together; the time of each list is printed.

#include "Aspunktlisten.h"
#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Datenbankverbindung.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {

constexpr int flüge = 30;
constexpr int züchter = 300;
constexpr int taubenJeZüchter = 50;
constexpr int anzTauben = 5;

using Aspunktlisten::Rangfolge;

// Fills an empty database in one transaction, so that some 204,000 inserts share a single commit.
// A race is keyed by its number f; the ids of site, fanciers and pigeons are read back right after
// their insert.
void Anlegen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Verein')");
    db.Ausführen("INSERT INTO Orte (Name, Länge, Breite, RVEntfernung) VALUES ('Ort', 4021230, "
                 "49151230, 250)");
    const qint64 ort = db.LetzteEingefügteID();
    for (int f = 1; f <= flüge; ++f)
        db.Ausführen("INSERT INTO Flüge (Nummer, OrtID) VALUES (?, ?)", {f, ort});
    // Both lists grow together: tauben[i] belongs to fancier besitzer[i], with fifty neighbouring
    // entries for each fancier.
    QList<qint64> tauben;
    QList<qint64> besitzer;
    for (int z = 1; z <= züchter; ++z) {
        db.Ausführen("INSERT INTO Züchter (VNr, ZNr, Name) VALUES (1, ?, ?)",
                     {z, QStringLiteral("Züchter %1").arg(z)});
        const qint64 id = db.LetzteEingefügteID();
        for (int f = 1; f <= flüge; ++f)
            db.Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID) VALUES (?, ?)",
                         {f, id});
        for (int t = 0; t < taubenJeZüchter; ++t) {
            // The size is taken before the pigeon is appended, so the ring numbers run from 1 to
            // 15,000 without a gap.
            db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                         "Geschlecht) VALUES (?, 'D', 24, 6013, ?, ?)",
                         {id, tauben.size() + 1, t % 2 ? QStringLiteral("w") : QString()});
            tauben << db.LetzteEingefügteID();
            besitzer << id;
        }
    }
    // Two pigeons in five of every race; the first quarter of a race's rows win, ranked by
    // their order.
    constexpr int preise = züchter * taubenJeZüchter * 2 / 5 / 4;
    for (int f = 1; f <= flüge; ++f) {
        int rang = 0;
        for (qsizetype i = 0; i < tauben.size(); ++i) {
            // A step of 7 is a step of 2 modulo 5, so five pigeons in a row give five different
            // remainders and two of them stay. In race 1 these are i = 1, 4, 6, 9 and so on.
            if ((i * 7 + f * 3) % 5 >= 2)
                continue;
            // An offset of 500 pigeons is ten fanciers further on, wrapped round at the end of the
            // list. In race 1 pigeon i = 101 of fancier 3 is entered under fancier 13.
            const qint64 setzer =
                i % 100 == f % 100 ? besitzer[(i + 500) % tauben.size()] : besitzer[i];
            ++rang;
            const bool gewonnen = rang <= preise;
            // With 1,500 prizes rank 1 gets 100.00 and rank 1,500 gets 0.07, rounded to two
            // decimals.
            const double as =
                gewonnen ? std::round((preise - rang + 1) * 10000.0 / preise) / 100.0 : 0.0;
            // The division is in whole numbers and cuts the winners into four steps: ranks 1 to
            // 375 get 40 points, 376 to 750 get 30, then 20 and 10.
            const double punkte = gewonnen ? 40.0 - (rang - 1) * 4 / preise * 10 : 0.0;
            db.Ausführen("INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, "
                         "Uhrnummer, Aspunkte, Punkte) VALUES (?, ?, ?, 1, ?, ?)",
                         {f, setzer, tauben[i], as, punkte});
        }
    }
    transaktion.Bestätigen();
}

QList<Aspunktlisten::Flug> Auswahl()
{
    QList<Aspunktlisten::Flug> auswahl;
    for (int f = 1; f <= flüge; ++f)
        auswahl << Aspunktlisten::Flug{f, QStringLiteral("%1 Ort").arg(f)};
    return auswahl;
}

// Argument 0 ranks by points, 1 by prizes. The selection is built inside the timed loop and counts
// with the list.
void BM_Taubenliste(benchmark::State& state)
{
    int einträge = 0;
    for (auto _ : state)
        einträge = Aspunktlisten::TaubenlisteSchreiben(
            *Datenbank, Auswahl(), state.range(0) ? Rangfolge::Preise : Rangfolge::Punkte);
    state.SetLabel(std::to_string(einträge) + " entries");
}
BENCHMARK(BM_Taubenliste)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Zuechterliste(benchmark::State& state)
{
    int einträge = 0;
    for (auto _ : state)
        einträge = Aspunktlisten::ZüchterlisteSchreiben(*Datenbank, Auswahl(), anzTauben,
                                                        state.range(0) ? Rangfolge::Preise
                                                                       : Rangfolge::Punkte);
    state.SetLabel(std::to_string(einträge) + " entries");
}
BENCHMARK(BM_Zuechterliste)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The three lists of one run, as the command builds them.
void BM_AlleDrei(benchmark::State& state)
{
    for (auto _ : state) {
        Aspunktlisten::TaubenlisteSchreiben(*Datenbank, Auswahl(), Rangfolge::Punkte);
        Aspunktlisten::ZüchterlisteSchreiben(*Datenbank, Auswahl(), anzTauben, Rangfolge::Punkte);
        Aspunktlisten::ZüchterlisteSchreiben(*Datenbank, Auswahl(), anzTauben, Rangfolge::Preise);
    }
}
BENCHMARK(BM_AlleDrei)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication anwendung(argc, argv);
    // Opens the global Datenbank that the next line fills; it has to outlive the benchmarks and
    // the count printed at the end.
    Benchhilfe::Benchdatenbank datenbank;
    Anlegen(*Datenbank);

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nTime per list (median, ms; target for the three together: under 1,000 ms):\n");
    // Names as Medianbericht stores them, function and argument; a benchmark left out by a filter
    // prints no line.
    for (const char* name : {"BM_Taubenliste/0", "BM_Taubenliste/1", "BM_Zuechterliste/0",
                             "BM_Zuechterliste/1", "BM_AlleDrei"})
        bericht.ZeitAusgeben(name);
    std::printf("%lld flight-data rows\n",
                Datenbank->Einzelwert("SELECT Count(*) FROM Taubenflugdaten").toLongLong());
    benchmark::Shutdown();
}
