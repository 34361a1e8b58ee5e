// The flight-data export of a race of 250 fanciers (200 own, 50 guests of two other
// associations: three W files) and 10,000 pigeons, each fancier with two clock sets and five
// stake rows, the windows answered at once. Its W phase (from the first progress report to the
// end of the fancier pass with the closing records) against reading the same rows with plain
// prepared statements and writing the same bytes. Prints the ratio of the medians of
// repetitions (5 unless --benchmark_repetitions says otherwise; target: at most 2) and the
// time of every phase of the export.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Flugdatenexport.h"
#include "Programmordner.h"
#include "Zeitdienst.h"
#include "frmMsg.h"
#include "frmfleiter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr int Züchterzahl = 250;
constexpr int Gäste = 50;
constexpr int TaubenJeZüchter = 40;
constexpr int Taubenzahl = Züchterzahl * TaubenJeZüchter;

QDateTime Um(int tag, int stunde, int minute, int sekunde = 0)
{
    return QDateTime(QDate(2026, 5, tag), QTime(stunde, minute, sekunde), Qt::UTC);
}

void Anlegen()
{
    Datenbankverbindung& db = *Datenbank;
    Transaktion t(db);
    db.Ausführen("INSERT INTO RV (KVNr, RVNr, Name) VALUES (12, 3, 'RV')");
    db.Ausführen("INSERT INTO Flugleiter (Nummer, FLName) VALUES ('012-2023', 'Lehmann')");
    for (int v = 1; v <= 10; ++v)
        db.Ausführen("INSERT INTO Vereine (VNr, Name, Verband) VALUES (?, ?, ?)",
                     {v, QStringLiteral("Verein %1").arg(v), 6000 + v});
    db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (100, 'Fremde')");
    db.Ausführen("INSERT INTO Orte (Name, Platz, Länge, Breite, VID) VALUES "
                 "('Reims', 'Champagne', 4021230, 49151230, 17)");
    db.Ausführen("INSERT INTO Flüge (Nummer, OrtID, Auflaß, Art, Medaille) VALUES (1, 1, ?, 0, 2)",
                 {Um(9, 7, 30)});
    for (int z = 0; z < Züchterzahl; ++z) {
        const bool gast = z >= Züchterzahl - Gäste;
        db.Ausführen("INSERT INTO Züchter (KV, RV, VNr, FremdVerein, ZNr, Name, Breite, Länge, "
                     "Aktiv, MGNummer) VALUES (?, ?, ?, ?, ?, ?, 51012345, 7123456, 0, ?)",
                     {gast ? (z % 2 ? 7 : 9) : 12, gast ? (z % 2 ? 5 : 1) : 3,
                      gast ? 100 : z % 10 + 1, gast ? z % 10 + 1 : 0, z + 1,
                      QStringLiteral("Züchter Nummer %1").arg(z), z});
        const qint64 id = db.LetzteEingefügteID();
        db.Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID, TGesetzt) "
                     "VALUES (1, ?, ?)",
                     {id, TaubenJeZüchter});
        for (int uhr = 1; uhr <= 2; ++uhr)
            db.Ausführen("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, Gestellt, "
                         "Kontrolle, Kontrollschlag) VALUES (1, ?, ?, ?, ?, ?)",
                         {id, uhr, Um(8, 18, 30), Um(9, 20, 15, 10),
                          QDateTime(QDate(1899, 12, 30), QTime(20, 15, 42), Qt::UTC)});
        for (int spiel = 1; spiel <= 5; ++spiel)
            db.Ausführen("INSERT INTO Geldsätze (Flugnummer, ZüchterID, SpielNr, K1, K2, K3, "
                         "K4, K5, K6, K7, K8, K9, Poul1, Poul2, Poul3, Poul4, Sieg1, Sieg2, "
                         "Sieg3, Sieg4, Toto, SerieA, SerieB) VALUES (1, ?, ?, 5, 0, 0, 0, 0, "
                         "0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 12, 3, 0)",
                         {id, spiel});
        for (int n = 0; n < TaubenJeZüchter; ++n) {
            db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                         "Geschlecht, ERing) VALUES (?, 'D', 26, 6013, ?, 'W', '0A1B2C3D4E')",
                         {id, z * TaubenJeZüchter + n});
            db.Ausführen("INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, "
                         "Ankunft, Uhrnummer, Benennungen, AktionSK, Sonderserie, Klasse1, "
                         "Sieg1, SerieA1, Toto2) VALUES (1, ?, ?, ?, 1, 129, 3, 0, 1, 1, 3, 1)",
                         {id, db.LetzteEingefügteID(), Um(9, 14, n % 60, n % 60)});
        }
    }
    t.Bestätigen();
}

