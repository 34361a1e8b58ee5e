// The take-over of a whole read-out into a race that holds none of it: 250 fanciers' control-unit
// rows with 6,000 clocked arrivals and two clock records each (through the collecting window's
// variant and the two-line reader's), and the same pigeons from 250 terminal read-outs of 24
// records; limit checks switched on, no limit exceeded. Target: under
// 1 s each. Printed per phase: the selection (up to the progress panel), the rows (from a
// fancier's heading to his count line: his race record and clock sets, his rows and his limit
// check), the fancier ends (count line, `TGesetzt`, hyphens and the block's savepoint), and
// the limit check alone for comparison: with the settings read once as the take-over reads them
// and, as before, for each fancier, beside a program folder of 10 and of 10,000 entries.

#include "Benchhilfe.h"
#include "BenennungenPruefen.h"
#include "Datenbank.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Globale.h"
#include "TaurisRingcode.h"
#include "Uebernahme.h"
#include "Wanduhr.h"
#include "Zeitdienst.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int züchter = 250;
constexpr int taubenJeZüchter = 24;

QString Ring(qint32 lfdNr)
{
    return QStringLiteral("%1FF").arg(lfdNr, 8, 16, QLatin1Char('0')).toUpper();
}

void Anlegen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (1, 'Verein')");
    db.Ausführen("INSERT INTO Orte (Name, Länge, Breite, RVEntfernung) VALUES ('Ort', 4021230, "
                 "49151230, 250)");
    db.Ausführen("INSERT INTO Flüge (Nummer, OrtID, Auflaß, Medaille) VALUES (1, ?, "
                 "'2026-05-14 07:30:00', 1)",
                 {db.LetzteEingefügteID()});
    db.Ausführen("INSERT INTO RV (Name, NZeitvon, NZeitbis) VALUES ('RV', ?, ?)",
                 {QDateTime(Wanduhr::TagNull, QTime(21, 0), Qt::UTC),
                  QDateTime(Wanduhr::TagNull, QTime(5, 0), Qt::UTC)});
    qint32 lfdNr = 0;
    for (int z = 1; z <= züchter; ++z) {
        db.Ausführen("INSERT INTO Züchter (VNr, ZNr, Name) VALUES (1, ?, ?)",
                     {z, QStringLiteral("Züchter %1").arg(z)});
        const qint64 id = db.LetzteEingefügteID();
        for (const char* t : {"T1", "T2"})
            db.Ausführen("INSERT INTO TmpUhr (ZID, UhrGestellt, UhrKontrolle, UhrKontrollschlag, "
                         "transponder) VALUES (?, '13.05.2026 18:00:00', '16.05.2026 19:00:00', "
                         "'19:00:02', ?)",
                         {id, t});
        QByteArray sätze;
        for (int t = 0; t < taubenJeZüchter; ++t) {
            ++lfdNr;
            db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                         "Geschlecht, ERing) VALUES (?, 'D', 24, 6013, ?, '', ?)",
                         {id, lfdNr, Ring(lfdNr)});
            // Stakes and V, W and P on every pigeon: 24 of a kind, at the limit.
            const QString wettdaten = QStringLiteral("0001110001100101") + QString(18, '0');
            db.Ausführen(
                "INSERT INTO PlovaDaten (ZüchterID, Ring, Uhrzeit, Tag, OrtsID, "
                "Wettdaten, Status, transponder) VALUES (?, ?, ?, '15', '0001', ?, '!', ?)",
                {id, Ring(lfdNr), QStringLiteral("1%1%2").arg(t % 10).arg("3000"), wettdaten,
                 t % 2 ? "T1" : "T2"});
            Datensatzgruppe taube =
                db.Abfrage("SELECT * FROM Tauben WHERE ID=?", {db.LetzteEingefügteID()});
            QByteArray satz = Zuordnungssatz(taube);
            satz.resize(39, '\0');
            satz[15] = 1;
            satz[16] = 15;
            satz[17] = static_cast<char>(10 + t % 10);
            satz[18] = 30;
            satz[20] = static_cast<char>(0xE0);
            satz[23] = 0x11;
            sätze += satz;
        }
        db.Ausführen("INSERT INTO TaurisDaten (ZüchterID, UhrNr, Gestellt, Kontrolle, "
                     "Kontrollschlag, Taubenflugdaten, FlugIDs, Gesetzt, Konstatiert, Version) "
                     "VALUES (?, 1, '14.05.26 06:00:00', '16.05.26 18:00:00', '18:00:05', ?, "
                     "'001 ', 24, 24, '8.1*')",
                     {id, sätze});
    }
    transaktion.Bestätigen();
}

// Limits no fancier exceeds: 24 pigeons of a kind, 24 of a series.
void Einstellen()
{
    Benchhilfe::GrenzenEinstellen(24);
    AktFlugnummer = 1;
    Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 5, 16), QTime(20, 0)));
}

// A window that measures the phases by what the take-over shows: the selection ends when the
// progress panel comes on, a fancier's rows run from his heading to his count line, his end
// from there to the next heading or the panel going off.
class Messfenster : public Meldungsfenster
{
public:
    double auswahl = 0, zeilen = 0, enden = 0;
    int fehler = 0;

