// The flight-data import of a W file of 250 fanciers and 10,000 pigeons, each fancier with two
// clock sets and five stake records, into a database that holds none of them (the clubs and the
// race only), the nomination checks switched off. Against the plain SQLite floor: the same rows
// inserted into the same tables with prepared statements in one transaction with its commit.
// Prints the ratio of the medians of repetitions (5 unless --benchmark_repetitions says
// otherwise; target: at most 2), the time of every phase of the import, and the check of the
// whole file against its records before the import, alone, as a share of the import. The import
// beside a program folder of 10 and of 10,000 entries, with its nomination pass printed for each:
// the settings it reads pay the name check, which lists the folder.

#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Flugdatenimport.h"
#include "Globale.h"
#include "Programmordner.h"
#include "Uebergabedatei.h"
#include "Vorpruefung.h"
#include "Wanduhr.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int Züchterzahl = 250;
constexpr int TaubenJeZüchter = 40;
constexpr int Taubenzahl = Züchterzahl * TaubenJeZüchter;

QDateTime Um(int tag, int stunde, int minute, int sekunde = 0)
{
    return QDateTime(QDate(2026, 5, tag), QTime(stunde, minute, sekunde), Qt::UTC);
}

// The file as the export writes it: header, then per fancier his record, two clock records,
// his pigeons and five stake records, then the next-race record.
QByteArray Datei()
{
    using namespace Übergabedatei;
    QByteArray datei = Versionszeile(QStringLiteral("1.0.0"), QDate(2026, 5, 20));
    datei += Kopfsatz({Um(9, 7, 30), "Reims", "", 49151230, 4021230, "012-2023"});
    for (int z = 0; z < Züchterzahl; ++z) {
        const Züchterdaten züchter{z % 10 + 1,
                                   0,
                                   z + 1,
                                   TaubenJeZüchter,
                                   QStringLiteral("Züchter Nummer %1").arg(z),
                                   51012340,
                                   7123450,
                                   0,
                                   z};
        const QByteArray schlüssel = Züchterschlüssel(züchter);
        datei += Züchtersatz(züchter);
        for (int uhr = 1; uhr <= 2; ++uhr)
            datei += Uhrensatz(schlüssel,
                               {uhr, Um(8, 18, 30), Um(9, 20, 15, 10),
                                QDateTime(Wanduhr::TagNull, QTime(20, 15, 42), Qt::UTC)},
                               false);
        for (int n = 0; n < TaubenJeZüchter; ++n) {
            Taubendaten taube{
                "D", 26, 6013,        z * TaubenJeZüchter + n, "w", 1, Um(9, 14, n, n), 129, 3,
                0,   {}, "0A1B2C3D4E"};
            taube.einsätze[0] = {1, 0, 1, 0, 3, 0};
            taube.einsätze[1] = {0, 0, 0, 1, 0, 0};
            datei += Taubensatz(schlüssel, taube);
        }
        for (int spiel = 1; spiel <= 5; ++spiel)
            datei += Geldsatz(
                schlüssel, {spiel, {5, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 12, 3, 0}});
    }
    return datei + Folgeflugsatz(std::nullopt, QString(), QStringLiteral("012-2023"));
}

QString pfad;
Benchhilfe::Phasenuhr* phasenuhr = nullptr;

void Leeren()
{
    for (const char* tabelle : {"Geldsätze", "Uhren", "Taubenflugdaten", "Züchterflugdaten",
                                "Tauben", "Züchter", "Flugleiter"})
        Datenbank->Ausführen(QStringLiteral("DELETE FROM ") + QString::fromUtf8(tabelle));
}

// The phases of one run in milliseconds: reading and checking the file up to its progress,
// the records with the pigeons-set repair and the clock sets, the nomination pass, the commit
// between them.
struct Phasen
{
    double vorlauf, sätze, prüfung, abschluss;
};

