// The check before an import on large files, each against reading the same bytes from the file
// into lines (QFile and QByteArray::split): an A file of site records joined on one line (the
// line breaks lost in a transfer), a W file whose pigeon record on line 10 has a wrong sex
// followed by blanks, and a sound S file of 200,000 lines. The check is what the import runs
// before it asks anything: the file read, split into its lines as the import takes them and
// judged. The A and W sizes are kilobytes of the long line (1,024 as the clerk's case). Prints
// the ratio check / reading of the medians of repetitions (3 unless --benchmark_repetitions
// says otherwise); a check linear in the file's size keeps the ratio alike at every size.

#include "Auflassortdatei.h"
#include "Benchhilfe.h"
#include "Flugdatenimport.h"
#include "Stammdatendatei.h"
#include "Uebergabedatei.h"
#include "Vorpruefung.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QTemporaryDir* ordner = nullptr;

QString Pfad(const QString& name)
{
    return ordner->filePath(name);
}

void Schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size())
        std::abort();
}

QString Adatei(int kilobytes)
{
    return Pfad(QStringLiteral("A01203_%1.D00").arg(kilobytes));
}

QString Wdatei(int kilobytes)
{
    return Pfad(QStringLiteral("W012031926_%1.D00").arg(kilobytes, 4, 10, QLatin1Char('0')));
}

QString Sdatei()
{
    return Pfad(QStringLiteral("S01203.D00"));
}

// Sites of 63 characters one after another on one line, `kilobytes` long or a little more.
QByteArray VerbundeneOrte(int kilobytes)
{
    QByteArray zeile;
    for (int i = 0; zeile.size() < kilobytes * 1024; ++i)
        zeile += QByteArray("Ort " + QByteArray::number(i)).leftJustified(20) +
                 QByteArray("Platz").leftJustified(20) + " " +
                 QByteArray::number(4000000 + i % 100000).rightJustified(9, '0') + " " +
                 QByteArray::number(49000000 + i % 1000000).rightJustified(8, '0') +
                 QByteArray::number(i % 10000).rightJustified(4, '0');
    return zeile + "\r\n";
}

// Version line, header, a fancier, his clock and six pigeons; the sixth, on line 10, with the
// sex "Q" and `kilobytes` of blanks after it.
QByteArray Wblanks(int kilobytes)
{
    using namespace Übergabedatei;
    const QDateTime auflaß(QDate(2026, 5, 9), QTime(7, 30), Qt::UTC);
    QByteArray datei = Versionszeile(QStringLiteral("1.0.0"), QDate(2026, 5, 20));
    datei += Kopfsatz({auflaß, "Reims", "", 49151230, 4021230, "012-2023"});
    const Züchterdaten züchter{1, 0, 7, 6, QStringLiteral("Jörg"), 51012340, 7123450, 0, 42};
    const QByteArray schlüssel = Züchterschlüssel(züchter);
    datei += Züchtersatz(züchter);
    datei += Uhrensatz(schlüssel, {1, auflaß, auflaß, auflaß}, false);
    for (int n = 0; n < 6; ++n) {
        QByteArray taube =
            Taubensatz(schlüssel, {"D", 26, 6013, n + 1, "w", 0, {}, 0, 0, 0, {}, "0A1B2C3D4E"});
        if (n == 5) {
            taube.chop(2);
            taube[Taube::Geschlecht.von - 1] = 'Q';
            taube += QByteArray(kilobytes * 1024, ' ') + "\r\n";
        }
        datei += taube;
    }
    return datei;
}

constexpr int Sfanzahl = 200000;

// The association, its 99 clubs and 199,997 fancier lines: 200,000 lines of a sound file.
QByteArray Sgross()
{
    QByteArray datei = "1012\r\n2 03  Testverband\r\n";
    for (int v = 1; v <= 99; ++v)
        datei += "3" + QByteArray::number(v).rightJustified(2, '0') + "   " +
                 QByteArray("Verein " + QByteArray::number(v)).leftJustified(30) + "06013\r\n";
    for (int i = 0; i < Sfanzahl - 101; ++i)
        datei += "4" + QByteArray::number(1 + i / 999 % 99).rightJustified(2, '0') +
                 QByteArray::number(1 + i % 999).rightJustified(3, '0') +
                 (QByteArray("Z\x81") + "chter " + QByteArray::number(i)).leftJustified(20) +
                 "5101234507123456" + QByteArray(10, ' ') + "0" +
                 QByteArray::number(i % 1000000).rightJustified(6, '0') + "\r\n";
    return datei;
}

// What the import does before it asks anything: read, split into lines, judge.
std::optional<QString> Prüfen(const QString& pfad, const Dateiart& art)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray inhalt = datei.readAll();
    return Vorprüfung(inhalt, Importzeilen(inhalt), art);
}

// The floor: the same bytes read and split into lines.
qsizetype Lesen(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        std::abort();
    return datei.readAll().split('\n').size();
}

// A kind of file measured: its files by size, and what its import checks them as.
struct Probe
{
    QString (*datei)(int kilobytes);
    Dateiart art;
    bool abgelehnt;
};

void BM_Pruefung(benchmark::State& state, const Probe* probe)
{
    const QString pfad = probe->datei(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (Prüfen(pfad, probe->art).has_value() != probe->abgelehnt)
            std::abort();
    state.SetBytesProcessed(state.iterations() * QFile(pfad).size());
}

void BM_Lesen(benchmark::State& state, const Probe* probe)
{
    const QString pfad = probe->datei(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Lesen(pfad));
    state.SetBytesProcessed(state.iterations() * QFile(pfad).size());
}

constexpr int Größen[] = {64, 128, 1024};

const Probe a{&Adatei, Auflaßortdatei(), true};
const Probe w{&Wdatei, Flugdatendatei(Wdialekt()), true};
const Probe s{[](int) { return Sdatei(); }, Stammdatendatei(), false};

BENCHMARK_CAPTURE(BM_Pruefung, A, &a)->Arg(64)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lesen, A, &a)->Arg(64)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pruefung, W, &w)->Arg(64)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lesen, W, &w)->Arg(64)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pruefung, S, &s)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lesen, S, &s)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Benchhilfe::QtHinweiseFiltern();
    QCoreApplication anwendung(argc, argv);
    QTemporaryDir temporär;
    ordner = &temporär;
    for (const int kb : Größen) {
        Schreiben(Adatei(kb), VerbundeneOrte(kb));
        Schreiben(Wdatei(kb), Wblanks(kb));
    }
    Schreiben(Sdatei(), Sgross());

    Benchhilfe::Argumente argumente(argc, argv, 3);
    benchmark::Initialize(&argumente.argc(), argumente.argv());
    Benchhilfe::Medianbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nThe check before an import / reading the same bytes into lines (medians):\n");
    for (const char* art : {"A", "W"})
        for (const int kb : Größen) {
            const std::string größe = std::string(art) + "/" + std::to_string(kb);
            const std::string text = std::string(art) +
                                     (*art == 'A' ? ", sites joined on one line of "
                                                  : ", a pigeon record and blanks, ") +
                                     std::to_string(kb) + " KB";
            bericht.VerhältnisAusgeben(text.c_str(), ("BM_Pruefung/" + größe).c_str(),
                                       ("BM_Lesen/" + größe).c_str());
        }
    bericht.VerhältnisAusgeben("S, 200,000 lines", "BM_Pruefung/S/0", "BM_Lesen/S/0");
    benchmark::Shutdown();
    return 0;
}
