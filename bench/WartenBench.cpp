// What a reading session costs the machine while it waits for the next unit in direct mode: the
// process's CPU time over the time waited, on a quiet line (a pseudo-terminal with nothing on it)
// and on a line that went away (its pseudo-terminal closed, as a pulled USB adapter, told once).
// Target: under 5 % of a core for both.

#include "Benchhilfe.h"
#include "Globale.h"
#include "Leseanzeige.h"
#include "Lesesitzung.h"
#include "Portzuordnung.h"
#include "Pseudoterminal.h"
#include "SerielleSchnittstelle.h"
#include "Uhrvergleich.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int Port = 1;
constexpr qint64 Messdauer = 5000;

double Prozessorsekunden()
{
    rusage verbrauch{};
    ::getrusage(RUSAGE_SELF, &verbrauch);
    const auto sekunden = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return sekunden(verbrauch.ru_utime) + sekunden(verbrauch.ru_stime);
}

// Shows nothing and answers every message; counts them.
class Stillanzeige : public KeineLeseanzeige
{
public:
    int Meldung(const QString&, int) override
    {
        ++meldungen;
        return vbOK;
    }
    int meldungen = 0;
};

// A window in direct mode without club striking that stops its session once the measurement
// (from the first pass, or from the message of a line gone) has run its length.
class Messfenster : public Lesesitzung::Fenster
{
public:
    explicit Messfenster(Stillanzeige& anzeige, bool nachMeldung)
        : m_anzeige(anzeige), m_nachMeldung(nachMeldung)
    {
    }

    Leseanzeige& Anzeige() override { return m_anzeige; }
    bool Angehalten() const override
    {
        if (m_nachMeldung && m_anzeige.meldungen == 0)
            return false;
        if (!m_uhr.isValid()) {
            m_uhr.start();
            m_beginn = Prozessorsekunden();
            return false;
        }
        if (m_uhr.elapsed() < Messdauer)
            return false;
        if (!anteil)
            anteil = (Prozessorsekunden() - m_beginn) * 1000.0 / double(m_uhr.elapsed());
        return true;
    }
    Lesemodus Modus() const override { return Lesemodus::EigeneLeitung; }
    bool ModusknopfFrei() const override { return false; }
    void ModusbildSetzen(bool) override {}
    bool ModusGewechselt() const override { return false; }
    void UmschaltungErledigt() override {}
    void UmschaltungLaeuftSetzen(bool) override {}
    bool ÄltereTerminalversion() const override { return false; }
    void NachBediengerät(std::optional<qint32>) override {}
    void NachTerminal(std::optional<qint32>) override {}
    void KlubabschlagdateienEinlesen() override {}
    void Entladen() override {}

    // The share of a core used while the measurement ran.
    mutable std::optional<double> anteil;

private:
    Stillanzeige& m_anzeige;
    bool m_nachMeldung;
    mutable QElapsedTimer m_uhr;
    mutable double m_beginn = 0;
};

void Warten(benchmark::State& state, bool getrennt)
{
    for (auto _ : state) {
        auto leitung = std::make_unique<Pseudoterminal>();
        const QString pfad = leitung->Pfad();
        Portzuordnung::ZuordnungSetzen([pfad](int) { return pfad; });
        Portzuordnung::PortlisteSetzen([pfad] { return QStringList{pfad}; });
        Stillanzeige anzeige;
        Messfenster fenster(anzeige, getrennt);
        Uhrreferenz referenz;
        Lesesitzung sitzung(fenster, referenz,
                            {.direkt = true, .klubabschlag = false, .leseoptionen = {}});
        if (!sitzung.Verbinden()) {
            state.SkipWithError("port");
            return;
        }
        // The adapter pulled: the line's path goes with it.
        if (getrennt)
            leitung.reset();
        sitzung.Durchlaeufe();
        if (!fenster.anteil || anzeige.meldungen != (getrennt ? 1 : 0)) {
            state.SkipWithError("not measured");
            return;
        }
        state.SetIterationTime(Messdauer / 1000.0);
        state.counters["Anteil_eines_Kerns"] = *fenster.anteil;
        state.counters["Meldungen"] = anzeige.meldungen;
        Portzuordnung::ZuordnungSetzen({});
        Portzuordnung::PortlisteSetzen({});
    }
}

void BM_WartenAufLeitung(benchmark::State& state)
{
    Warten(state, false);
}
BENCHMARK(BM_WartenAufLeitung)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_WartenGetrennt(benchmark::State& state)
{
    Warten(state, true);
}
BENCHMARK(BM_WartenGetrennt)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);
    Benchhilfe::Benchdatenbank datenbank;
    SerielleSchnittstelle comm;
    QTemporaryDir ordner;
    Benchhilfe::Plovaeinrichtung einrichtung(ordner, comm, Port);
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaTimeout"),
                            QStringLiteral("1"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
