#include "Dateioperationen.h"

#include "Fehler.h"
#include "Testeingriffe.h"

#include <QFile>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

std::filesystem::path pfad(const QString& datei)
{
    return std::filesystem::path(QFile::encodeName(datei).toStdString());
}

} // namespace

void DateifehlerWerfen(const std::error_code& code, const QString& datei)
{
    const auto fall = code.default_error_condition();
    if (fall == std::errc::no_such_file_or_directory)
        throw Fehler(Fehlernummer::DateiFehlt,
                     QStringLiteral("Datei nicht gefunden: %1").arg(datei));
    if (fall == std::errc::no_space_on_device)
        throw Fehler(Fehlernummer::DatenträgerVoll,
                     QStringLiteral("Datenträger voll: %1").arg(datei));
    if (fall == std::errc::permission_denied || fall == std::errc::operation_not_permitted ||
        fall == std::errc::read_only_file_system)
        throw Fehler(Fehlernummer::Zugriffverweigert,
                     QStringLiteral("Zugriff verweigert: %1").arg(datei));
    if (fall == std::errc::io_error)
        throw Fehler(Fehlernummer::Gerätefehler,
                     QStringLiteral("Geräte-E/A-Fehler: %1").arg(datei));
    // A medium pulled out of its drive.
    if (fall == std::errc::no_such_device || fall == std::errc::no_such_device_or_address ||
        code.value() == ENOMEDIUM)
        throw Fehler(Fehlernummer::LaufwerkNichtBereit,
                     QStringLiteral("Datenträger nicht bereit: %1").arg(datei));
    throw Fehler(Fehlernummer::PfadDateizugriffsfehler,
                 QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: %1 (%2)")
                     .arg(datei, QString::fromStdString(code.message())));
}

void DateiKopieren(const QString& quelle, const QString& ziel)
{
    std::error_code code;
    std::filesystem::copy_file(pfad(quelle), pfad(ziel),
                               std::filesystem::copy_options::overwrite_existing, code);
    if (code)
        DateifehlerWerfen(code, QFile::exists(quelle) ? ziel : quelle);
}

void DateiErsetzen(const QString& neu, const QString& ziel)
{
    const int datei = ::open(QFile::encodeName(neu).constData(), O_RDWR | O_CLOEXEC);
    if (datei < 0)
        DateifehlerWerfen(std::error_code(errno, std::generic_category()), neu);
    const bool geschrieben = ::fsync(datei) == 0;
    const int fehler = errno;
    ::close(datei);
    if (!geschrieben)
        DateifehlerWerfen(std::error_code(fehler, std::generic_category()), neu);
    DateiUmbenennen(neu, ziel);
}

void DateiEntfernen(const QString& datei)
{
    std::error_code code;
    std::filesystem::remove(pfad(datei), code);
    if (code)
        DateifehlerWerfen(code, datei);
}

void DateiUmbenennen(const QString& alt, const QString& neu)
{
    std::error_code code;
    std::filesystem::rename(pfad(alt), pfad(neu), code);
    if (code)
        DateifehlerWerfen(code, QFile::exists(alt) ? neu : alt);
}

void OrdnerAnlegen(const QString& ordner)
{
    std::error_code code;
    std::filesystem::create_directories(pfad(ordner), code);
    if (code)
        DateifehlerWerfen(code, ordner);
}

qint64 FreierSpeicher(const QString& datei)
{
    std::filesystem::path stelle = pfad(datei);
    std::error_code code;
    while (!std::filesystem::exists(stelle, code) && stelle.has_relative_path())
        stelle = stelle.parent_path();
    const auto platz = std::filesystem::space(stelle, code);
    if (code)
        DateifehlerWerfen(code, datei);
    return Eingriffswert(QStringLiteral("Freier Speicher"), datei,
                         static_cast<qint64>(platz.available));
}
