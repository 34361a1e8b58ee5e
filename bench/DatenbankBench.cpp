// The database layer as the program runs it (its write-ahead log with its own checkpoints and
// marks, its sync and cache settings) against plain sqlite3 calls on a copy of the file in WAL
// mode with SQLite's own checkpoint and the same settings:
// - reading 100,000 rows of Taubenflugdaten by field name (whole numbers as the program reads
//   them, the date as a QVariant);
// - single-row commits, and 100,000 rows inserted in one committed transaction, each by
//   statement and through a recordset;
// - the single change right after a big transaction, which must not wait for that transaction's
//   log to go into the file;
// - the look at the program's own locks that comes before each change (twice a transaction),
//   alone on the machine and beside another process that holds 5,000 locks of its own.
// The files lie under TMPDIR: on a disk there, every commit syncs. Prints layer/plain ratios of
// the medians of repetitions (5 unless --benchmark_repetitions says otherwise).

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Feldwerte.h"
#include "Installation.h"
#include "Sperrwache.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int flüge = 10;
constexpr int züchter = 100;
constexpr int taubenJeZüchter = 100;
constexpr int tauben = züchter * taubenJeZüchter;
constexpr int zeilen = flüge * tauben;
// Races 1 to 10 hold the rows read; races 11 to 20 take the rows inserted in bulk, races 21 to
// 30 those committed one by one.
constexpr int ersterMassenflug = flüge + 1;
constexpr int ersterEinzelflug = 2 * flüge + 1;
// Single-row commits per repetition: the log goes into the file every few hundred.
constexpr int einzelne = 1000;

const char* const lesen = "SELECT * FROM Taubenflugdaten";
const char* const einfügen = "INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, "
                             "Benennungen) VALUES (?, ?, ?, ?)";
const char* const masseLöschen = "DELETE FROM Taubenflugdaten WHERE Flugnummer BETWEEN 11 AND 20";
// The layer's side as the program writes it: the statement a QString made once.
const QString einfügenText = QString::fromUtf8(einfügen);

// The plain side: a copy of the file on a connection of its own.
sqlite3* roh = nullptr;

void ausführen(sqlite3* db, const char* sql)
{
    char* meldung = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &meldung) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", meldung);
        std::abort();
    }
}

sqlite3_stmt* vorbereiten(sqlite3* db, const char* sql)
{
    sqlite3_stmt* anweisung = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &anweisung, nullptr) != SQLITE_OK)
        std::abort();
    return anweisung;
}

// The fancier of pigeon i (from 0).
qint64 züchterVon(int i)
{
    return i / taubenJeZüchter + 1;
}

void datenbankFüllen(const QString& datei)
{
    Installation::DatenbankAnlegen(datei);
    Datenbankverbindung db(datei);
    Transaktion transaktion(db);
    db.Ausführen("INSERT INTO Vereine (VNr) VALUES (1)");
    for (int z = 1; z <= züchter; ++z) {
        db.Ausführen("INSERT INTO Züchter (VNr, ZNr) VALUES (1, ?)", {z});
        for (int t = 1; t <= taubenJeZüchter; ++t)
            db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr) "
                         "VALUES (?, 'D', 24, 6013, ?)",
                         {z, z * 1000 + t});
        for (int f = 1; f <= 3 * flüge; ++f)
            db.Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID) VALUES (?, ?)",
                         {f, z});
    }
    const QDateTime ankunft(QDate(2024, 5, 18), QTime(12, 0));
    for (int f = 1; f <= flüge; ++f)
        for (int i = 0; i < tauben; ++i)
            db.Ausführen("INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, "
                         "Ankunft, Uhrnummer, Benennungen) VALUES (?, ?, ?, ?, 1, ?)",
                         {f, züchterVon(i), i + 1,
                          i % 2 ? QVariant(ankunft.addSecs(i)) : QVariant(), i % 256});
    transaktion.Bestätigen();
}

