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

int Zustimmung::MsgBox(const QString&, int stil, const QString&)
{
    return (stil & 7) == vbYesNo || (stil & 7) == vbYesNoCancel ? vbYes : vbOK;
}

void Medianbericht::ReportRuns(const std::vector<Run>& runs)
{
    // A benchmark's repetitions come before its median, which then takes their place.
    for (const Run& run : runs) {
        if (run.error_occurred ||
            (run.run_type != Run::RT_Iteration && run.aggregate_name != "median"))
            continue;
        QString name = QString::fromStdString(run.run_name.function_name);
        if (!run.run_name.args.empty())
            name += QLatin1Char('/') + QString::fromStdString(run.run_name.args);
        m_zeiten[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> Medianbericht::Zeit(const char* name) const
{
    const auto stelle = m_zeiten.constFind(QString::fromUtf8(name));
    return stelle == m_zeiten.cend() ? std::nullopt : std::optional<double>(*stelle);
}

void Medianbericht::VerhältnisAusgeben(const char* was, const char* zähler,
                                       const char* nenner) const
{
    if (const auto oben = Zeit(zähler), unten = Zeit(nenner); oben && unten)
        std::printf("%-32s %.2fx\n", was, *oben / *unten);
}

void Medianbericht::ZeitAusgeben(const char* name) const
{
    if (const auto zeit = Zeit(name))
        std::printf("%-32s %.1f\n", name, *zeit);
}

} // namespace Benchhilfe
