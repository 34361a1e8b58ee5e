// The nomination and series limit check as the imports call it: once per fancier of a race of
// 250 fanciers and 6,000 pigeons, inside one transaction, on the settings read once for the run,
// with every switch on (the eight nomination kinds, the series check, "Sieg für Alle" and "Toto
// für Alle" of all five games) and no limit exceeded; beside a program folder of 10 and of 10,000
// entries, whose name check each reading of the settings pays. Target: under 50 ms for the 250
// calls; the time per call is printed, and beside it the settings read for each fancier.

#include "Benchhilfe.h"
#include "BenennungenPruefen.h"
#include "Datenbank.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Globale.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int züchter = 250;
constexpr int taubenJeZüchter = 24;

void Anlegen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Verein')");
    db.Ausführen("INSERT INTO Orte (Name, Länge, Breite, RVEntfernung) VALUES ('Ort', 4021230, "
                 "49151230, 250)");
    db.Ausführen("INSERT INTO Flüge (Nummer, OrtID) VALUES (1, ?)", {db.LetzteEingefügteID()});
    qint32 lfdNr = 0;
    for (int z = 1; z <= züchter; ++z) {
        db.Ausführen("INSERT INTO Züchter (VNr, ZNr, Name) VALUES (1, ?, ?)",
                     {z, QStringLiteral("Züchter %1").arg(z)});
        const qint64 id = db.LetzteEingefügteID();
        db.Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID, TGesetzt) VALUES "
                     "(1, ?, ?)",
                     {id, taubenJeZüchter});
        for (int t = 0; t < taubenJeZüchter; ++t) {
            db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr) VALUES "
                         "(?, 'D', 24, 6013, ?)",
                         {id, ++lfdNr});
            QString felder = QStringLiteral("Flugnummer, ZüchterID, TaubenID, Benennungen");
            QVariantList werte{1, id, db.LetzteEingefügteID(), lfdNr % 256};
            // Stakes in every game, four series A and three series B per fancier.
            for (int n = 1; n <= 5; ++n) {
                felder += QStringLiteral(", Klasse%1, Toto%1, SerieA%1, SerieB%1").arg(n);
                werte += {1, t % 2, t % 4 + 1, t % 3 + 1};
            }
            db.Ausführen(QStringLiteral("INSERT INTO Taubenflugdaten (%1) VALUES (?%2)")
                             .arg(felder, QStringLiteral(", ?").repeated(werte.size() - 1)),
                         werte);
        }
    }
    transaktion.Bestätigen();
}

// Limits no fancier exceeds: 24 pigeons of a kind, 24 of a series.
void Einstellen()
{
    Benchhilfe::GrenzenEinstellen(24);
    AktFlugnummer = 1;
    FlugMedaille = 0;
}

QList<qint64> Züchter()
{
    QList<qint64> ids;
    for (Datensatzgruppe rs = Datenbank->Abfrage(
             "SELECT ZüchterID FROM Züchterflugdaten WHERE Flugnummer=1 ORDER BY ZüchterID");
         !rs.Ende(); rs.ZumNächsten())
        ids.append(rs.Zahl("ZüchterID"));
    return ids;
}

// The 250 calls of one import: its settings read at the first fancier. Ranges: 1 when the rows
// are as a first import writes them, the entries of the program folder.
void BM_BenennungenPruefen(benchmark::State& state)
{
    Benchhilfe::OrdnerFüllen(static_cast<int>(state.range(1)));
    const QList<qint64> ids = Züchter();
    QStringList zurück;
    for (int n = 1; n <= 5; ++n)
        zurück += QStringLiteral("Sieg%1=0, Toto%1=TaubenID % 2").arg(n);
    for (auto _ : state) {
        // With 1 every pass finds the rows as a first import writes them: "Sieg für Alle" and
        // "Toto für Alle" write in every game. With 0 they are as the check left them, as on
        // a repeated import: nothing to write.
        if (state.range(0) == 1) {
            state.PauseTiming();
            Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET ") +
                                 zurück.join(QStringLiteral(", ")));
            state.ResumeTiming();
        }
        Transaktion transaktion(*Datenbank);
        Benennungseinstellungen einstellungen;
        for (const qint64 id : ids)
            BenennungenPruefen(*Datenbank, id, einstellungen);
        // The import's commit is the import's own cost.
        state.PauseTiming();
        transaktion.Bestätigen();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(ids.size()) + " calls");
}
BENCHMARK(BM_BenennungenPruefen)->ArgsProduct({{1, 0}, {10, 10000}})->Unit(benchmark::kMillisecond);

// For comparison: the settings read again for each fancier (the check of one fancier on its
// own), nothing to write. Range: the entries of the program folder.
void BM_BenennungenEinzeln(benchmark::State& state)
{
    Benchhilfe::OrdnerFüllen(static_cast<int>(state.range(0)));
    const QList<qint64> ids = Züchter();
    for (auto _ : state) {
        Transaktion transaktion(*Datenbank);
        for (const qint64 id : ids)
            BenennungenPruefen(*Datenbank, id);
        state.PauseTiming();
        transaktion.Bestätigen();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(ids.size()) + " calls");
}
BENCHMARK(BM_BenennungenEinzeln)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication anwendung(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    Anlegen(*Datenbank);
    Einstellen();
    // Nothing is over a limit: a question would be a fault of the fixture.
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nThe %d calls (median; target: under 50 ms), beside a program folder of 10 "
                "and of 10,000 entries:\n",
                züchter);
    for (const auto& [name, was] :
         {std::pair{"BM_BenennungenPruefen/1/10", "writing the switches, 10"},
          std::pair{"BM_BenennungenPruefen/1/10000", "writing the switches, 10,000"},
          std::pair{"BM_BenennungenPruefen/0/10", "nothing to write, 10"},
          std::pair{"BM_BenennungenPruefen/0/10000", "nothing to write, 10,000"},
          std::pair{"BM_BenennungenEinzeln/10", "read per fancier, nothing to write, 10"},
          std::pair{"BM_BenennungenEinzeln/10000", "read per fancier, nothing to write, 10,000"}})
        if (const auto zeit = bericht.Zeit(name))
            std::printf("%-44s %.2f ms, per call %.1f us\n", was, *zeit, *zeit / züchter * 1000.0);
    bericht.VerhältnisAusgeben("read per fancier / once, 10 entries", "BM_BenennungenEinzeln/10",
                               "BM_BenennungenPruefen/0/10");
    bericht.VerhältnisAusgeben("read per fancier / once, 10,000 entries",
                               "BM_BenennungenEinzeln/10000", "BM_BenennungenPruefen/0/10000");
    if (Datenbank->Einzelwert("SELECT Count(*) FROM Taubenflugdaten WHERE SerieA1=0")
            .toLongLong() != 0)
        std::printf("Fault: the check deleted series of the fixture\n");
    benchmark::Shutdown();
}
