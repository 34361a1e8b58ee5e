#include "Verrechnungseingabe.h"

#include "FuehrendeZahl.h"
#include "Kommazahl.h"
#include "RundenGerade.h"

namespace Verrechnungseingabe {

namespace {

bool Ziffer(QChar taste)
{
    return taste >= QLatin1Char('0') && taste <= QLatin1Char('9');
}

} // namespace

std::optional<QString> Zeitverrechnungstext(const QString& verrechnung, bool ganzeSekunden)
{
    const double meterProMinute = FührendeZahl(verrechnung);
    if (meterProMinute == 0)
        return std::nullopt;
    const double sekunden = 6000 / meterProMinute;
    const QString zahl =
        ganzeSekunden ? QString::number(RundenGerade(sekunden), 'f', 0) : Dezimal(sekunden, 2);
    return QStringLiteral("Zeitverrechnung ab               , jeweils 100m=") + zahl +
           QStringLiteral(" Sek.");
}

std::optional<QChar> Dezimaltaste(const QString& text, QChar taste)
{
    if (Ziffer(taste))
        return taste;
    if (taste != QLatin1Char(',') && taste != QLatin1Char('.'))
        return std::nullopt;
    if (text.contains(QLatin1Char(',')))
        return std::nullopt;
    return QLatin1Char(',');
}

bool Zeittaste(QChar taste)
{
    return Ziffer(taste) || taste == QLatin1Char(':');
}

} // namespace Verrechnungseingabe
