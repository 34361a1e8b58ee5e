// Assigning the control unit's ring to a pigeon with the ring check on and an empty ring on the
// antenna (so the fancier's information is written), from the main window offscreen, against
// the simulator on a pseudo-terminal paced at 9600 baud with odd parity: 11 bits a byte. The
// time of one assignment is set against the wire time of every byte that went either way plus
// the command's own pauses (a second before the control read, 0.4 s after the write, 500 ms
// after the assignment). Target: at most 1.1.

#include "Bediengeraetsimulator.h"
#include "Benchhilfe.h"
#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Leitungsboden.h"
#include "MsgBox.h"
#include "PseudoComPorts.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Baud = 9600;
constexpr int BitsJeByte = 11;
constexpr double Pausen = 1.0 + 0.4 + 0.5;

FRMMAIN* fenster = nullptr;
Bediengerätsimulator* gerät = nullptr;
double leitungszeit = 0;

void BM_Ringzuordnung(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Bediengerätsimulator::Daten daten = gerät->DatenLesen();
        daten.antenne.block = QByteArray(8, '\0');
        gerät->DatenSetzen(daten);
        Datenbank->Ausführen("UPDATE Tauben SET ERing='FFFFFFFFFF', RingInfo=''");
        fenster->Liste_laden();
        fenster->Liste->setCurrentRow(0);
        const qsizetype vorher = Leitungsbytes(*gerät);
        state.ResumeTiming();
        fenster->Ring_zuordnen();
        state.PauseTiming();
        if (Datenbank->Einzelwert("SELECT RingInfo FROM Tauben").toString() !=
            QStringLiteral("0490001001001"))
            state.SkipWithError("the ring was not assigned with its information");
        leitungszeit = double(Leitungsbytes(*gerät) - vorher) * BitsJeByte / Baud;
        state.counters["Leitungsbytes"] = double(Leitungsbytes(*gerät) - vorher);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Ringzuordnung)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication app(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Verein')");
    Datenbank->Ausführen(
        "INSERT INTO Züchter (ID, VNr, ZNr, Name, KV, RV) VALUES (1, 1, 1, 'Züchter', 0, 10)");
    Datenbank->Ausführen("INSERT INTO Tauben (ID, ZüchterID, Land, Jahrgang, Verband, LfdNr) "
                         "VALUES (1, 1, 'D', 24, 6013, 1)");
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM"),
                            QStringLiteral("1"));
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("RingKontrolle"),
                            QStringLiteral("1"));
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("ZuordnenRingInfo"),
                            QStringLiteral("1"));
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    AktZüchterID = 1;

    PseudoComPorts ports;
    Bediengerätsimulator simulator(ports.Anschließen(1).Master());
    Bediengerätsimulator::Daten daten;
    daten.ering = "1A2B3C4D";
    simulator.DatenSetzen(daten);
    simulator.TaktSetzen(Baud, BitsJeByte);
    simulator.Starten();
    gerät = &simulator;

    FRMMAIN hauptfenster;
    hauptfenster.ListeTag = QStringLiteral("T");
    fenster = &hauptfenster;

    Benchhilfe::Argumente argumente(argc, argv, 3);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    if (const auto zeit = bericht.Zeit("BM_Ringzuordnung"); zeit && leitungszeit > 0) {
        const double grundlage = leitungszeit + Pausen;
        std::printf("\nRing assignment at %d baud, %d bits a byte (median): %.3f s, wire %.3f s + "
                    "pauses %.1f s: %.3fx\n",
                    Baud, BitsJeByte, *zeit / 1000.0, leitungszeit, Pausen,
                    *zeit / 1000.0 / grundlage);
    }
    benchmark::Shutdown();
    return 0;
}
