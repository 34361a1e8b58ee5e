#include "Drucker.h"

#include "Globale.h"
#include "Programmordner.h"
#include "QtDrucker.h"

#include <QFileInfo>

namespace {

std::shared_ptr<Drucker>& installierterDrucker()
{
    static std::shared_ptr<Drucker> drucker;
    return drucker;
}

std::unique_ptr<QtDrucker>& eigenerDrucker()
{
    static std::unique_ptr<QtDrucker> drucker;
    return drucker;
}

QString PdfDateiAusEinstellungen()
{
    const QString pfad =
        ProgrammIni.StringValue(QStringLiteral("Drucker"), QStringLiteral("PDFDatei"));
    if (pfad.isEmpty() || !QFileInfo(pfad).isRelative())
        return pfad;
    return Programmordner::Datei(pfad);
}

} // namespace

Drucker& DruckerHolen()
{
    if (const auto& installiert = installierterDrucker())
        return *installiert;
    // Read at every print, so that a key set by hand while the program runs counts at once.
    const QString pdfDatei = PdfDateiAusEinstellungen();
    auto& drucker = eigenerDrucker();
    if (!drucker || drucker->PdfDatei() != pdfDatei)
        drucker = std::make_unique<QtDrucker>(pdfDatei);
    return *drucker;
}

std::shared_ptr<Drucker> DruckerSetzen(std::shared_ptr<Drucker> drucker)
{
    std::swap(installierterDrucker(), drucker);
    return drucker;
}