// Saves every W file under its proposed name in the program folder; answers every box with
// Yes or OK.
class Dateidienst : public Benchhilfe::Zustimmung
{
public:
    QString DateiWählen(const Dateiwahl& wahl) override
    {
        return Programmordner::Datei(wahl.dateiname);
    }
};

// Confirms the race-manager pick and the message window as soon as they are shown.
class Fensterbestätigung : public QObject
{
public:
    Fensterbestätigung()
    {
        m_takt.setInterval(1);
        connect(&m_takt, &QTimer::timeout, this, [] {
            QWidget* fenster = QApplication::activeModalWidget();
            if (auto* leiter = qobject_cast<frmfleiter*>(fenster)) {
                leiter->cmdOK_Click();
            } else if (auto* mitteilung = qobject_cast<frmMsg*>(fenster)) {
                mitteilung->WetterA->setText(QStringLiteral("sonnig"));
                mitteilung->cmdok_Click();
            }
        });
        m_takt.start();
    }

private:
    QTimer m_takt;
};

Benchhilfe::Phasenuhr* phasenuhr = nullptr;

// The phases of one run in milliseconds, from its marks: up to the W progress (checks, windows,
// the fanciers' query), the W files, the message window with the weather records, S and T.
struct Phasen
{
    double vorlauf, wDateien, mitteilung, s, t;
};

Phasen Exportieren()
{
    phasenuhr->marken.clear();
    phasenuhr->uhr.start();
    ExportW(*Datenbank, 1, false);
    const qint64 ende = phasenuhr->uhr.nsecsElapsed();
    const auto& m = phasenuhr->marken; // W 0, W 100, S 0, S 100, then T's
    if (m.size() < 4)
        std::abort();
    const auto ms = [](qint64 ns) { return static_cast<double>(ns) / 1e6; };
    return {ms(m[0]), ms(m[1] - m[0]), ms(m[2] - m[1]), ms(m[3] - m[2]), ms(ende - m[3])};
}

void BM_Export(benchmark::State& state)
{
    Phasen summe{};
    for (auto _ : state) {
        const Phasen p = Exportieren();
        summe.vorlauf += p.vorlauf;
        summe.wDateien += p.wDateien;
        summe.mitteilung += p.mitteilung;
        summe.s += p.s;
        summe.t += p.t;
    }
    const auto mittel = [&](double wert) {
        return benchmark::Counter(wert / static_cast<double>(state.iterations()));
    };
    state.counters["vorlauf_ms"] = mittel(summe.vorlauf);
    state.counters["W_ms"] = mittel(summe.wDateien);
    state.counters["mitteilung_ms"] = mittel(summe.mitteilung);
    state.counters["S_ms"] = mittel(summe.s);
    state.counters["T_ms"] = mittel(summe.t);
}

// The W phase alone, as the ratio's numerator.
void BM_WDateien(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(Exportieren().wDateien / 1000.0);
    state.SetItemsProcessed(state.iterations() * Taubenzahl);
}

// Every value of a statement's rows, summed so that the reading is not optimized away.
qint64 AlleWerte(sqlite3_stmt* anweisung)
{
    qint64 summe = 0;
    while (sqlite3_step(anweisung) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(anweisung); ++i)
            summe += sqlite3_column_bytes(anweisung, i) + sqlite3_column_int64(anweisung, i);
    sqlite3_reset(anweisung);
    return summe;
}

QList<QByteArray> wDateien; // the bytes of the export's W files

