// Reading a control unit's flight records (0xFD, 100 records) and its assignment table (0xF3,
// 250 entries) through the link against the simulator on a pseudo-terminal, paced at 9600
// baud with odd parity: 11 bits a byte (start, 8 data, parity, stop). The time of one command
// (connect and unlock included) is set against the wire time of every byte that went either
// way. Then a direct-mode connection followed by the table, paced at 19200 baud, against its
// wire time plus the connection's own waits (800 and 1400 ms, the second after the answer and
// a PlovaTimeout of 1 s after the confirmation). Last, writing 19 release sites into the unit
// at 9600 baud: version, deletion and the site block, each with connect and unlock, the port
// opened for each. Target for each: at most 1.1.

#include "Bediengeraetsimulator.h"
#include "Benchhilfe.h"
#include "Direktverbindung.h"
#include "Globale.h"
#include "Leitungsboden.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Programmschnittstelle.h"
#include "PseudoComPorts.h"
#include "Reiseplanorte.h"
#include "SerielleSchnittstelle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Baud = 9600;
constexpr int BaudDirekt = 19200;
constexpr int BitsJeByte = 11;
// direkttmr, direkttmr2, the second after the answer and the wait after the confirmation.
constexpr double EigeneWartezeit = 0.8 + 1.4 + 1.0 + 1.0;

QList<QByteArray> Tabelle()
{
    QList<QByteArray> einträge;
    for (int i = 0; i < 250; ++i)
        einträge.append(QByteArray::number(0x20000000 + i, 16).toUpper() +
                        QByteArray("D0123981234w"));
    return einträge;
}

struct Umgebung
{
    Umgebung()
    {
        ProgrammIni.File(ordner.filePath(QStringLiteral("Brevolux.ini")));
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM"),
                                QStringLiteral("1"));
        CommSetzen(&comm);
        gerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(1).Master());
        Bediengerätsimulator::Daten daten;
        for (int i = 0; i < 100; ++i)
            daten.flugdaten.append(QByteArray::number(0x10000000 + i, 16).toUpper() +
                                   QByteArray(60, '0') + '!');
        daten.zuordnungstabelle = Tabelle();
        gerät->DatenSetzen(daten);
        gerät->TaktSetzen(Baud, BitsJeByte);
        gerät->Starten();
        if (!verbindung.PlovaPortOeffnen())
            std::fprintf(stderr, "the port did not open\n");

        // Direct mode on its own port and serial control.
        direktGerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(2).Master());
        Bediengerätsimulator::Daten direkt;
        direkt.zuordnungstabelle = Tabelle();
        direktGerät->DatenSetzen(direkt);
        direktGerät->TaktSetzen(BaudDirekt, BitsJeByte);
        direktGerät->Starten();
    }
    ~Umgebung()
    {
        gerät.reset();
        direktGerät.reset();
        CommSetzen(nullptr);
    }

    qsizetype Leitungsbytes() const { return ::Leitungsbytes(*gerät); }

    QTemporaryDir ordner;
    PseudoComPorts ports;
    SerielleSchnittstelle comm;
    Plovaverbindung verbindung;
    std::unique_ptr<Bediengerätsimulator> gerät;
    SerielleSchnittstelle direktComm;
    Plovaverbindung direktVerbindung{&direktComm};
    std::unique_ptr<Bediengerätsimulator> direktGerät;
};

// The unit is plugged in as soon as the port is open, so that no call is lost.
class Einstecken : public Direktverbindung::Beobachter
{
public:
    explicit Einstecken(Bediengerätsimulator& gerät) : m_gerät(gerät) {}
    void ZustandZeigen(Direktverbindung::Zustand zustand) override
    {
        if (zustand == Direktverbindung::Zustand::WartenAufRuf)
            m_gerät.Einstecken();
    }
    void RestsekundenZeigen(int) override {}
    bool Abbruch() const override { return false; }

private:
    Bediengerätsimulator& m_gerät;
};

Umgebung* umgebung = nullptr;
// Wire seconds of one command, by benchmark name.
QMap<QString, double> leitungszeiten;

void Lesen(benchmark::State& state, const char* name, quint8 befehl, qsizetype erwartet)
{
    for (auto _ : state) {
        const qsizetype vorher = umgebung->Leitungsbytes();
        const QByteArray antwort = umgebung->verbindung.PlovaBefehl(befehl);
        if (antwort.size() != erwartet) {
            state.SkipWithError("incomplete reply");
            return;
        }
        const qsizetype bytes = umgebung->Leitungsbytes() - vorher;
        leitungszeiten[QString::fromLatin1(name)] = double(bytes) * BitsJeByte / Baud;
        state.counters["Leitungsbytes"] = double(bytes);
    }
}

