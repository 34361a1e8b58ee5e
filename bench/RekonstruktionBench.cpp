// Rebuilding a fancier from his device against the simulators on pseudo-terminals, each set
// against the wire time of every byte both ways plus the protocol's own waits; target at most
// 1.1 for both:
// - from a control unit holding 1000 pigeons, paced at 9600 baud with odd parity (11 bits a
//   byte): recognition, every query, the table and the database;
// - from a terminal holding 500 pigeons, paced at 9600 baud without parity (10 bits a byte),
//   whose answer ends after the quiet interval.
// And the database part alone: the 1000 entries of the unit's table into the database (target
// under 0.1 s).

#include "Bedienbank.h"
#include "Benchhilfe.h"
#include "Datenbank.h"
#include "Datenbankverbindung.h"
#include "Globale.h"
#include "Rekonstruktion.h"
#include "Taubenabgleich.h"
#include "TaurisRingcode.h"
#include "Taurisverbindung.h"
#include "Terminalsimulator.h"
#include "Testzeile.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Baud = 9600;
constexpr int Einheitstauben = 1000;
constexpr int Terminaltauben = 500;

// The unit's table: entries of 20 characters, electronic ring first, hens and cocks.
QList<QByteArray> Einheitstabelle()
{
    QList<QByteArray> tabelle;
    for (int i = 1; i <= Einheitstauben; ++i)
        tabelle.append(QByteArray::number(0x10000000 + i, 16).toUpper() + "D0123" + "24" +
                       QByteArray::number(i).rightJustified(4, '0') + (i % 2 ? "w" : " "));
    return tabelle;
}

QList<QByteArray> Terminalcodes()
{
    QList<QByteArray> codes;
    for (int i = 1; i <= Terminaltauben; ++i)
        codes.append(Zuordnungssatz(
            Testzeile({{"Land", "D"},
                       {"Jahrgang", 25},
                       {"Verband", 456},
                       {"LfdNr", i},
                       {"Geschlecht", i % 2 ? "w" : ""},
                       {"ERing", QString::number(0x2000000000LL + i, 16).toUpper()}})));
    return codes;
}

// What the fancier's unit holds: owner, coordinates and the table.
Bediengerätsimulator::Daten Einheitsdaten()
{
    Bediengerätsimulator::Daten daten;
    daten.züchternummer = "01234506790";
    daten.name = "Neu, Otto           ";
    daten.koordinaten = QByteArray("00812345\t05123456\x04");
    daten.zuordnungstabelle = Einheitstabelle();
    return daten;
}

