// Fuzz target of the control unit's reply parsers: any bytes, above all damaged and cut-off
// replies, must be taken without a crash or a hang. Built with libFuzzer
// (-DBREVOLUX_LIBFUZZER=ON, clang) it is a libFuzzer target; otherwise its own driver runs a
// fixed number of inputs from a fixed seed: every prefix of well-formed replies, their random
// mutations and random bytes.
//
//   fuzz_plovaantworten [inputs] [seed]

#include "Plovaantworten.h"
#include "Plovaverbindung.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    using namespace Plovaantworten;
    const QByteArray antwort(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(länge));
    qsizetype summe = 0;
    summe += Nutzdaten(antwort).value_or(QByteArray()).size();
    summe += VerbindungsantwortLesen(antwort).uhrzeit.size();
    const Versionsantwort version = VersionsantwortLesen(antwort);
    summe += version.versionsnummer.size() + version.transponder.size();
    summe += ZweiteAbfrageNötig(antwort);
    summe += VersionAusreichend(version);
    if (const auto nummer = ZuechternummerLesen(antwort))
        summe += nummer->znr().size();
    summe += SeriennummerLesen(antwort).value_or(QByteArray()).size();
    if (const auto zeiten = UhrenzeitenLesen(antwort))
        summe += zeiten->ohneKontrollschlag;
    for (const auto& stück : FlugdatenLesen(antwort))
        summe += stück.satz ? stück.satz->Wettdaten().size() : stück.text.size();
    summe += Handshakeantwort(antwort, 48).size();
    // Kept, so that no parser call is left out as unused.
    asm volatile("" : : "r"(summe) : "memory");
    return 0;
}

#ifndef BREVOLUX_LIBFUZZER
namespace {

QByteArray Gutes(const char* daten, qsizetype länge = -1)
{
    return '0' + QByteArray(daten, länge) + '\x04';
}

QList<QByteArray> Vorlagen()
{
    const QByteArray satz = QByteArray("1A2B3C4D07310518") + QByteArray(24, '0') + "1234" +
                            QByteArray(14, '-') + "0011111111!";
    return {
        Gutes("18.05.202407:30:05"),
        Gutes("V5.04 BG-2009 00A1B2C3"),
        Gutes("BRD 1.5 CLOCK 00C0FFEE"),
        Gutes("04120512003"),
        Gutes("\0\0\0\0\0\0\0\0\0\0\0", 11),
        Gutes("010520240630000000200000000000002000000000"),
        '0' + satz + '\t' + satz + '\t' + satz + '\x04',
        "Fehler",
        "TimeOut",
        "R1A2B3C4D",
    };
}

void Prüfen(const QByteArray& eingabe)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(eingabe.constData()),
                           static_cast<size_t>(eingabe.size()));
}

} // namespace

int main(int argc, char** argv)
{
    const long eingaben = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200000;
    std::mt19937 zufall(argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1);
    const QList<QByteArray> vorlagen = Vorlagen();
    long geprüft = 0;
    for (const QByteArray& vorlage : vorlagen)
        for (qsizetype länge = 0; länge <= vorlage.size(); ++länge, ++geprüft)
            Prüfen(vorlage.left(länge));
    const auto zahl = [&](int bis) { return std::uniform_int_distribution<int>(0, bis)(zufall); };
    for (; geprüft < eingaben; ++geprüft) {
        QByteArray eingabe;
        if (zahl(3) == 0) {
            eingabe.resize(zahl(300));
            for (char& byte : eingabe)
                byte = static_cast<char>(zahl(255));
        } else {
            eingabe = vorlagen[zahl(int(vorlagen.size()) - 1)];
            for (int änderung = zahl(8); änderung > 0 && !eingabe.isEmpty(); --änderung) {
                const int stelle = zahl(int(eingabe.size()) - 1);
                switch (zahl(3)) {
                case 0:
                    eingabe[stelle] = static_cast<char>(zahl(255));
                    break;
                case 1:
                    eingabe.insert(stelle, static_cast<char>(zahl(255)));
                    break;
                case 2:
                    eingabe.remove(stelle, 1 + zahl(5));
                    break;
                default:
                    eingabe.truncate(stelle);
                    break;
                }
            }
        }
        Prüfen(eingabe);
    }
    std::printf("%ld inputs taken\n", geprüft);
    return 0;
}
#endif
