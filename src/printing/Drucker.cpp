/*
 * Decides which printer a command prints on and whether its output file may be written. An
 * installed printer takes precedence; otherwise the ini setting chooses the target of the
 * program's own one.
 */
#include "Drucker.h"

#include "Globale.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "QtDrucker.h"
#include "Stammdateien.h"

#include <QFileInfo>

namespace {

std::shared_ptr<Drucker>& installierterDrucker()
{
    static std::shared_ptr<Drucker> drucker;
    return drucker;
}

// Held apart from the installed printer, so the program's own object and its settings outlast a
// temporary replacement.
std::unique_ptr<QtDrucker>& eigenerDrucker()
{
    static std::unique_ptr<QtDrucker> drucker;
    return drucker;
}

const QString Abschnitt = QStringLiteral("Drucker");
const QString PdfSchlüssel = QStringLiteral("PDFDatei");

QString PdfDateiAusEinstellungen()
{
    const QString pfad = ProgrammIni.StringValue(Abschnitt, PdfSchlüssel);
    // Empty means no PDF file, and an absolute path is used as it stands; only a relative one is
    // placed in the program folder.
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
    // A changed target destroys the old object, and with it the font and copies set there.
    if (!drucker || drucker->PdfDatei() != pdfDatei)
        drucker = std::make_unique<QtDrucker>(pdfDatei);
    return *drucker;
}

QString Druckzielabweisung(const Drucker& drucker)
{
    const QString datei = drucker.Ausgabedatei();
    if (!Stammdateien::Geschützt(datei))
        return {};
    // The key is named only if the file matches the current setting.
    return datei == PdfDateiAusEinstellungen()
               ? Stammdateien::Abweisung(datei, Abschnitt, PdfSchlüssel)
               : Stammdateien::Abweisung(datei);
}

bool DruckzielZulassen(const Drucker& drucker)
{
    const QString abweisung = Druckzielabweisung(drucker);
    if (abweisung.isEmpty())
        return true;
    MsgBox(abweisung, vbOKOnly | vbExclamation);
    return false;
}

std::shared_ptr<Drucker> DruckerSetzen(std::shared_ptr<Drucker> drucker)
{
    std::swap(installierterDrucker(), drucker);
    return drucker;
}