struct Umgebung : Bedienbank
{
    Umgebung() : Bedienbank(Baud, 11, Einheitsdaten())
    {
        Datenbank->Ausführen(
            QStringLiteral("INSERT INTO RV (KVNr, RVNr, Name) VALUES (123, 45, 'RV')"));
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Vereine (VNr, Name) VALUES (6, 'V')"));
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Züchter (KV, RV, VNr, ZNr, Name) VALUES "
                                            "(123, 45, 6, 792, 'Bank')"));
        bank = static_cast<qint32>(Datenbank->LetzteEingefügteID());
        terminal = std::make_unique<Terminalsimulator>(ports.Anschließen(2).Master());
        Terminalsimulator::Daten tdaten;
        tdaten.kv = 123;
        tdaten.rv = 45;
        tdaten.verein = 6;
        tdaten.zNr = 91;
        tdaten.tauben = Terminalcodes();
        terminal->DatenSetzen(tdaten);
        terminal->TaktSetzen(Baud, 10);
        terminal->Starten();
    }
    ~Umgebung() { terminal.reset(); }

    // The fancier and his pigeons gone again, so that every run creates them.
    static void Vergessen(int zNr)
    {
        Datenbank->Ausführen(
            QStringLiteral("DELETE FROM Tauben WHERE ZüchterID IN (SELECT ID FROM Züchter "
                           "WHERE ZNr=?)"),
            {zNr});
        Datenbank->Ausführen(QStringLiteral("DELETE FROM BGTransponder"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Züchter WHERE ZNr=?"), {zNr});
    }

    // The pigeons of the fancier with this number.
    static qint64 Tauben(int zNr)
    {
        return Datenbank
            ->Einzelwert(QStringLiteral("SELECT Count(*) FROM Tauben WHERE ZüchterID IN (SELECT "
                                        "ID FROM Züchter WHERE ZNr=?)"),
                         {zNr})
            .toLongLong();
    }

    std::unique_ptr<Terminalsimulator> terminal;
    // The fancier of the database part alone.
    qint32 bank = 0;
};

Umgebung* umgebung = nullptr;
double einheitSoll = 0;
double terminalSoll = 0;

void BM_RekonstruierenEinheit(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Umgebung::Vergessen(790);
        const qsizetype vorher = umgebung->Leitungsbytes();
        state.ResumeTiming();

        Rekonstruieren(OffeneDatenbank(), umgebung->verbindung);

        state.PauseTiming();
        if (Umgebung::Tauben(790) != Einheitstauben) {
            state.SkipWithError("not rebuilt");
            return;
        }
        const qsizetype bytes = umgebung->Leitungsbytes() - vorher;
        einheitSoll = double(bytes) * 11 / Baud;
        state.counters["Leitungsbytes"] = double(bytes);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RekonstruierenEinheit)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RekonstruierenTerminal(benchmark::State& state)
{
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("TaurisCOM"),
                            QStringLiteral("2"));
    for (auto _ : state) {
        state.PauseTiming();
        Umgebung::Vergessen(91);
        const qsizetype vorher = Leitungsbytes(*umgebung->terminal);
        state.ResumeTiming();

        TaurisRekonstruieren(OffeneDatenbank());

        state.PauseTiming();
        if (Umgebung::Tauben(91) != Terminaltauben) {
            state.SkipWithError("not rebuilt");
            return;
        }
        const qsizetype bytes = Leitungsbytes(*umgebung->terminal) - vorher;
        terminalSoll = double(bytes) * 10 / Baud + TaurisRuhezeit / 1000.0;
        state.counters["Leitungsbytes"] = double(bytes);
        state.ResumeTiming();
    }
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("TaurisCOM"),
                            QStringLiteral("na"));
}
BENCHMARK(BM_RekonstruierenTerminal)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The database part alone: a fancier's 1000 table entries, every pigeon new, gone through
// before the transaction and written in one that is rolled back.
void BM_ZuordnungenÜbernehmen(benchmark::State& state)
{
    const QList<QByteArray> einträge = Einheitstabelle();
    for (auto _ : state) {
        Taubenabgleich abgleich(OffeneDatenbank(), umgebung->bank, QStringLiteral("Bank"), true);
        for (const QByteArray& eintrag : einträge)
            abgleich.Vormerken(Tabelleneintrag(eintrag));
        Transaktion transaktion(OffeneDatenbank());
        abgleich.Schreiben(umgebung->bank);
    }
    state.SetLabel(std::to_string(Einheitstauben) + " pigeons");
}
BENCHMARK(BM_ZuordnungenÜbernehmen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    QCoreApplication anwendung(argc, argv);
    Benchhilfe::Argumente argumente(argc, argv, 3);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Benchdatenbank datenbank;
    Umgebung bereit;
    umgebung = &bereit;

    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    if (const auto zeit = bericht.Zeit("BM_RekonstruierenEinheit"); zeit && einheitSoll > 0)
        std::printf("\nRebuild from a control unit of %d pigeons at %d baud, 11 bits a byte "
                    "(median): %.2f s, %.3fx the wire time (%.2f s)\n",
                    Einheitstauben, Baud, *zeit / 1000.0, *zeit / 1000.0 / einheitSoll,
                    einheitSoll);
    if (const auto zeit = bericht.Zeit("BM_RekonstruierenTerminal"); zeit && terminalSoll > 0)
        std::printf("Rebuild from a terminal of %d pigeons at %d baud, 10 bits a byte (median): "
                    "%.2f s, %.3fx the wire time and the quiet interval (%.2f s)\n",
                    Terminaltauben, Baud, *zeit / 1000.0, *zeit / 1000.0 / terminalSoll,
                    terminalSoll);
    if (const auto zeit = bericht.Zeit("BM_ZuordnungenÜbernehmen"))
        std::printf("The database part of %d pigeons (median): %.1f ms\n", Einheitstauben, *zeit);
    umgebung = nullptr;
    benchmark::Shutdown();
    return 0;
}
