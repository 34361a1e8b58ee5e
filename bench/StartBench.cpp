// The start-up from constructing the main window until it shows the race schedule, offscreen,
// on an association of 300 fanciers and 15,000 pigeons with a season's flight data (15 races,
// 20 pigeons of every fancier in each, two thirds of them clocked). The intro's five seconds
// are cut to the shortest wait and the update server refuses at once, so the time is the
// program's own work. Target: under one second. Beside it: the start after a kill, with the
// program's own log beside the file (copied aside, checked with it, taken in), and SQLite's
// checks of the file alone: the quick one (/1) that every start runs, the thorough one (/2)
// that a start runs on the file with a journal or log beside it.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Datenbankdatei.h"
#include "FRMMAIN.h"
#include "Inifile.h"
#include "Installation.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTcpServer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int vereine = 15;
constexpr int züchterJeVerein = 20;
constexpr int taubenJeZüchter = 50;
constexpr int flüge = 15;
constexpr int gesetztJeZüchter = 20;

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

// Every race with every fancier, his clock and 20 of his pigeons (another 20 each week).
void SaisonAnlegen(Datenbankverbindung& datenbank)
{
    const QList<qint64> züchter = [&] {
        QList<qint64> ids;
        auto liste = datenbank.Abfrage("SELECT ID FROM Züchter ORDER BY ID");
        for (; !liste.Ende(); liste.ZumNächsten())
            ids.append(liste.Wert(0).toLongLong());
        return ids;
    }();
    for (int f = 1; f <= flüge; ++f) {
        datenbank.Ausführen("INSERT INTO Orte (Name, Länge, Breite) VALUES (?, ?, ?)",
                            {QStringLiteral("Ort %1").arg(f), 4000000 + f * 10000, 49000000});
        const qint64 ort = datenbank.LetzteEingefügteID();
        const QDateTime auflass(QDate(2024, 5, 4).addDays(7 * (f - 1)), QTime(7, 0));
        datenbank.Ausführen("INSERT INTO Flüge (Nummer, OrtID, Auflaß) VALUES (?, ?, ?)",
                            {f, ort, auflass});
        for (const qint64 id : züchter) {
            datenbank.Ausführen("INSERT INTO ZüchterEntfernungen (ZüchterID, OrtID, Entfernung) "
                                "VALUES (?, ?, ?)",
                                {id, ort, 200000 + id * 100});
            datenbank.Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID, TGesetzt) "
                                "VALUES (?, ?, ?)",
                                {f, id, gesetztJeZüchter});
            datenbank.Ausführen(
                "INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, Gestellt, "
                "Kontrolle, Kontrollschlag) VALUES (?, ?, 1, ?, ?, ?)",
                {f, id, auflass.addDays(-1), auflass.addDays(1), auflass.addDays(1).addSecs(4)});
            for (int t = 0; t < gesetztJeZüchter; ++t) {
                const qint64 taube = (id - 1) * taubenJeZüchter + 1 +
                                     ((f - 1) * gesetztJeZüchter + t) % taubenJeZüchter;
                datenbank.Ausführen(
                    "INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, Ankunft, "
                    "Uhrnummer, Benennungen) VALUES (?, ?, ?, ?, ?, ?)",
                    {f, id, taube,
                     t % 3 ? QVariant(auflass.addSecs(4 * 3600 + id * 7 + t)) : QVariant(),
                     t % 3 ? 1 : 0, t % 8});
            }
        }
    }
}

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
    SaisonAnlegen(datenbank);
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

// What a kill leaves: the file and the program's own log with a last change beside it.
QMap<QString, QByteArray> abbruch;

void BM_Programmstart_nach_Abbruch(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        for (auto datei = abbruch.cbegin(); datei != abbruch.cend(); ++datei) {
            QFile ziel(datei.key());
            if (!ziel.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                ziel.write(datei.value()) != datei.value().size()) {
                state.SkipWithError("the files of the kill could not be laid down");
                return;
            }
        }
        state.ResumeTiming();
        FRMMAIN hauptfenster;
        const bool weiter = hauptfenster.Form_Load();
        state.PauseTiming();
        hauptfenster.close();
        const bool aufgenommen =
            !QFile::exists(Programmordner::Datenbankdatei() + QStringLiteral("-wal.fremd"));
        state.ResumeTiming();
        if (!weiter || dialoge->meldungen > 0 || !aufgenommen) {
            state.SkipWithError("the start-up did not take the log in without a word");
            break;
        }
    }
}
BENCHMARK(BM_Programmstart_nach_Abbruch)->Unit(benchmark::kMillisecond);

// Opening and checking the file: quickly (every start), thoroughly (a start that finds a
// journal or log beside the file).
void BM_Prüfung(benchmark::State& state)
{
    const QString datei = Programmordner::Datenbankdatei();
    const auto prüfung = static_cast<Datenbankdatei::Prüfung>(state.range(0));
    for (auto _ : state)
        if (!Datenbankdatei::Schaden(datei, prüfung).isEmpty()) {
            state.SkipWithError("the benchmark database is damaged");
            break;
        }
}
BENCHMARK(BM_Prüfung)
    ->Arg(static_cast<int>(Datenbankdatei::Prüfung::Schnell))
    ->Arg(static_cast<int>(Datenbankdatei::Prüfung::Gründlich))
    ->Unit(benchmark::kMillisecond);

// The file and its log as a run killed after a change leaves them: copied while the program's
// connection still has them open.
QMap<QString, QByteArray> AbbruchAufnehmen(const QString& datei)
{
    QMap<QString, QByteArray> dateien;
    Datenbankverbindung datenbank(datei);
    datenbank.VorausprotokollFühren();
    datenbank.Ausführen("UPDATE Züchter SET Name=Name || '.' WHERE ID % 10 = 0");
    for (const QString& name : QStringList{datei} + Datenbankdatei::Begleitdateien(datei)) {
        QFile quelle(name);
        if (quelle.open(QIODevice::ReadOnly))
            dateien[name] = quelle.readAll();
    }
    return dateien;
}

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication app(argc, argv);
    QTemporaryDir ordner;
    Programmordner::Setzen(ordner.path());
    VereinigungAnlegen(Programmordner::Datei(QStringLiteral("Stamm.mdb")));
    std::fprintf(stderr, "Stamm.mdb: %lld bytes\n",
                 static_cast<long long>(QFileInfo(Programmordner::Datenbankdatei()).size()));
    abbruch = AbbruchAufnehmen(Programmordner::Datenbankdatei());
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
