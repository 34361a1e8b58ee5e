#include "Dateioperationen.h"

#include "Fehler.h"

#include <QFile>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

std::filesystem::path pfad(const QString& datei)
{
    return std::filesystem::path(QFile::encodeName(datei).toStdString());
}

[[noreturn]] void werfen(const std::error_code& code, const QString& datei)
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
    throw Fehler(Fehlernummer::PfadDateizugriffsfehler,
                 QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: %1 (%2)")
                     .arg(datei, QString::fromStdString(code.message())));
}

} // namespace

void DateiKopieren(const QString& quelle, const QString& ziel)
{
    std::error_code code;
    std::filesystem::copy_file(pfad(quelle), pfad(ziel),
                               std::filesystem::copy_options::overwrite_existing, code);
    if (code)
        werfen(code, QFile::exists(quelle) ? ziel : quelle);
}

void DateiErsetzen(const QString& neu, const QString& ziel)
{
    QFile datei(neu);
    if (!datei.open(QIODevice::ReadWrite))
        werfen(std::make_error_code(QFile::exists(neu) ? std::errc::io_error
                                                       : std::errc::no_such_file_or_directory),
               neu);
    if (::fsync(datei.handle()) != 0)
        werfen(std::error_code(errno, std::generic_category()), neu);
    datei.close();
    std::error_code code;
    std::filesystem::rename(pfad(neu), pfad(ziel), code);
    if (code)
        werfen(code, ziel);
}