// The same rows read with plain prepared statements, the same bytes written.
void BM_Lesen(benchmark::State& state)
{
    sqlite3_stmt* züchter = Benchhilfe::Vorbereiten(
        "SELECT Züchter.ID, KV, RV, VNr, FremdVerein, ZNr, Name, Breite, Länge, Aktiv, "
        "MGNummer, Fernabschlag, TGesetzt FROM Züchter, Züchterflugdaten WHERE Züchter.ID = "
        "Züchterflugdaten.ZüchterID AND Flugnummer=1 ORDER BY VNr, KV, RV, FremdVerein, ZNr");
    sqlite3_stmt* uhren =
        Benchhilfe::Vorbereiten("SELECT Uhrnummer, Gestellt, Kontrolle, Kontrollschlag "
                                "FROM Uhren WHERE ZüchterID=? AND Flugnummer=? ORDER BY "
                                "Uhrnummer");
    sqlite3_stmt* tauben = Benchhilfe::Vorbereiten(
        "SELECT * FROM Tauben CROSS JOIN Taubenflugdaten WHERE Tauben.ID = "
        "TaubenID AND Tauben.ZüchterID=? AND Flugnummer=? ORDER BY Land, LfdNr");
    sqlite3_stmt* geld = Benchhilfe::Vorbereiten(
        "SELECT * FROM Geldsätze WHERE ZüchterID=? AND Flugnummer=? ORDER BY SpielNr");
    sqlite3_stmt* rest = Benchhilfe::Vorbereiten(
        "SELECT (SELECT Count(*) FROM Züchter WHERE VNr<>100 AND ID NOT IN (SELECT ZüchterID "
        "FROM Züchterflugdaten WHERE Flugnummer=1)), (SELECT group_concat(Name) FROM Vereine), "
        "(SELECT group_concat(Name) FROM Flüge, Orte WHERE Orte.ID = Flüge.OrtID)");
    qint64 summe = 0;
    for (auto _ : state) {
        while (sqlite3_step(züchter) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(züchter, 0);
            for (int i = 1; i < sqlite3_column_count(züchter); ++i)
                summe += sqlite3_column_bytes(züchter, i) + sqlite3_column_int64(züchter, i);
            for (sqlite3_stmt* s : {uhren, tauben, geld}) {
                sqlite3_bind_int64(s, 1, id);
                sqlite3_bind_int(s, 2, 1);
                summe += AlleWerte(s);
            }
        }
        sqlite3_reset(züchter);
        summe += AlleWerte(rest);
        for (int i = 0; i < wDateien.size(); ++i) {
            const QByteArray pfad =
                QFile::encodeName(Programmordner::Datei(QStringLiteral("roh%1.D00").arg(i)));
            std::FILE* datei = std::fopen(pfad.constData(), "wb");
            std::fwrite(wDateien[i].constData(), 1, size_t(wDateien[i].size()), datei);
            std::fflush(datei);
            fsync(fileno(datei));
            std::fclose(datei);
        }
    }
    benchmark::DoNotOptimize(summe);
    for (sqlite3_stmt* s : {züchter, uhren, tauben, geld, rest})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * Taubenzahl);
}

BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WDateien)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lesen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication anwendung(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 5, 20), QTime(10, 0), Qt::UTC));
    Anlegen();
    DialogdienstSetzen(std::make_shared<Dateidienst>());
    Fensterbestätigung bestätigung;
    Benchhilfe::Phasenuhr uhr;
    HauptfensterSetzen(&uhr);
    phasenuhr = &uhr;
    Exportieren();
    for (const QString& name : QDir(Programmordner::Datei(QString())).entryList({"W*.D00"})) {
        QFile datei(Programmordner::Datei(name));
        if (!datei.open(QIODevice::ReadOnly))
            std::abort();
        wDateien << datei.readAll();
    }

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nFlight-data export / plain SQLite (medians; target: at most 2):\n");
    bericht.VerhältnisAusgeben("W files of 250 fanciers and 10,000 pigeons", "BM_WDateien",
                               "BM_Lesen");
    benchmark::Shutdown();
    HauptfensterSetzen(nullptr);
    DialogdienstSetzen(nullptr);
    return 0;
}
