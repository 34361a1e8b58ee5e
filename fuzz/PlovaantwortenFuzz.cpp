// Fuzz target of the control unit's reply parsers: any bytes, above all damaged and cut-off
// replies, must be taken without a crash or a hang. Built with libFuzzer
// (-DBREVOLUX_LIBFUZZER=ON, clang) it is a libFuzzer target; otherwise its own driver runs a
// fixed number of inputs from a fixed seed: every prefix of well-formed replies, their random
// mutations and random bytes.
//
//   fuzz_plovaantworten [inputs] [seed]
//   fuzz_plovaantworten --vorlagen DIR

#include "Fuzztreiber.h"
#include "Plovaantworten.h"
#include "Plovaverbindung.h"

#include <QByteArray>
#include <cstdint>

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

} // namespace

int main(int argc, char** argv)
{
    return Fuzzlauf(argc, argv, Vorlagen());
}
#endif
