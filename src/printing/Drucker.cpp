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
    auto& drucker = installierterDrucker();
    if (!drucker)
        drucker = std::make_shared<QtDrucker>(PdfDateiAusEinstellungen());
    return *drucker;
}

std::shared_ptr<Drucker> DruckerSetzen(std::shared_ptr<Drucker> drucker)
{
    std::swap(installierterDrucker(), drucker);
    return drucker;
}
