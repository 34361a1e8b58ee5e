// Fuzz target of the TauRIS terminal's pigeon code and answers: any bytes, above all damaged and
// cut-off answers, must be taken without a crash or a hang by the identification and read-out
// parsers, the decoder, and the encoder given field texts cut from the bytes. Built with
// libFuzzer (-DBREVOLUX_LIBFUZZER=ON, clang) it is a libFuzzer target; otherwise its own driver
// runs a fixed number of inputs from a fixed seed.
//
//   fuzz_terminal [inputs] [seed]
//   fuzz_terminal --vorlagen DIR

#include "Fehler.h"
#include "Fuzztreiber.h"
#include "TaurisRingcode.h"
#include "Terminalblock.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <cstdint>

namespace {

// A pigeon row whose six fields are the pieces of the bytes between zero bytes.
class Bytezeile : public Feldzugriff
{
public:
    explicit Bytezeile(const QByteArray& bytes)
    {
        const QList<QByteArray> teile = bytes.split('\0');
        const char* namen[] = {"LfdNr", "Land", "Verband", "Geschlecht", "Jahrgang", "ERing"};
        for (int i = 0; i < 6 && i < teile.size(); ++i)
            m_felder.insert(QString::fromLatin1(namen[i]), QString::fromLatin1(teile[i]));
    }
    QVariant Wert(const QString& feldname) const override { return m_felder.value(feldname); }

private:
    QHash<QString, QVariant> m_felder;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    const QByteArray bytes(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(länge));
    const QDate heute(2026, 5, 4);
    qsizetype summe = 0;
    if (const auto zuordnung = TerminalzuordnungLesen(bytes)) {
        summe += zuordnung->Vollständig();
        for (int k = 0; k <= zuordnung->anzahl; ++k)
            summe += zuordnung->Satz(k).size();
    }
    for (const bool älter : {false, true}) {
        summe += static_cast<int>(AuslesungPrüfen(bytes, älter));
        summe += TerminalkopfLesen(bytes, heute).gestellt.size();
        summe += TerminalsatzLesen(bytes, Satzvariante(älter)).flugnummer;
        if (const auto auslesung = AuslesungLesen(bytes, älter, heute))
            summe += auslesung->flugIDs.size() + auslesung->sätze.size();
    }
    for (const QString& eRing : {QString(), NichtAuswerten}) {
        Terminalring ring;
        ring.eRing = eRing;
        summe += TaurisRingDekodieren(bytes, ring) + ring.land.size();
    }
    try {
        summe += Zuordnungssatz(Bytezeile(bytes)).size();
    } catch (const Fehler& fehler) {
        summe += fehler.Nummer();
    }
    // Kept, so that no parser call is left out as unused.
    asm volatile("" : : "r"(summe) : "memory");
    return 0;
}

#ifndef BREVOLUX_LIBFUZZER
int main(int argc, char** argv)
{
    const QByteArray code = QByteArray::fromHex("81 67 05 00 5E C7 6D 18 01 20 00 00 00 00 00");
    const QByteArray ring = QByteArray::fromHex("21 00 00 00 5E C7 6D 98 00 20 01 02 03 04 05");
    // A read-out header: owner, two records, clock set and check, control strike.
    const QByteArray kopf =
        QByteArray::fromHex("00 03 E7 05 07 17 00 02 E3 05 06 1E 00 04 05 13 2D 09 AA BB 13 28 01");
    QByteArray satz39(39, '\0'), satz31(31, '\0');
    satz39.replace(0, 15, code);
    satz39[15] = 7;
    satz39[16] = char(0x83);
    satz31[7] = 9;
    satz31[8] = 3;
    return Fuzzlauf(argc, argv,
                    {QByteArray::fromHex("FF 00 0C 05 07 17 00 02") + code + ring + '>',
                     kopf + satz39 + satz39 + '>', kopf + satz31 + satz31 + '>', kopf + '>',
                     QByteArray("4567\0D\0"
                                "123\0w\0"
                                "24\0FFFFFFFFFF",
                                26),
                     QByteArray("12345678\0NL\0-1\0\0"
                                "99\0"
                                "0102030405",
                                29)});
}
#endif
