/*
 * Asks the update server for a small version file and judges its text against what is installed.
 * NeueVersionVorhanden builds the address, reads the answer and hands it to Auswerten, which
 * checks its length, cuts it and passes it to the parser for the mode. An answer that fails one of
 * these steps comes back as the default Versionsauskunft. Nothing is kept between calls, so the
 * caller supplies the server and the installed date each time.
 */
#include "Versionspruefung.h"

#include "Globale.h"
#include "Programm.h"
#include "Stammdateien.h"
#include "Texthelfer.h"
#include "UrlLesen.h"

#include <limits>

namespace {

// The longest answer that counts, before the cut at the first carriage return.
constexpr qsizetype HöchsteAntwortlänge = 50;

// The digits at the start of the text as a number (none give 0); std::nullopt when the number
// is too large for its field, which no version file of the server holds.
std::optional<long> ZiffernAmAnfang(QStringView text, long höchstwert)
{
    long zahl = 0;
    for (const QChar zeichen : text) {
        if (zeichen < QLatin1Char('0') || zeichen > QLatin1Char('9'))
            break;
        const int ziffer = zeichen.unicode() - '0';
        // Tested before multiplying, so zahl never exceeds höchstwert. With 2147483647 as the
        // limit and 214748364 read so far, a next digit 7 still fits, while 8 lowers the bound to
        // 214748363 and gives std::nullopt.
        if (zahl > (höchstwert - ziffer) / 10)
            return std::nullopt;
        zahl = zahl * 10 + ziffer;
    }
    return zahl;
}

Versionsauskunft ProgrammstandAuswerten(const QString& antwort, const Versionsnummer& programm)
{
    const qsizetype punkt = antwort.indexOf(QLatin1Char('.'));
    const qsizetype strich = antwort.indexOf(QLatin1Char('_'));
    // A missing underscore is -1 and so also less than punkt; this one test covers it and an
    // underscore before the dot.
    if (punkt < 0 || strich < punkt)
        return {};
    constexpr long höchst = std::numeric_limits<int>::max();
    const auto major = ZiffernAmAnfang(QStringView(antwort).left(punkt), höchst);
    // For "5.12_3" this piece is "12_": the underscore is still in it and ends the digits, leaving
    // 12.
    const auto minor = ZiffernAmAnfang(QStringView(antwort).mid(punkt + 1, strich - punkt), höchst);
    const auto revision = ZiffernAmAnfang(QStringView(antwort).mid(strich + 1), höchst);
    if (!major || !minor || !revision)
        return {};

    // A lower part counts only when all higher ones are equal: 5.12 Rev. 3 is newer than 5.9 Rev.
    // 8, but 4.99 is not.
    const bool neuer =
        *major > programm.Major || (*major == programm.Major && *minor > programm.Minor) ||
        (*major == programm.Major && *minor == programm.Minor && *revision > programm.Revision);
    return {neuer ? 0 : 1, QStringLiteral("%1.%2 Rev. %3").arg(*major).arg(*minor).arg(*revision)};
}

Versionsauskunft VerbandsortestandAuswerten(const QString& antwort, long lupdao)
{
    // A line feed stays after the cut; it is no part of the date.
    const QString datum = antwort.trimmed();
    // ZiffernAmAnfang stops at the first other character and would take "2024-01-05" as 2024, so
    // the whole text is checked first.
    if (!NurZiffern(datum))
        return {};
    const auto zahl = ZiffernAmAnfang(datum, std::numeric_limits<qint32>::max());
    if (!zahl)
        return {};
    // Written as yyyymmdd, dates compare as plain numbers: 20240105 is above 20231230. An equal
    // date gives 1, and the date is returned in both cases.
    return {*zahl > lupdao ? 0 : 1, datum};
}

} // namespace

namespace Versionsprüfung {

QString Versionsdatei(int modus)
{
    if (modus == ModusProgramm)
        return Programm::Name.toLower() + QStringLiteral("32.version");
    if (modus == ModusVerbandsorte)
        return QStringLiteral("BrevoluxAO.version");
    return {};
}

QString UpdateServer()
{
    return ProgrammIni.StringValue(UpdateServerSektion, UpdateServerSchlüssel);
}

bool ServerZulassen(const QString& updateServer, const QStringList& dateien)
{
    for (const QString& datei : dateien)
        if (const QString adresse = ServerAdresse(updateServer, datei);
            !Stammdateien::AdresseZulassen(adresse, UpdateServerSektion, UpdateServerSchlüssel))
            return false;
    return true;
}

QString ServerAdresse(const QString& updateServer, const QString& datei)
{
    QString basis = updateServer.trimmed();
    if (basis.isEmpty())
        return {};
    // The setting may be written with or without the final slash; both give the same address.
    if (!basis.endsWith(QLatin1Char('/')))
        basis += QLatin1Char('/');
    return basis + datei;
}

QString VersionsdateiAdresse(const QString& updateServer, int modus)
{
    return ServerAdresse(updateServer, Versionsdatei(modus));
}

Versionsauskunft Auswerten(int modus, const std::optional<QByteArray>& antwort, long lupdao,
                           const Versionsnummer& programm)
{
    if (!antwort || antwort->isEmpty() || antwort->size() > HöchsteAntwortlänge)
        return {};
    // One byte is one character, as the old text transfer counted them.
    QString text = QString::fromLatin1(*antwort);
    const qsizetype wagenrücklauf = text.indexOf(QLatin1Char('\r'));
    if (wagenrücklauf >= 0)
        text.truncate(wagenrücklauf);

    if (modus == ModusVerbandsorte)
        return VerbandsortestandAuswerten(text, lupdao);
    if (modus == ModusProgramm)
        return ProgrammstandAuswerten(text, programm);
    return {};
}

Versionsauskunft NeueVersionVorhanden(int modus, const QString& updateServer, long lupdao)
{
    const QString adresse = VersionsdateiAdresse(updateServer, modus);
    // An unknown mode needs its own test: with a server set, its empty file name would still give
    // an address, that of the server's root folder.
    if (adresse.isEmpty() || Versionsdatei(modus).isEmpty())
        return {};
    const auto antwort = UrlLesen(adresse, TimeoutMs);
    return Auswerten(modus, antwort, lupdao, Programmversion());
}

} // namespace Versionsprüfung