Phasen Importieren()
{
    phasenuhr->marken.clear();
    phasenuhr->uhr.start();
    if (!ImportW(*Datenbank, pfad))
        std::abort();
    const auto& m = phasenuhr->marken; // records 0, 100, nominations 0, 100
    if (m.size() != 4)
        std::abort();
    const auto ms = [](qint64 ns) { return static_cast<double>(ns) / 1e6; };
    return {ms(m[0]), ms(m[1] - m[0]), ms(m[3] - m[2]), ms(m[2] - m[1])};
}

// The nomination pass of each run of BM_Import (mean over its iterations), by the entries of
// the program folder.
std::map<int, std::vector<double>> prüfungen;

// Range: the entries of the program folder, whose name check each reading of the settings pays.
void BM_Import(benchmark::State& state)
{
    const int einträge = static_cast<int>(state.range(0));
    Benchhilfe::OrdnerFüllen(einträge);
    Phasen summe{};
    for (auto _ : state) {
        state.PauseTiming();
        Leeren();
        state.ResumeTiming();
        const Phasen p = Importieren();
        summe.vorlauf += p.vorlauf;
        summe.sätze += p.sätze;
        summe.prüfung += p.prüfung;
        summe.abschluss += p.abschluss;
    }
    const auto mittel = [&](double wert) {
        return benchmark::Counter(wert / static_cast<double>(state.iterations()));
    };
    state.counters["vorlauf_ms"] = mittel(summe.vorlauf);
    state.counters["saetze_ms"] = mittel(summe.sätze);
    state.counters["pruefung_ms"] = mittel(summe.prüfung);
    state.counters["commit_ms"] = mittel(summe.abschluss);
    if (state.iterations() > 0)
        prüfungen[einträge].push_back(summe.prüfung / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * Taubenzahl);
}

// The check that the import runs before it asks or changes anything, on the file in memory.
void BM_Pruefung(benchmark::State& state)
{
    const QByteArray inhalt = Datei();
    const Dateiart art = Flugdatendatei(Wdialekt());
    for (auto _ : state) {
        const Dateizeilen zeilen = Importzeilen(inhalt);
        if (Vorprüfung(inhalt, zeilen, art))
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * Taubenzahl);
}

void Ausführen(sqlite3_stmt* anweisung)
{
    if (sqlite3_step(anweisung) != SQLITE_DONE)
        std::abort();
    sqlite3_reset(anweisung);
}

