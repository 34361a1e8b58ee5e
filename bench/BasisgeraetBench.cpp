// Reading one base device on a line of the two-line reader: 400 flight records whose rings no
// pigeon of the fancier holds, so that the 400-entry assignment table is read and applied too,
// through the line's own link against the simulator on a pseudo-terminal paced at 19200 baud
// with odd parity (11 bits a byte). The read's time is set against the wire time of every byte
// that went either way; the read itself has no waits of its own. Target: the time beyond the
// wire time at most a tenth of it. Printed per step: the commands' wire share and the rest
// (staging, the rebuild's database work, the counters).

#include "Bediengeraetlesen.h"
#include "Bediengeraetsimulator.h"
#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Datenbankverbindung.h"
#include "Globale.h"
#include "Leitungsboden.h"
#include "Leseaufzeichnung.h"
#include "MsgBox.h"
#include "Plovaverbindung.h"
#include "Programmschnittstelle.h"
#include "PseudoComPorts.h"
#include "SerielleSchnittstelle.h"
#include "Uhrvergleich.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Baud = 19200;
constexpr int BitsJeByte = 11;
constexpr int Anzahl = 400;

QByteArray Ring(int i)
{
    return QByteArray::number(0x30000000 + i, 16).toUpper();
}

struct Umgebung
{
    Umgebung()
    {
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM"),
                                QStringLiteral("1"));
        Datenbank->Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (5, 'Verein')");
        Datenbank->Ausführen(
            "INSERT INTO Züchter (VNr, ZNr, KV, RV, Name) VALUES (5, 7, 123, 4, 'Adler')");
        gerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(1).Master());
        Bediengerätsimulator::Daten daten;
        daten.züchternummer = "01230405007";
        for (int i = 0; i < Anzahl; ++i) {
            daten.flugdaten.append(Ring(i) + "101010" + "25" + QByteArray(24, '0') + "0003" +
                                   QByteArray(14, ' ') + QByteArray(10, '0') + '!');
            daten.zuordnungstabelle.append(
                Ring(i) + QStringLiteral("D012324%1W").arg(i, 4, 10, QLatin1Char('0')).toLatin1());
        }
        gerät->DatenSetzen(daten);
        gerät->TaktSetzen(Baud, BitsJeByte);
        gerät->Starten();
        verbindung.Leitung = 1;
        if (!verbindung.PlovaPortOeffnen())
            std::fprintf(stderr, "the port did not open\n");
        comm.SettingsSetzen(QStringLiteral("19200,O,8,1"));
    }
    ~Umgebung() { gerät.reset(); }

    qsizetype Leitungsbytes() const { return ::Leitungsbytes(*gerät); }

    PseudoComPorts ports;
    SerielleSchnittstelle comm;
    Plovaverbindung verbindung{&comm};
    std::unique_ptr<Bediengerätsimulator> gerät;
};

Umgebung* umgebung = nullptr;
double leitungszeit = 0;

void BM_Basisgeraet(benchmark::State& state)
{
    Leseaufzeichnung anzeige;
    Uhrreferenz referenz;
    for (auto _ : state) {
        state.PauseTiming();
        Datenbank->Ausführen("DELETE FROM PlovaDaten");
        Datenbank->Ausführen("DELETE FROM Tauben");
        const qsizetype vorher = umgebung->Leitungsbytes();
        state.ResumeTiming();
        Bediengeraetlesen::PlovaBG_auslesen(*Datenbank, umgebung->verbindung, anzeige, referenz,
                                            {false, 1});
        state.PauseTiming();
        if (Datenbank->Einzelwert("SELECT Count(*) FROM PlovaDaten").toLongLong() != Anzahl ||
            Datenbank->Einzelwert("SELECT Count(*) FROM Tauben").toLongLong() != Anzahl) {
            state.SkipWithError("not every record staged or pigeon rebuilt");
            return;
        }
        const qsizetype bytes = umgebung->Leitungsbytes() - vorher;
        leitungszeit = double(bytes) * BitsJeByte / Baud;
        state.counters["Leitungsbytes"] = double(bytes);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Basisgeraet)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication anwendung(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    // The rebuild's message and the ring list's printer question are answered.
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    Benchhilfe::Argumente argumente(argc, argv, 3);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Umgebung bereit;
    umgebung = &bereit;

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    if (const auto zeit = bericht.Zeit("BM_Basisgeraet"); zeit && leitungszeit > 0) {
        const double sekunden = *zeit / 1000.0;
        std::printf("\nBase device at %d baud, %d records and %d table entries (median):\n", Baud,
                    Anzahl, Anzahl);
        std::printf("read %.0f ms, wire %.0f ms, beyond the wire %.0f ms = %.3f of the wire "
                    "time (target: at most 0.1)\n",
                    *zeit, leitungszeit * 1000, (sekunden - leitungszeit) * 1000,
                    (sekunden - leitungszeit) / leitungszeit);
    }
    umgebung = nullptr;
    benchmark::Shutdown();
    return 0;
}