    void Beginnen()
    {
        auswahl = zeilen = enden = 0;
        m_uhr.start();
        m_marke = 0;
        m_inZeilen = false;
    }
    void Protokoll(const QString& zeile) override
    {
        if (zeile.startsWith(u"Flugdaten des Züchters"))
            Wechsel(true);
        else if (zeile.startsWith(u"Übernommen"))
            Wechsel(false);
        else if (zeile.startsWith(u"Fehler"))
            ++fehler;
    }
    void Status(const QString&) override {}
    void AnzeigeEin() override
    {
        auswahl = Seit();
        m_marke = m_uhr.nsecsElapsed();
    }
    void AnzeigeProzent(int) override {}
    void AnzeigeAus() override { Wechsel(true); }

private:
    double Seit() const { return (m_uhr.nsecsElapsed() - m_marke) / 1e6; }
    // Closes the running phase (rows, or a fancier end) and starts the next.
    void Wechsel(bool zeilenBeginnen)
    {
        (m_inZeilen ? zeilen : enden) += Seit();
        m_marke = m_uhr.nsecsElapsed();
        m_inZeilen = zeilenBeginnen;
    }

    QElapsedTimer m_uhr;
    qint64 m_marke = 0;
    bool m_inZeilen = false;
};

Messfenster fenster;
QMap<QString, std::array<double, 3>> phasen;

void Leeren()
{
    Datenbank->Ausführen("DELETE FROM Taubenflugdaten");
    Datenbank->Ausführen("DELETE FROM Uhren");
    Datenbank->Ausführen("DELETE FROM Züchterflugdaten");
}

void BM_Uebernahme(benchmark::State& state)
{
    const bool terminal = state.range(0) == 1;
    const bool basis = state.range(0) == 2;
    const Uebernahme::Variante variante = terminal ? Uebernahme::TaurisSammeln()
                                          : basis  ? Uebernahme::Basisgerät()
                                                   : Uebernahme::PlovaSammeln();
    Benchhilfe::OrdnerFüllen(10);
    std::array<double, 3> summe{};
    for (auto _ : state) {
        state.PauseTiming();
        Leeren();
        fenster.Beginnen();
        state.ResumeTiming();
        Uebernahme::Uebernehmen(*Datenbank, variante, "Alle", fenster);
        summe[0] += fenster.auswahl;
        summe[1] += fenster.zeilen;
        summe[2] += fenster.enden;
    }
    for (double& teil : summe)
        teil /= double(state.iterations());
    phasen[terminal ? "terminal" : basis ? "base device" : "control unit"] = summe;
    state.SetLabel(terminal ? "250 terminal read-outs of 24"
                   : basis  ? "6,000 base-device rows (two-line reader)"
                            : "6,000 control-unit rows");
}
BENCHMARK(BM_Uebernahme)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The take-over's limit check alone, once per fancier, on the race as the take-over leaves it.
// Ranges: 0 with the settings read once, as a take-over reads them, 1 read again for each
// fancier, as every check read them before; the entries of the program folder, whose name
// check each reading of the settings pays.
void BM_Grenzpruefung(benchmark::State& state)
{
    Benchhilfe::OrdnerFüllen(static_cast<int>(state.range(1)));
    Leeren();
    Uebernahme::Uebernehmen(*Datenbank, Uebernahme::PlovaSammeln(), "Alle", fenster);
    for (auto _ : state) {
        Transaktion transaktion(*Datenbank);
        Benennungseinstellungen einstellungen;
        for (qint64 id = 1; id <= züchter; ++id)
            if (state.range(0) == 0)
                BenennungenPruefen(*Datenbank, id, einstellungen);
            else
                BenennungenPruefen(*Datenbank, id);
    }
}
BENCHMARK(BM_Grenzpruefung)->ArgsProduct({{0, 1}, {10, 10000}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication anwendung(argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    Anlegen(*Datenbank);
    Einstellen();
    // Nothing is over a limit: a question would be a fault of the fixture.
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());

    Benchhilfe::Argumente argumente(argc, argv, 5);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nTake-over into an empty race (median; target: under 1 s):\n");
    bericht.ZeitAusgeben("BM_Uebernahme/0");
    bericht.ZeitAusgeben("BM_Uebernahme/1");
    bericht.ZeitAusgeben("BM_Uebernahme/2");
    std::printf("Phases (mean over the iterations of the last repetition):\n");
    for (auto it = phasen.cbegin(); it != phasen.cend(); ++it)
        std::printf("%-13s selection %.1f ms, rows %.1f ms, fancier ends %.1f ms\n",
                    qPrintable(it.key()), it.value()[0], it.value()[1], it.value()[2]);
    std::printf("\nThe limit check of 250 fanciers (median, ms), settings read once / per "
                "fancier:\n");
    for (const char* name : {"BM_Grenzpruefung/0/10", "BM_Grenzpruefung/1/10",
                             "BM_Grenzpruefung/0/10000", "BM_Grenzpruefung/1/10000"})
        bericht.ZeitAusgeben(name);
    bericht.VerhältnisAusgeben("per fancier / once, 10", "BM_Grenzpruefung/1/10",
                               "BM_Grenzpruefung/0/10");
    bericht.VerhältnisAusgeben("per fancier / once, 10,000", "BM_Grenzpruefung/1/10000",
                               "BM_Grenzpruefung/0/10000");
    bericht.VerhältnisAusgeben("once, 10,000 / 10", "BM_Grenzpruefung/0/10000",
                               "BM_Grenzpruefung/0/10");
    if (fenster.fehler != 0 || Datenbank
                                       ->Einzelwert("SELECT Count(*) FROM Taubenflugdaten WHERE "
                                                    "Uhrnummer=0")
                                       .toLongLong() != 0)
        std::printf("Fault: a refusal or an unclocked pigeon in the fixture\n");
    benchmark::Shutdown();
}
