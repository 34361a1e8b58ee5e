// 250 transfer files of 40 pigeons each (a fancier record, two clock records, the pigeons and
// five stake records), imported one after another into a race of 250 fanciers as the real-time
// reading window will import them (ImportClubabschlagW), the nomination checks switched on.
// Prints the time per file (target: under 0.25 s) and, from the remote striking's dialect with
// its progress, the time per phase of one file.

#include "Benchhilfe.h"
#include "Clubabschlagimport.h"
#include "Datenbank.h"
#include "Globale.h"
#include "Programmordner.h"
#include "Uebergabedatei.h"
#include "Wanduhr.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Züchterzahl = 250;
constexpr int TaubenJeZüchter = 40;

QDateTime Um(int tag, int stunde, int minute, int sekunde = 0)
{
    return QDateTime(QDate(2026, 5, tag), QTime(stunde, minute, sekunde), Qt::UTC);
}

void Anlegen()
{
    Benchhilfe::RennenAnlegen();
    Datenbankverbindung& db = *Datenbank;
    Transaktion t(db);
    for (int z = 0; z < Züchterzahl; ++z) {
        db.Ausführen("INSERT INTO Züchter (KV, RV, VNr, FremdVerein, ZNr, Name, Breite, Länge) "
                     "VALUES (12, 3, ?, 0, ?, ?, 51012340, 7123450)",
                     {z % 10 + 1, z + 1, QStringLiteral("Züchter Nummer %1").arg(z)});
        const qint64 id = db.LetzteEingefügteID();
        db.Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID, TGesetzt) VALUES (1, ?, "
                     "?)",
                     {id, TaubenJeZüchter});
        for (int n = 0; n < TaubenJeZüchter; ++n)
            db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                         "Geschlecht, ERing) VALUES (?, 'D', 26, 6013, ?, 'w', '0A1B2C3D4E')",
                         {id, z * TaubenJeZüchter + n});
    }
    t.Bestätigen();
    // Every check on, each within its limit: the checks count, nobody is asked.
    Benchhilfe::GrenzenEinstellen(TaubenJeZüchter);
}

// The transfer file of fancier z, as the club-striking program writes it.
QByteArray Datei(int z)
{
    using namespace Übergabedatei;
    const Züchterdaten züchter{
        z % 10 + 1, 0, z + 1, TaubenJeZüchter, QStringLiteral("Züchter Nummer %1").arg(z), 51012340,
        7123450,    0, 0};
    const QByteArray schlüssel = Züchterschlüssel(züchter);
    QByteArray datei = Versionszeile(QStringLiteral("1.0.0"), QDate(2026, 5, 9)) +
                       Kurzsatz(züchter).replace(6, 3, "040");
    for (int uhr = 1; uhr <= 2; ++uhr)
        datei += Uhrensatz(schlüssel,
                           {uhr, Um(8, 18, 30), Um(9, 20, 15, 10),
                            QDateTime(Wanduhr::TagNull, QTime(20, 15, 42), Qt::UTC)},
                           true);
    for (int n = 0; n < TaubenJeZüchter; ++n) {
        Taubendaten taube{"D",
                          26,
                          6013,
                          z * TaubenJeZüchter + n,
                          "w",
                          1,
                          Um(9, 14, n, n),
                          n % 3 ? 129 : 1,
                          0,
                          0,
                          {},
                          "0A1B2C3D4E"};
        taube.einsätze[0] = {1, 0, 1, 0, n % 4 + 1, 0};
        datei += Taubensatz(schlüssel, taube);
    }
    for (int spiel = 1; spiel <= 5; ++spiel)
        datei += Geldsatz(schlüssel,
                          {spiel, {5, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 12, 3, 0}});
    return datei;
}

QStringList dateien;
Benchhilfe::Phasenuhr* phasenuhr = nullptr;

void Leeren()
{
    for (const char* tabelle : {"Geldsätze", "Uhren", "Taubenflugdaten"})
        Datenbank->Ausführen(QStringLiteral("DELETE FROM ") + QString::fromUtf8(tabelle));
    Datenbank->Ausführen("UPDATE Züchterflugdaten SET TGesetzt=?", {TaubenJeZüchter});
}

// All files, one after another, in the club striking's dialect; the time per file.
void BM_Clubabschlag(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Leeren();
        state.ResumeTiming();
        for (const QString& datei : dateien)
            if (!ImportClubabschlagW(*Datenbank, datei, {}))
                std::abort();
    }
}

// One file in the remote striking's dialect, its phases from the progress: reading and
// checking the file, the records with the closing passes, the commit, the nomination check of
// the race's 250 fanciers that follows it.
void BM_Phasen(benchmark::State& state)
{
    double vorlauf = 0, sätze = 0, prüfung = 0, abschluss = 0;
    const auto ms = [](qint64 ns) { return static_cast<double>(ns) / 1e6; };
    for (auto _ : state) {
        state.PauseTiming();
        Leeren();
        state.ResumeTiming();
        phasenuhr->marken.clear();
        phasenuhr->uhr.start();
        if (!FlugdatenImportieren(*Datenbank, dateien.back(), Fernabschlagdialekt()))
            std::abort();
        const auto& m = phasenuhr->marken;
        if (m.size() != 4)
            std::abort();
        vorlauf += ms(m[0]);
        sätze += ms(m[1] - m[0]);
        abschluss += ms(m[2] - m[1]);
        prüfung += ms(m[3] - m[2]);
    }
    const auto mittel = [&](double wert) {
        return benchmark::Counter(wert / static_cast<double>(state.iterations()));
    };
    state.counters["vorlauf_ms"] = mittel(vorlauf);
    state.counters["saetze_ms"] = mittel(sätze);
    state.counters["pruefung_ms"] = mittel(prüfung);
    state.counters["commit_ms"] = mittel(abschluss);
}

BENCHMARK(BM_Clubabschlag)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Phasen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::FensterVorbereiten();
    QApplication anwendung(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 5, 9), QTime(20, 0), Qt::UTC));
    Anlegen();
    AktFlugnummer = 1;
    for (int z = 0; z < Züchterzahl; ++z) {
        const QString pfad = Programmordner::Datei(QStringLiteral("W01203_%1.d00").arg(z));
        QFile datei(pfad);
        if (!datei.open(QIODevice::WriteOnly) || datei.write(Datei(z)) < 0)
            std::abort();
        dateien << pfad;
    }
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    Benchhilfe::Phasenuhr uhr;
    HauptfensterSetzen(&uhr);
    phasenuhr = &uhr;

    Benchhilfe::Argumente argumente(argc, argv, 3);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\n250 club-striking files of 40 pigeons into a race of 250 fanciers (medians; "
                "target: under 250 ms a file):\n");
    if (const auto zeit = bericht.Zeit("BM_Clubabschlag"))
        std::printf("per file %.1f ms\n", *zeit / Züchterzahl);
    bericht.ZeitAusgeben("BM_Phasen");
    benchmark::Shutdown();
    HauptfensterSetzen(nullptr);
    DialogdienstSetzen(nullptr);
    return 0;
}
