/*
 * Feeds one target function within a single process and catches nothing itself: a crash ends the
 * run before the closing count is printed, and the target's return value is ignored. `Fuzzlauf`
 * either leaves the templates to `VorlagenSchreiben` and stops there, or sends first the prefixes
 * and then the random inputs through `Prüfen`, with one counter running through both phases.
 */
#include "Fuzztreiber.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge);

namespace {

void Prüfen(const QByteArray& eingabe)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(eingabe.constData()),
                           static_cast<size_t>(eingabe.size()));
}

// Writes each template as a file of its own into `ordner`: the seed corpus of a libFuzzer run.
int VorlagenSchreiben(const QString& ordner, const QList<QByteArray>& vorlagen)
{
    if (!QDir().mkpath(ordner))
        return 1;
    for (qsizetype i = 0; i < vorlagen.size(); ++i) {
        QFile datei(QDir(ordner).filePath(QStringLiteral("vorlage%1").arg(i)));
        if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            datei.write(vorlagen[i]) != vorlagen[i].size())
            return 1;
    }
    std::printf("%lld templates written\n", static_cast<long long>(vorlagen.size()));
    return 0;
}

} // namespace

int Fuzzlauf(int argc, char** argv, const QList<QByteArray>& vorlagen)
{
    if (argc > 2 && std::strcmp(argv[1], "--vorlagen") == 0)
        return VorlagenSchreiben(QFile::decodeName(argv[2]), vorlagen);
    // Text that is not a number gives 0, which leaves only the prefixes to run.
    const long eingaben = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200000;
    std::mt19937 zufall(argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1);
    long geprüft = 0;
    // A template of 20 bytes gives 21 inputs, from empty to whole. They count towards `eingaben`,
    // but all of them run even when it is smaller.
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
            // Needs at least one template: an empty list would ask for a number from 0 to -1.
            eingabe = vorlagen[zahl(int(vorlagen.size()) - 1)];
            // Zero changes hand the template over as it is; an input emptied on the way ends the
            // loop, as no position is left to draw.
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
