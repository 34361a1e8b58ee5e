/*
 * Turns a speed in metres per minute into the label giving the seconds per 100 m, and decides
 * which characters a time box accepts.
 */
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
    // 100 m times 60 s gives 6000: at 800 m/min 100 m take 7.5 s, shown as 8 in whole seconds
    // because the half goes to the even number.
    const double sekunden = 6000 / meterProMinute;
    const QString zahl =
        ganzeSekunden ? QString::number(RundenGerade(sekunden), 'f', 0) : Dezimal(sekunden, 2);
    return QStringLiteral("Zeitverrechnung ab               , jeweils 100m=") + zahl +
           QStringLiteral(" Sek.");
}

bool Zeittaste(QChar taste)
{
    return Ziffer(taste) || taste == QLatin1Char(':');
}

} // namespace Verrechnungseingabe