// The same rows inserted with plain prepared statements in one transaction.
void BM_Einfügen(benchmark::State& state)
{
    sqlite3* db = Datenbank->Handle();
    sqlite3_stmt* züchter = Benchhilfe::Vorbereiten(
        "INSERT INTO Züchter (RV, KV, VNr, FremdVerein, ZNr, Name, MGNummer, Breite, "
        "Länge) VALUES (3, 12, ?, 0, ?, ?, ?, 51012340, 7123450)");
    sqlite3_stmt* imFlug = Benchhilfe::Vorbereiten(
        "INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID, TGesetzt) VALUES (1, ?, ?)");
    sqlite3_stmt* uhren =
        Benchhilfe::Vorbereiten("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, "
                                "Gestellt, Kontrolle, Kontrollschlag) VALUES (1, ?, ?, "
                                "'2026-05-08 18:30:00', '2026-05-09 20:15:10', "
                                "'1899-12-30 20:15:42')");
    sqlite3_stmt* tauben =
        Benchhilfe::Vorbereiten("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, "
                                "LfdNr, Geschlecht, ERing) VALUES (?, 'D', 26, 6013, ?, "
                                "'w', '0A1B2C3D4E')");
    sqlite3_stmt* flug = Benchhilfe::Vorbereiten(
        "INSERT INTO Taubenflugdaten (Flugnummer, TaubenID, ZüchterID, Ankunft, Uhrnummer, "
        "Benennungen, AktionSK, Sonderserie, Klasse1, Poul1, Sieg1, Toto1, SerieA1, SerieB1, "
        "Klasse2, Poul2, Sieg2, Toto2, SerieA2, SerieB2, Klasse3, Poul3, Sieg3, Toto3, SerieA3, "
        "SerieB3, Klasse4, Poul4, Sieg4, Toto4, SerieA4, SerieB4, Klasse5, Poul5, Sieg5, Toto5, "
        "SerieA5, SerieB5) VALUES (1, ?, ?, ?, 1, 129, 3, 0, 1, 0, 1, 0, 3, 0, 0, 0, 0, 1, 0, 0, "
        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    sqlite3_stmt* geld = Benchhilfe::Vorbereiten(
        "INSERT INTO Geldsätze (ZüchterID, Flugnummer, SpielNr, K1, K2, K3, K4, K5, K6, K7, K8, "
        "K9, Poul1, Poul2, Poul3, Poul4, Sieg1, Sieg2, Sieg3, Sieg4, Toto, SerieA, SerieB) VALUES "
        "(?, 1, ?, 5, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 12, 3, 0)");
    for (auto _ : state) {
        state.PauseTiming();
        Leeren();
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int z = 0; z < Züchterzahl; ++z) {
            sqlite3_bind_int(züchter, 1, z % 10 + 1);
            sqlite3_bind_int(züchter, 2, z + 1);
            const QByteArray name = QStringLiteral("Züchter Nummer %1").arg(z).toUtf8();
            sqlite3_bind_text(züchter, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(züchter, 4, z);
            Ausführen(züchter);
            const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
            sqlite3_bind_int64(imFlug, 1, id);
            sqlite3_bind_int(imFlug, 2, TaubenJeZüchter);
            Ausführen(imFlug);
            for (int uhr = 1; uhr <= 2; ++uhr) {
                sqlite3_bind_int64(uhren, 1, id);
                sqlite3_bind_int(uhren, 2, uhr);
                Ausführen(uhren);
            }
            for (int n = 0; n < TaubenJeZüchter; ++n) {
                sqlite3_bind_int64(tauben, 1, id);
                sqlite3_bind_int(tauben, 2, z * TaubenJeZüchter + n);
                Ausführen(tauben);
                sqlite3_bind_int64(flug, 1, sqlite3_last_insert_rowid(db));
                sqlite3_bind_int64(flug, 2, id);
                const QByteArray ankunft =
                    Um(9, 14, n, n).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
                sqlite3_bind_text(flug, 3, ankunft.constData(), int(ankunft.size()),
                                  SQLITE_TRANSIENT);
                Ausführen(flug);
            }
            for (int spiel = 1; spiel <= 5; ++spiel) {
                sqlite3_bind_int64(geld, 1, id);
                sqlite3_bind_int(geld, 2, spiel);
                Ausführen(geld);
            }
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
    }
    for (sqlite3_stmt* s : {züchter, imFlug, uhren, tauben, flug, geld})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * Taubenzahl);
}

BENCHMARK(BM_Import)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Einfügen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pruefung)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication anwendung(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 5, 20), QTime(10, 0), Qt::UTC));
    Benchhilfe::RennenAnlegen();
    AktFlugnummer = 1;
    pfad = Programmordner::Datei(QStringLiteral("W012031926_0017.D00"));
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(Datei()) < 0)
        std::abort();
    datei.close();
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    Benchhilfe::Phasenuhr uhr;
    HauptfensterSetzen(&uhr);
    phasenuhr = &uhr;

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nFlight-data import / plain SQLite inserts (medians; target: at most 2):\n");
    bericht.VerhältnisAusgeben("W file of 250 fanciers and 10,000 pigeons", "BM_Import/10",
                               "BM_Einfügen");
    std::printf("\nThe nomination pass of the import (median of the runs), beside a program "
                "folder of:\n");
    for (auto& [einträge, zeiten] : prüfungen) {
        std::sort(zeiten.begin(), zeiten.end());
        std::printf("%6d entries %.2f ms\n", einträge, zeiten[zeiten.size() / 2]);
    }
    std::printf("\nThe check of the file before the import, as a share of the import:\n");
    bericht.ZeitAusgeben("BM_Pruefung");
    bericht.VerhältnisAusgeben("check / import", "BM_Pruefung", "BM_Import/10");
    benchmark::Shutdown();
    HauptfensterSetzen(nullptr);
    DialogdienstSetzen(nullptr);
    return 0;
}
