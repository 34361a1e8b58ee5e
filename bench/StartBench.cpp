// The start-up from constructing the main window until it shows the race schedule, offscreen,
// on an association of 300 fanciers and 15,000 pigeons with a season's flight data (15 races,
// 30 pigeons of every fancier in each: 135,000 rows, two thirds of them clocked). The intro's
// five seconds are cut to the shortest wait and the update server refuses at once, so the time
// is the program's own work. Target: under one second, with and without files beside the
// database: the plain start (its full check of the file included), the start after a kill with
// the program's own log beside the file (checked with it on a copy, taken in), and the start
// with another installation's log beside it (the file alone checked on a copy, the clerk told,
// the log put aside). Beside them, the checks of the file alone: opening (/0) and SQLite's
// integrity check (/1), and the checked opening of the start (the check, the switch into the
// log and the run's first mark): a plain start less that is the rest of the start (the lock,
// the window, the ini, the intro, the upgrade, the race schedule).

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Datenbankdatei.h"
#include "Datenbankumbau.h"
#include "FRMMAIN.h"
#include "Inifile.h"
#include "Installation.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Stammdateien.h"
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
constexpr int gesetztJeZüchter = 30;

// Every message box is counted and answered No; a start that shows one it should not went wrong.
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

// Every race with every fancier, his clock and 30 of his pigeons (another 30 each week).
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
    // As a start leaves it: the files of a killed run have had their upgrade.
    DatenbankKonvertieren(datenbank);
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

// Lays the files down by path, replacing what lies there; false when that fails.
bool Hinlegen(const QMap<QString, QByteArray>& dateien)
{
    for (auto datei = dateien.cbegin(); datei != dateien.cend(); ++datei) {
        QFile ziel(datei.key());
        if (!ziel.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            ziel.write(datei.value()) != datei.value().size())
            return false;
    }
    return true;
}

// One start on the files laid down; `meldungen` message boxes expected, and whether the log
// beside the file went aside afterwards (the files put aside are removed, off the clock).
void StartMitBeilage(benchmark::State& state, const QMap<QString, QByteArray>& dateien,
                     int meldungen, bool beiseite)
{
    const QString beiseitegelegt = Programmordner::Datenbankdatei() + QStringLiteral("-wal.fremd");
    for (auto _ : state) {
        state.PauseTiming();
        if (!Hinlegen(dateien)) {
            state.SkipWithError("the files could not be laid down");
            return;
        }
        dialoge->meldungen = 0;
        state.ResumeTiming();
        FRMMAIN hauptfenster;
        const bool weiter = hauptfenster.Form_Load();
        state.PauseTiming();
        hauptfenster.close();
        const bool richtig =
            weiter && dialoge->meldungen == meldungen && QFile::exists(beiseitegelegt) == beiseite;
        QFile::remove(beiseitegelegt);
        QFile::remove(Programmordner::Datenbankdatei() + QStringLiteral("-shm.fremd"));
        state.ResumeTiming();
        if (!richtig) {
            state.SkipWithError("the start-up did not end as it should");
            break;
        }
    }
}

// What a kill leaves: the file and the program's own log with a last change beside it.
QMap<QString, QByteArray> abbruch;

void BM_Programmstart_nach_Abbruch(benchmark::State& state)
{
    StartMitBeilage(state, abbruch, 0, false);
}
BENCHMARK(BM_Programmstart_nach_Abbruch)->Unit(benchmark::kMillisecond);

// The file with the log of another installation's run beside it.
QMap<QString, QByteArray> fremd;

void BM_Programmstart_mit_fremdem_Protokoll(benchmark::State& state)
{
    StartMitBeilage(state, fremd, 1, true);
}
BENCHMARK(BM_Programmstart_mit_fremdem_Protokoll)->Unit(benchmark::kMillisecond);

// Opening the file alone, and checking it fully as every start does.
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
    ->Arg(static_cast<int>(Datenbankdatei::Prüfung::Öffnen))
    ->Arg(static_cast<int>(Datenbankdatei::Prüfung::Gründlich))
    ->Unit(benchmark::kMillisecond);

// The opening of a plain start, after its check; closing again (back to the rollback journal) is
// not timed.
void BM_GeprüftÖffnen(benchmark::State& state)
{
    for (auto _ : state) {
        StammdatenbankGeprüftÖffnen();
        state.PauseTiming();
        Datenbank.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GeprüftÖffnen)->Unit(benchmark::kMillisecond);

// The file and its log as a run killed after a change leaves them: copied while the program's
// connection still has them open.
QMap<QString, QByteArray> AbbruchAufnehmen(const QString& datei)
{
    QMap<QString, QByteArray> dateien;
    Datenbankverbindung datenbank(datei);
    datenbank.VorausprotokollFühren();
    datenbank.Ausführen("UPDATE Züchter SET Name=Name || '.' WHERE ID % 10 = 0");
    for (const QString& name : QStringList{datei} + Stammdateien::Begleitdateien(datei)) {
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
    // Another installation: a copy of the file that a run of its own has marked, killed in turn.
    QTemporaryDir andererOrdner;
    const QString anderer = andererOrdner.filePath(QStringLiteral("Stamm.mdb"));
    QFile::copy(Programmordner::Datenbankdatei(), anderer);
    Datenbankverbindung(anderer).VorausprotokollFühren();
    const QMap<QString, QByteArray> anderes = AbbruchAufnehmen(anderer);
    const QString stamm = Programmordner::Datenbankdatei();
    fremd = {{stamm, abbruch[stamm]},
             {stamm + QStringLiteral("-wal"), anderes[anderer + QStringLiteral("-wal")]},
             {stamm + QStringLiteral("-shm"), anderes[anderer + QStringLiteral("-shm")]}};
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
