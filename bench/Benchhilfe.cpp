#include "Benchhilfe.h"

#include "Datenbank.h"
#include "Datenbankumbau.h"
#include "Installation.h"
#include "Programmordner.h"

#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace Benchhilfe {

Argumente::Argumente(int argc, char** argv, int wiederholungen)
{
    const auto gegeben = [&](const char* schalter) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], schalter, std::strlen(schalter)) == 0)
                return true;
        return false;
    };
    m_texte.assign(argv, argv + argc);
    if (!gegeben("--benchmark_repetitions"))
        m_texte.push_back("--benchmark_repetitions=" + std::to_string(wiederholungen));
    if (!gegeben("--benchmark_enable_random_interleaving"))
        m_texte.push_back("--benchmark_enable_random_interleaving=true");
    for (std::string& text : m_texte)
        m_zeiger.push_back(text.data());
    m_argc = static_cast<int>(m_texte.size());
    m_zeiger.push_back(nullptr);
}

namespace {

QtMessageHandler vorher = nullptr;

void filtern(QtMsgType typ, const QMessageLogContext& kontext, const QString& text)
{
    if (text.contains(QLatin1String("XDG_RUNTIME_DIR not set")) ||
        text.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (vorher)
        vorher(typ, kontext, text);
}

} // namespace

void QtHinweiseFiltern()
{
    vorher = qInstallMessageHandler(filtern);
}

void FensterVorbereiten()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QtHinweiseFiltern();
}

Benchdatenbank::Benchdatenbank()
{
    Programmordner::Setzen(m_ordner.path());
    const QString datei = Programmordner::Datei(QStringLiteral("Stamm.mdb"));
    Installation::DatenbankAnlegen(datei);
    Datenbank = std::make_unique<Datenbankverbindung>(datei);
    DatenbankKonvertieren(*Datenbank);
}

Benchdatenbank::~Benchdatenbank()
{
    Datenbank.reset();
}

void Medianbericht::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        QString name = QString::fromStdString(run.run_name.function_name);
        if (!run.run_name.args.empty())
            name += QLatin1Char('/') + QString::fromStdString(run.run_name.args);
        if (run.run_type == Run::RT_Iteration)
            m_einzeln[name] = run.GetAdjustedRealTime();
        else if (run.aggregate_name == "median")
            m_median[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
}

void Medianbericht::VerhältnisAusgeben(const char* was, const char* zähler,
                                       const char* nenner) const
{
    const auto& zeiten =
        m_median.contains(zähler) && m_median.contains(nenner) ? m_median : m_einzeln;
    if (zeiten.contains(zähler) && zeiten.contains(nenner))
        std::printf("%-32s %.2fx\n", was, zeiten[zähler] / zeiten[nenner]);
}

void Medianbericht::ZeitAusgeben(const char* name) const
{
    const auto& zeiten = m_median.contains(name) ? m_median : m_einzeln;
    if (zeiten.contains(name))
        std::printf("%-32s %.1f\n", name, zeiten[name]);
}

} // namespace Benchhilfe
