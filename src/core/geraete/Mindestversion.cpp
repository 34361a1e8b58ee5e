#include "Mindestversion.h"

#include "Inifile.h"
#include "Texthelfer.h"

#include <QStringList>
#include <optional>

namespace {

struct Version
{
    QString major; // digits without leading zeros
    QString minor; // digits of the fraction without trailing zeros
};

// Kept as digit texts, so that no stored value can overflow a number.
std::optional<Version> Lesen(const QString& text)
{
    const QStringList teile = text.split(QLatin1Char('.'));
    if (teile.size() < 2 || !NurZiffern(teile[0]) || !NurZiffern(teile[1]))
        return std::nullopt;
    Version version{teile[0], teile[1]};
    while (version.major.size() > 1 && version.major.front() == QLatin1Char('0'))
        version.major.remove(0, 1);
    while (version.minor.endsWith(QLatin1Char('0')))
        version.minor.chop(1);
    return version;
}

// Whole numbers without leading zeros: the longer is larger, else the digits decide.
int GanzzahlVergleich(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

namespace Mindestversion {

bool Erfüllt(const QString& version, const QString& minimum)
{
    const auto gelesen = Lesen(version.trimmed());
    const auto grenze = Lesen(minimum);
    if (!gelesen || !grenze)
        return false;
    const int major = GanzzahlVergleich(gelesen->major, grenze->major);
    if (major != 0)
        return major > 0;
    // Fractions without trailing zeros compare digit by digit ("1" > "04", "45" < "5").
    return gelesen->minor.compare(grenze->minor) >= 0;
}

void Anwenden(Inifile& ini, const QString& schlüssel, const QString& minimum)
{
    if (!Erfüllt(ini.StringValue(Abschnitt, schlüssel), minimum))
        ini.StringValue(Abschnitt, schlüssel, minimum);
}

void AlleAnwenden(Inifile& versionenIni)
{
    Anwenden(versionenIni, Steuergerät, SteuergerätMinimum);
    Anwenden(versionenIni, Uhr, UhrMinimum);
}

} // namespace Mindestversion