void BM_Flugdaten(benchmark::State& state)
{
    Lesen(state, "BM_Flugdaten", Plova::BefehlFlugdaten, 1 + 100 * 70 - 1 + 1);
}
BENCHMARK(BM_Flugdaten)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Zuordnungstabelle(benchmark::State& state)
{
    Lesen(state, "BM_Zuordnungstabelle", Plova::BefehlZuordnungstabelle, 1 + 250 * 21 - 1 + 1);
}
BENCHMARK(BM_Zuordnungstabelle)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Direktmodus(benchmark::State& state)
{
    Direktverbindung::Einstellungen einstellungen;
    einstellungen.port = 2;
    einstellungen.nachBestaetigungMs = 1000;
    Einstecken beobachter(*umgebung->direktGerät);
    for (auto _ : state) {
        const qsizetype vorher = Leitungsbytes(*umgebung->direktGerät);
        const auto ergebnis =
            Direktverbindung::Herstellen(umgebung->direktVerbindung, einstellungen, beobachter);
        const QByteArray antwort =
            umgebung->direktVerbindung.PlovaBefehl(Plova::BefehlZuordnungstabelle);
        if (ergebnis != Direktverbindung::Ergebnis::Verbunden ||
            antwort.size() != 1 + 250 * 21 - 1 + 1) {
            state.SkipWithError("not connected or an incomplete reply");
            return;
        }
        const qsizetype bytes = umgebung->direktGerät->Empfangen().size() +
                                umgebung->direktGerät->Gesendet().size() - vorher;
        leitungszeiten[QStringLiteral("BM_Direktmodus")] =
            double(bytes) * BitsJeByte / BaudDirekt + EigeneWartezeit;
        state.counters["Leitungsbytes"] = double(bytes);
    }
}
BENCHMARK(BM_Direktmodus)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Reiseplanorte(benchmark::State& state)
{
    QList<Reiseplanorte::Flugzeile> markiert;
    for (int i = 1; i <= 19; ++i)
        markiert.append({QStringLiteral("%1Ort %1").arg(i, -5), i});
    const QByteArray block = Reiseplanorte::Ortsblock(markiert);
    for (auto _ : state) {
        const qsizetype vorher = umgebung->Leitungsbytes();
        Reiseplanorte::OrteSchreiben(umgebung->verbindung, markiert);
        if (umgebung->gerät->DatenLesen().orte != block) {
            state.SkipWithError("the sites were not written");
            return;
        }
        const qsizetype bytes = umgebung->Leitungsbytes() - vorher;
        leitungszeiten[QStringLiteral("BM_Reiseplanorte")] = double(bytes) * BitsJeByte / Baud;
        state.counters["Leitungsbytes"] = double(bytes);
        // The command closes the port; the reading benchmarks, run in any order, need it open.
        state.PauseTiming();
        umgebung->verbindung.PlovaPortOeffnen();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Reiseplanorte)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void Ausgeben(const Benchhilfe::Medianbericht& bericht, const char* was, const char* name)
{
    const auto zeit = bericht.Zeit(name);
    const double leitung = leitungszeiten.value(QString::fromLatin1(name));
    if (!zeit || leitung <= 0)
        return;
    const double sekunden = *zeit / 1000.0; // the benchmarks report milliseconds
    std::printf("%s: %.3fx the wire time", was, sekunden / leitung);
    if (QByteArray(name) != "BM_Direktmodus")
        std::printf(", %.0f bytes/s", leitung * Baud / BitsJeByte / sekunden);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    QCoreApplication anwendung(argc, argv);
    // The site write ends with its success message.
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    Benchhilfe::Argumente argumente(argc, argv, 3);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Umgebung bereit;
    umgebung = &bereit;

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nControl unit at %d baud, %d bits a byte (medians):\n", Baud, BitsJeByte);
    Ausgeben(bericht, "flight records, 100", "BM_Flugdaten");
    Ausgeben(bericht, "assignment table, 250 entries", "BM_Zuordnungstabelle");
    Ausgeben(bericht, "19 release sites written (version, deletion, block)", "BM_Reiseplanorte");
    std::printf("  the line's own floor here (bare single-byte exchanges, no program): %.3fx\n",
                Leitungsboden(Baud, BitsJeByte));
    std::printf("Direct mode at %d baud (medians):\n", BaudDirekt);
    Ausgeben(bericht, "connection and a table of 250 entries, its own waits added",
             "BM_Direktmodus");
    umgebung = nullptr;
    benchmark::Shutdown();
    return 0;
}
