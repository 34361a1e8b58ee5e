// The start-up from constructing the main window until it shows the race schedule, offscreen,
// on an association of 300 fanciers and 15,000 pigeons. The intro's five seconds are cut to
// the shortest wait and the update server refuses at once, so the time is the program's own
// work. Target: under one second.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Inifile.h"
#include "Installation.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <QTcpServer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int vereine = 15;
constexpr int züchterJeVerein = 20;
constexpr int taubenJeZüchter = 50;

// Any message box means the start went wrong: it is counted and answered No.
class ZählendeDialoge : public Dialogdienst
{
public:
    int MsgBox(const QString& text, int, const QString&) override
    {
        ++meldungen;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return vbNo;
    }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString DateiWählen(const Dateiwahl&) override { return {}; }
    int meldungen = 0;
};

void VereinigungAnlegen(const QString& datei)
{
    Installation::DatenbankAnlegen(datei);
    Datenbankverbindung datenbank(datei);
    Transaktion transaktion(datenbank);
    datenbank.Ausführen("INSERT INTO RV (KVNr, RVNr, Name) VALUES (4, 12, 'RV Bench')");
    datenbank.Ausführen("INSERT INTO Vereine (VNr) VALUES (100)");
    for (int v = 1; v <= vereine; ++v) {
        datenbank.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (?, ?)",
                            {v, QStringLiteral("Verein %1").arg(v)});
        for (int z = 1; z <= züchterJeVerein; ++z) {
            datenbank.Ausführen("INSERT INTO Züchter (KV, RV, VNr, ZNr, Name) "
                                "VALUES (4, 12, ?, ?, ?)",
                                {v, z, QStringLiteral("Züchter %1-%2").arg(v).arg(z)});
            const qint64 id = datenbank.LetzteEingefügteID();
            for (int t = 1; t <= taubenJeZüchter; ++t)
                datenbank.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, "
                                    "LfdNr, ERing) VALUES (?, 'DV', 24, ?, ?, 'FFFFFFFFFF')",
                                    {id, 600 + v, z * 1000 + t});
        }
    }
    transaktion.Bestätigen();
}

quint16 AbgewiesenerPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

std::shared_ptr<ZählendeDialoge> dialoge;

void BM_Programmstart(benchmark::State& state)
{
    for (auto _ : state) {
        FRMMAIN hauptfenster;
        const bool weiter = hauptfenster.Form_Load();
        state.PauseTiming();
        hauptfenster.close();
        state.ResumeTiming();
        if (!weiter || dialoge->meldungen > 0) {
            state.SkipWithError("the start-up did not reach the main list");
            break;
        }
    }
}
BENCHMARK(BM_Programmstart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication app(argc, argv);
    QTemporaryDir ordner;
    Programmordner::Setzen(ordner.path());
    VereinigungAnlegen(Programmordner::Datei(QStringLiteral("Stamm.mdb")));
    Inifile ini;
    ini.File(Programmordner::Datei(QStringLiteral("Brevolux.ini")));
    ini.LongValue(QStringLiteral("Brevolux"), QStringLiteral("UpdAO2021"), 1);
    ini.StringValue(QStringLiteral("Brevolux"), QStringLiteral("UpdateServer"),
                    QStringLiteral("http://127.0.0.1:%1/").arg(AbgewiesenerPort()));
    ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
    dialoge = std::make_shared<ZählendeDialoge>();
    DialogdienstSetzen(dialoge);
    Zeitdienst::WartefaktorSetzen(0.0);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
