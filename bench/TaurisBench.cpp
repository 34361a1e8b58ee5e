// The TauRIS terminal: writing one fancier with 500 pigeons into the terminal simulator on a
// pseudo-terminal, paced at 9600 baud without parity (10 bits a byte), set against the wire
// time of every byte both ways plus the protocol's own waits (the quiet interval after the
// identification, the second after the frame); target at most 1.1. And decoding the 6,000
// pigeon records of a take-over.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Globale.h"
#include "Leitungsboden.h"
#include "Programmschnittstelle.h"
#include "PseudoComPorts.h"
#include "SerielleSchnittstelle.h"
#include "TaurisRingcode.h"
#include "TaurisSchreiben.h"
#include "Taurisverbindung.h"
#include "Terminalsimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Baud = 9600;
constexpr int BitsJeByte = 10;
constexpr int Tauben = 500;

constexpr int Datensätze = 6000; // a take-over's load: every pigeon record of the read-outs

struct Taube final : Feldzugriff
{
    QVariantMap felder;
    QVariant Wert(const QString& name) const override { return felder.value(name); }
};

// Read-out records of 39 bytes, each beginning with a pigeon's code, in the mix a club has:
// countries of several groups, hens and cocks, with and without an electronic ring.
QList<QByteArray> Aufzeichnungen()
{
    const char* länder[] = {"D", "NL", "B", "SLO", "BIH"};
    QList<QByteArray> sätze;
    for (int i = 0; i < Datensätze; ++i) {
        Taube taube;
        taube.felder = {
            {"Land", länder[i % 5]},
            {"Jahrgang", 20 + i % 5},
            {"Verband", 100 + i % 900},
            {"LfdNr", 1000 + i * 37},
            {"Geschlecht", i % 2 ? "w" : ""},
            {"ERing", i % 3 ? QStringLiteral("0123456789") : QStringLiteral("FFFFFFFFFF")}};
        sätze.append(Zuordnungssatz(taube) + QByteArray(24, '\x11'));
    }
    return sätze;
}

void BM_TaurisRingDekodieren(benchmark::State& state)
{
    const QList<QByteArray> sätze = Aufzeichnungen();
    for (auto _ : state) {
        for (const QByteArray& satz : sätze) {
            Terminalring ring;
            if (!TaurisRingDekodieren(satz, ring))
                state.SkipWithError("a record did not decode");
            benchmark::DoNotOptimize(ring);
        }
    }
    state.SetLabel(std::to_string(Datensätze) + " records");
}
BENCHMARK(BM_TaurisRingDekodieren)->Unit(benchmark::kMillisecond);

// One fancier (012 05 07 023, the terminal's owner) with 500 pigeons, the terminal on COM1.
struct Schreibumgebung
{
    Schreibumgebung()
    {
        ProgrammIni.File(ordner.filePath(QStringLiteral("Brevolux.ini")));
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("TaurisCOM"),
                                QStringLiteral("1"));
        CommSetzen(&comm);
        DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Vereine (VNr, Name) VALUES (7, 'V')"));
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Züchter (KV, RV, VNr, ZNr, Name) "
                                            "VALUES (12, 5, 7, 23, 'Hans Meier')"));
        züchter = static_cast<qint32>(Datenbank->LetzteEingefügteID());
        Datenbank->TransaktionBeginnen();
        for (int i = 1; i <= Tauben; ++i)
            Datenbank->Ausführen(QStringLiteral("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, "
                                                "Verband, LfdNr, Geschlecht, ERing) VALUES "
                                                "(?, 'D', 24, 123, ?, 'w', '0123456789')"),
                                 {züchter, i});
        Datenbank->TransaktionBestätigen();
        terminal = std::make_unique<Terminalsimulator>(ports.Anschließen(1).Master());
        Leeren();
        terminal->TaktSetzen(Baud, BitsJeByte);
        terminal->Starten();
    }
    ~Schreibumgebung()
    {
        terminal.reset();
        CommSetzen(nullptr);
        DialogdienstSetzen(nullptr);
    }

    // The terminal as it came: its owner, no pigeons (every run writes the same bytes).
    void Leeren()
    {
        Terminalsimulator::Daten daten;
        daten.kv = 12;
        daten.rv = 5;
        daten.verein = 7;
        daten.zNr = 23;
        terminal->DatenSetzen(daten);
    }

    qsizetype Leitungsbytes() const { return ::Leitungsbytes(*terminal); }

    Benchhilfe::Benchdatenbank datenbank;
    QTemporaryDir ordner;
    PseudoComPorts ports;
    SerielleSchnittstelle comm;
    std::unique_ptr<Terminalsimulator> terminal;
    qint32 züchter = 0;
};

Schreibumgebung* schreibumgebung = nullptr;
// Seconds the write must take at least: the wire time of its bytes and the protocol's waits.
double soll = 0;

// One write, timed until the terminal has taken in the whole frame: a pseudo-terminal takes
// the program's bytes at once and paces them only on the terminal's side.
void BM_TerminalSchreiben(benchmark::State& state)
{
    Schreibumgebung& u = *schreibumgebung;
    for (auto _ : state) {
        u.Leeren();
        const qsizetype vorher = u.Leitungsbytes();
        const qsizetype rahmen = u.terminal->Rahmen().size();
        QElapsedTimer uhr;
        uhr.start();
        if (!TaurisSchreiben(*Datenbank, {u.züchter}, false).terminal) {
            state.SkipWithError("no terminal answered");
            return;
        }
        while (u.terminal->Rahmen().size() == rahmen && uhr.elapsed() < 60000)
            QCoreApplication::processEvents();
        state.SetIterationTime(double(uhr.nsecsElapsed()) / 1e9);
        if (u.terminal->Rahmen().size() == rahmen) {
            state.SkipWithError("the frame did not arrive");
            return;
        }
        const qsizetype bytes = u.Leitungsbytes() - vorher;
        soll = double(bytes) * BitsJeByte / Baud + (TaurisRuhezeit + 1000) / 1000.0;
        state.counters["Leitungsbytes"] = double(bytes);
    }
}
BENCHMARK(BM_TerminalSchreiben)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    QCoreApplication anwendung(argc, argv);
    Benchhilfe::Argumente argumente(argc, argv, 3);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Schreibumgebung bereit;
    schreibumgebung = &bereit;
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    if (const auto zeit = bericht.Zeit("BM_TerminalSchreiben"); zeit && soll > 0)
        std::printf("\nWriting one fancier with %d pigeons at %d baud (median): %.2f s, %.3fx "
                    "the wire time and the waits (%.2f s)\n",
                    Tauben, Baud, *zeit / 1000.0, *zeit / 1000.0 / soll, soll);
    if (const auto zeit = bericht.Zeit("BM_TaurisRingDekodieren"))
        std::printf("\nDecoding %d terminal records (median): %.2f ms, per record %.2f us\n",
                    Datensätze, *zeit, *zeit / Datensätze * 1000.0);
    schreibumgebung = nullptr;
    benchmark::Shutdown();
}
