// The collecting window's reading of one control unit against its simulator on a
// pseudo-terminal paced at 19200 baud (11 bits a byte): 400 flight records whose rings are no
// pigeon's, so that the 400-entry assignment table is read and applied as well; set against
// the wire time of every byte both ways (target: the time beyond it at most a tenth of it).
// And the staging of 250 units' replies of 24 records each, fed from captured replies without
// a port (target under 0.2 s in all).

#include "Bedienbank.h"
#include "Bediengeraetlesen.h"
#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Datenbankverbindung.h"
#include "Flugdatensaetze.h"
#include "Globale.h"
#include "Leseanzeige.h"
#include "Uhrvergleich.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>

namespace {

constexpr int Baud = 19200;
constexpr int Sätze = 400;
constexpr int Einheiten = 250;
constexpr int SätzeJeEinheit = 24;

QByteArray Satz(int i)
{
    return QByteArray::number(0x10000000 + i, 16).toUpper() + "101010" + "18" +
           QByteArray(24, '0') + "0003" + QByteArray(14, ' ') + QByteArray(10, '0') + '!';
}

class Stumm : public KeineLeseanzeige
{
public:
    int Meldung(const QString&, int) override { return vbCancel; }
};

// The unit's flight records and table: rings that are no pigeon's.
Bediengerätsimulator::Daten Gerätedaten()
{
    Bediengerätsimulator::Daten daten;
    daten.züchternummer = "01234506792";
    daten.uhrenzeiten = "17052024120000"
                        "18052024060000"
                        "18052024063000";
    for (int i = 1; i <= Sätze; ++i) {
        daten.flugdaten.append(Satz(i));
        daten.zuordnungstabelle.append(QByteArray::number(0x10000000 + i, 16).toUpper() +
                                       "D012324" + QByteArray::number(i).rightJustified(4, '0') +
                                       "w");
    }
    return daten;
}

struct Umgebung : Bedienbank
{
    Umgebung() : Bedienbank(Baud, 11, Gerätedaten())
    {
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Vereine (VNr, Name) VALUES (6, 'V')"));
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Züchter (KV, RV, VNr, ZNr, Name) VALUES "
                                            "(123, 45, 6, 792, 'Bank')"));
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("Direktmodus"),
                                QStringLiteral("1"));
    }
};

Umgebung* umgebung = nullptr;
double drahtzeit = 0;

void BM_BediengerätLesen(benchmark::State& state)
{
    Stumm anzeige;
    for (auto _ : state) {
        state.PauseTiming();
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Tauben"));
        if (!PlovaHolen().PlovaPortOeffnen()) {
            state.SkipWithError("port");
            return;
        }
        const qsizetype vorher = umgebung->Leitungsbytes();
        Uhrreferenz referenz;
        state.ResumeTiming();

        Bediengeraetlesen::PlovaBG_auslesen(OffeneDatenbank(), PlovaHolen(), anzeige, referenz, {});

        state.PauseTiming();
        const qint64 tauben =
            Datenbank->Einzelwert(QStringLiteral("SELECT Count(*) FROM Tauben")).toLongLong();
        const qint64 zeilen =
            Datenbank->Einzelwert(QStringLiteral("SELECT Count(*) FROM PlovaDaten")).toLongLong();
        if (tauben != Sätze || zeilen != Sätze) {
            state.SkipWithError("not read");
            return;
        }
        const qsizetype bytes = umgebung->Leitungsbytes() - vorher;
        drahtzeit = double(bytes) * 11 / Baud;
        state.counters["Leitungsbytes"] = double(bytes);
        PlovaHolen().PortSchließen();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BediengerätLesen)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// 250 fanciers' replies of 24 records each, captured.
QList<QList<Plovaantworten::Flugdatenstück>> Antworten()
{
    QList<QList<Plovaantworten::Flugdatenstück>> antworten;
    for (int e = 0; e < Einheiten; ++e) {
        QByteArrayList sätze;
        for (int i = 0; i < SätzeJeEinheit; ++i)
            sätze << Satz(e * SätzeJeEinheit + i);
        antworten.append(Plovaantworten::FlugdatenLesen("0" + sätze.join('\t') + '\x04'));
    }
    return antworten;
}

// The replies staged into an empty table, each in its own transaction as the readers do; with
// `eineHülle` inside one outer transaction, so that only its commit reaches the disk: the
// difference is the time of the replies' own commits.
void Speichern(benchmark::State& state, bool eineHülle)
{
    const auto antworten = Antworten();
    const QDateTime jetzt(QDate(2024, 5, 18), QTime(18, 0, 0));
    for (auto _ : state) {
        state.PauseTiming();
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        state.ResumeTiming();
        std::optional<Transaktion> hülle;
        if (eineHülle)
            hülle.emplace(OffeneDatenbank());
        for (int e = 0; e < Einheiten; ++e)
            Flugdatensaetze::Speichern(OffeneDatenbank(), 1000 + e, antworten[e],
                                       {true, "00A1B2C3"}, jetzt, [](const QByteArray&) {});
        if (hülle)
            hülle->Bestätigen();
    }
    state.SetLabel(std::to_string(Einheiten) + " units x " + std::to_string(SätzeJeEinheit));
}

void BM_Speichern(benchmark::State& state)
{
    Speichern(state, false);
}
BENCHMARK(BM_Speichern)->Unit(benchmark::kMillisecond);

void BM_SpeichernOhneEinzelcommits(benchmark::State& state)
{
    Speichern(state, true);
}
BENCHMARK(BM_SpeichernOhneEinzelcommits)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The rebuild prints the ring list: the printer wants a GUI application.
    Benchhilfe::FensterVorbereiten();
    QApplication anwendung(argc, argv);
    Benchhilfe::Argumente argumente(argc, argv, 3);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Benchdatenbank datenbank;
    Umgebung bereit;
    umgebung = &bereit;

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    if (const auto zeit = bericht.Zeit("BM_BediengerätLesen"); zeit && drahtzeit > 0)
        std::printf("\nOne control unit of %d records and a %d-entry table at %d baud, 11 bits a "
                    "byte (median): %.2f s, wire time %.2f s, beyond it %.3f of it\n",
                    Sätze, Sätze, Baud, *zeit / 1000.0, drahtzeit,
                    (*zeit / 1000.0 - drahtzeit) / drahtzeit);
    if (const auto zeit = bericht.Zeit("BM_Speichern")) {
        std::printf("Staging %d units of %d records (median): %.3f s\n", Einheiten, SätzeJeEinheit,
                    *zeit / 1000.0);
        if (const auto ohne = bericht.Zeit("BM_SpeichernOhneEinzelcommits"))
            std::printf("  the records' lookups and writes with one commit: %.3f s; the %d "
                        "replies' own commits: %.3f s\n",
                        *ohne / 1000.0, Einheiten, (*zeit - *ohne) / 1000.0);
    }
    benchmark::Shutdown();
    return 0;
}