// The layer's file opened as the program opens it, the plain copy with the same settings and
// SQLite's own checkpoint.
void öffnen(const QString& datei, const QString& kopie)
{
    datenbankFüllen(datei);
    if (!QFile::copy(datei, kopie))
        std::abort();
    Datenbank = std::make_unique<Datenbankverbindung>(datei);
    Datenbank->VorausprotokollFühren();
    if (sqlite3_open_v2(QFile::encodeName(kopie).constData(), &roh, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        std::abort();
    ausführen(roh, "PRAGMA journal_mode=WAL");
    for (const char* einstellung : {"synchronous", "cache_size", "foreign_keys"}) {
        const QString wert =
            Datenbank->Einzelwert(QStringLiteral("PRAGMA ") + einstellung).toString();
        ausführen(roh, QStringLiteral("PRAGMA %1=%2").arg(einstellung, wert).toUtf8());
    }
}

// What each reader adds up, so that both do the same work.
struct Summe
{
    qint64 zahlen = 0;
    qint64 sekunden = 0;
};

void BM_Lesen_Schicht(benchmark::State& state)
{
    for (auto _ : state) {
        Summe summe;
        auto zeilen = Datenbank->Abfrage(lesen);
        for (; !zeilen.Ende(); zeilen.ZumNächsten()) {
            summe.zahlen += zeilen.Zahl("Flugnummer") + zeilen.Zahl("TaubenID") +
                            zeilen.Zahl("ZüchterID") + zeilen.Zahl("Uhrnummer") +
                            zeilen.Zahl("Benennungen");
            if (!state.range(0))
                continue;
            const QVariant ankunft = zeilen.Wert("Ankunft");
            if (!ankunft.isNull())
                summe.sekunden += ankunft.toDateTime().time().msecsSinceStartOfDay();
        }
        benchmark::DoNotOptimize(summe);
    }
    state.SetItemsProcessed(state.iterations() * zeilen);
}

void BM_Lesen_Roh(benchmark::State& state)
{
    sqlite3_stmt* anweisung = vorbereiten(roh, lesen);
    // Column positions as the table declares them.
    enum {
        flugnummer = 0,
        züchterID = 1,
        taubenID = 2,
        ankunftSpalte = 3,
        uhrnummer = 4,
        benennungen = 5
    };
    for (auto _ : state) {
        Summe summe;
        while (sqlite3_step(anweisung) == SQLITE_ROW) {
            summe.zahlen += sqlite3_column_int64(anweisung, flugnummer) +
                            sqlite3_column_int64(anweisung, taubenID) +
                            sqlite3_column_int64(anweisung, züchterID) +
                            sqlite3_column_int64(anweisung, uhrnummer) +
                            sqlite3_column_int64(anweisung, benennungen);
            if (state.range(0) && sqlite3_column_type(anweisung, ankunftSpalte) != SQLITE_NULL) {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(anweisung, ankunftSpalte));
                const QString ankunft =
                    QString::fromUtf8(text, sqlite3_column_bytes(anweisung, ankunftSpalte));
                summe.sekunden += Feldwerte::DatumAusText(ankunft).time().msecsSinceStartOfDay();
            }
        }
        sqlite3_reset(anweisung);
        benchmark::DoNotOptimize(summe);
    }
    sqlite3_finalize(anweisung);
    state.SetItemsProcessed(state.iterations() * zeilen);
}

// A row of one of the tables, taken apart for the binding.
struct Zeile
{
    int flug;
    qint64 züchterID;
    qint64 taube;
    int benennungen;
};

// The next row committed on its own into races 21 to 30 of the file; each file counts its own.
Zeile nächsteEinzelne(int& zähler)
{
    const int i = zähler++;
    return {ersterEinzelflug + i / tauben, züchterVon(i % tauben), i % tauben + 1, i % 256};
}

int einzelneSchicht = 0;
int einzelneRoh = 0;

// Each row a commit of its own, outside a transaction.
template <typename Einfügen>
void einzelnMessen(benchmark::State& state, int& zähler, Einfügen einfügenZeile)
{
    for (auto _ : state)
        einfügenZeile(nächsteEinzelne(zähler));
    state.SetItemsProcessed(state.iterations());
}

void schichtEinfügen(const Zeile& zeile)
{
    Datenbank->Ausführen(einfügenText,
                         {zeile.flug, zeile.züchterID, zeile.taube, zeile.benennungen});
}

void satzEinfügen(Datensatzgruppe& tabelle, const Zeile& zeile)
{
    tabelle.Hinzufügen();
    tabelle.Setzen("Flugnummer", zeile.flug);
    tabelle.Setzen("ZüchterID", zeile.züchterID);
    tabelle.Setzen("TaubenID", zeile.taube);
    tabelle.Setzen("Benennungen", zeile.benennungen);
    tabelle.Speichern();
}

void rohEinfügen(sqlite3_stmt* anweisung, const Zeile& zeile)
{
    sqlite3_bind_int(anweisung, 1, zeile.flug);
    sqlite3_bind_int64(anweisung, 2, zeile.züchterID);
    sqlite3_bind_int64(anweisung, 3, zeile.taube);
    sqlite3_bind_int(anweisung, 4, zeile.benennungen);
    if (sqlite3_step(anweisung) != SQLITE_DONE)
        std::abort();
    sqlite3_reset(anweisung);
}

void BM_Einzeln_Schicht(benchmark::State& state)
{
    einzelnMessen(state, einzelneSchicht, schichtEinfügen);
}

void BM_Einzeln_Datensatzgruppe(benchmark::State& state)
{
    auto tabelle = Datenbank->Tabelle("Taubenflugdaten");
    einzelnMessen(state, einzelneSchicht,
                  [&](const Zeile& zeile) { satzEinfügen(tabelle, zeile); });
}

void BM_Einzeln_Roh(benchmark::State& state)
{
    sqlite3_stmt* anweisung = vorbereiten(roh, einfügen);
    einzelnMessen(state, einzelneRoh, [&](const Zeile& zeile) { rohEinfügen(anweisung, zeile); });
    sqlite3_finalize(anweisung);
}

// 100,000 rows into races 11 to 20 in one transaction, committed; they are deleted again
// outside the timing.
template <typename Einfügen>
void masseMessen(benchmark::State& state, const std::function<void()>& beginnen,
                 const std::function<void()>& bestätigen, const std::function<void()>& löschen,
                 Einfügen einfügenZeile)
{
    for (auto _ : state) {
        beginnen();
        for (int f = ersterMassenflug; f < ersterMassenflug + flüge; ++f)
            for (int i = 0; i < tauben; ++i)
                einfügenZeile({f, züchterVon(i), i + 1, i % 256});
        bestätigen();
        state.PauseTiming();
        löschen();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * zeilen);
}

template <typename Einfügen> void schichtMasseMessen(benchmark::State& state, Einfügen einfügen)
{
    std::unique_ptr<Transaktion> transaktion;
    masseMessen(
        state, [&] { transaktion = std::make_unique<Transaktion>(*Datenbank); },
        [&] {
            transaktion->Bestätigen();
            transaktion.reset();
        },
        [] { Datenbank->Ausführen(QString::fromUtf8(masseLöschen)); }, einfügen);
}

void BM_Masse_Schicht(benchmark::State& state)
{
    schichtMasseMessen(state, schichtEinfügen);
}

void BM_Masse_Datensatzgruppe(benchmark::State& state)
{
    auto tabelle = Datenbank->Tabelle("Taubenflugdaten");
    schichtMasseMessen(state, [&](const Zeile& zeile) { satzEinfügen(tabelle, zeile); });
}

void BM_Masse_Roh(benchmark::State& state)
{
    sqlite3_stmt* anweisung = vorbereiten(roh, einfügen);
    masseMessen(
        state, [] { ausführen(roh, "BEGIN"); }, [] { ausführen(roh, "COMMIT"); },
        [] { ausführen(roh, masseLöschen); },
        [&](const Zeile& zeile) { rohEinfügen(anweisung, zeile); });
    sqlite3_finalize(anweisung);
}

// Outside the timing, a transaction that leaves some 1,500 pages in the log (an import); timed,
// the single change after it; outside the timing again, the import's rows deleted.
constexpr int importZeilen = 1500;
const char* const importLöschen = "DELETE FROM Preisliste";

template <typename Einfügen>
void nachImportMessen(benchmark::State& state, const std::function<void()>& importieren,
                      const std::function<void()>& löschen, int& zähler, Einfügen einfügenZeile)
{
    for (auto _ : state) {
        state.PauseTiming();
        importieren();
        state.ResumeTiming();
        einfügenZeile(nächsteEinzelne(zähler));
        state.PauseTiming();
        löschen();
        state.ResumeTiming();
    }
}

const QString importText = QString(3000, QLatin1Char('x'));

void BM_NachImport_Schicht(benchmark::State& state)
{
    nachImportMessen(
        state,
        [] {
            Transaktion import(*Datenbank);
            for (int i = 0; i < importZeilen; ++i)
                Datenbank->Ausführen("INSERT INTO Preisliste (Eintrag) VALUES (?)", {importText});
            import.Bestätigen();
        },
        [] { Datenbank->Ausführen(QString::fromUtf8(importLöschen)); }, einzelneSchicht,
        schichtEinfügen);
}

void BM_NachImport_Roh(benchmark::State& state)
{
    sqlite3_stmt* anweisung = vorbereiten(roh, einfügen);
    sqlite3_stmt* import = vorbereiten(roh, "INSERT INTO Preisliste (Eintrag) VALUES (?)");
    const QByteArray text = importText.toUtf8();
    nachImportMessen(
        state,
        [&] {
            ausführen(roh, "BEGIN");
            for (int i = 0; i < importZeilen; ++i) {
                sqlite3_bind_text(import, 1, text.constData(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
                if (sqlite3_step(import) != SQLITE_DONE)
                    std::abort();
                sqlite3_reset(import);
            }
            ausführen(roh, "COMMIT");
        },
        [] { ausführen(roh, importLöschen); }, einzelneRoh,
        [&](const Zeile& zeile) { rohEinfügen(anweisung, zeile); });
    sqlite3_finalize(import);
    sqlite3_finalize(anweisung);
}

// Another process that holds `anzahl` locks on a file of its own (every other byte, so that none
// merge) until the object goes.
class Fremdsperren
{
public:
    Fremdsperren(const QString& datei, int anzahl)
    {
        int bereit[2];
        if (::pipe(bereit) != 0)
            std::abort();
        m_prozess = ::fork();
        if (m_prozess == 0) {
            const int offen = ::open(QFile::encodeName(datei).constData(), O_RDWR | O_CREAT, 0600);
            for (int i = 0; i < anzahl; ++i) {
                struct flock sperre = {};
                sperre.l_type = F_WRLCK;
                sperre.l_whence = SEEK_SET;
                sperre.l_start = 2 * i;
                sperre.l_len = 1;
                if (::fcntl(offen, F_SETLK, &sperre) != 0)
                    ::_exit(1);
            }
            const char ja = 1;
            if (::write(bereit[1], &ja, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        char ja = 0;
        if (m_prozess < 0 || ::read(bereit[0], &ja, 1) != 1)
            std::abort();
        ::close(bereit[0]);
        ::close(bereit[1]);
    }
    ~Fremdsperren()
    {
        ::kill(m_prozess, SIGKILL);
        ::waitpid(m_prozess, nullptr, 0);
    }
    Fremdsperren(const Fremdsperren&) = delete;
    Fremdsperren& operator=(const Fremdsperren&) = delete;

private:
    pid_t m_prozess = -1;
};

QString sperrdatei;

// Argument: the locks the other process holds.
void BM_Sperrwache(benchmark::State& state)
{
    const Fremdsperren fremde(sperrdatei, static_cast<int>(state.range(0)));
    Sperrwache wache(Datenbank->Pfad(), Datenbank->Pfad());
    for (auto _ : state)
        if (!wache.Verloren().isEmpty())
            std::abort();
    state.SetItemsProcessed(state.iterations());
}

// Argument 1: also the arrival as QDateTime; 0: the five whole numbers only.
BENCHMARK(BM_Lesen_Schicht)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lesen_Roh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Einzeln_Schicht)->Iterations(einzelne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Einzeln_Datensatzgruppe)->Iterations(einzelne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Einzeln_Roh)->Iterations(einzelne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Masse_Schicht)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Masse_Datensatzgruppe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Masse_Roh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NachImport_Schicht)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NachImport_Roh)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sperrwache)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    // Single runs of these vary by a third from one to the next: the ratios take medians.
    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    QTemporaryDir ordner;
    öffnen(ordner.filePath("Stamm.mdb"), ordner.filePath("Roh.mdb"));
    sperrdatei = ordner.filePath("Fremd.sperren");

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nLayer / plain sqlite3 in WAL mode (medians):\n");
    bericht.VerhältnisAusgeben("read by field name", "BM_Lesen_Schicht/1", "BM_Lesen_Roh/1");
    bericht.VerhältnisAusgeben("read numbers only", "BM_Lesen_Schicht/0", "BM_Lesen_Roh/0");
    bericht.VerhältnisAusgeben("commits by statement", "BM_Einzeln_Schicht", "BM_Einzeln_Roh");
    bericht.VerhältnisAusgeben("commits by recordset", "BM_Einzeln_Datensatzgruppe",
                               "BM_Einzeln_Roh");
    bericht.VerhältnisAusgeben("bulk insert by statement", "BM_Masse_Schicht", "BM_Masse_Roh");
    bericht.VerhältnisAusgeben("bulk insert by recordset", "BM_Masse_Datensatzgruppe",
                               "BM_Masse_Roh");
    bericht.VerhältnisAusgeben("the change after an import", "BM_NachImport_Schicht",
                               "BM_NachImport_Roh");
    bericht.VerhältnisAusgeben("lock watch beside 5,000 foreign locks / alone",
                               "BM_Sperrwache/5000", "BM_Sperrwache/0");
    Datenbank.reset();
    sqlite3_close(roh);
    benchmark::Shutdown();
    return 0;
}
