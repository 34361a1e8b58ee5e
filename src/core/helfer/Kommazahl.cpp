/*
 * Converts between numbers and text with a decimal comma by swapping comma and point around Qt's
 * locale-independent conversions. Reading checks the form first and the range afterwards, so the
 * two failures keep separate error numbers.
 */
#include "Kommazahl.h"

#include "Fehler.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

double KommazahlLesenDoppelt(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^([+-]?(?:\\d+,?\\d*|,\\d+))(?:[eE]([+-]?\\d+))?$"));
    const QRegularExpressionMatch teile = form.match(text.trimmed());
    if (!teile.hasMatch())
        throw Fehler(Fehlernummer::TypenUnverträglich);
    // "1,5E3" becomes "1.5e3" and so 1500.
    QString zahl = teile.captured(1).replace(QLatin1Char(','), QLatin1Char('.'));
    if (teile.hasCaptured(2))
        zahl += QLatin1Char('e') + teile.captured(2);
    // Beyond the double range toDouble gives an infinity; below it 0.
    const double wert = zahl.toDouble();
    if (!std::isfinite(wert))
        throw Fehler(Fehlernummer::Überlauf);
    return wert;
}

float KommazahlLesen(const QString& text)
{
    const double wert = KommazahlLesenDoppelt(text);
    // 1E39 fits a double but not a float, and casting it would be undefined behaviour.
    if (std::fabs(wert) > std::numeric_limits<float>::max())
        throw Fehler(Fehlernummer::Überlauf);
    return static_cast<float>(wert);
}

QString Dezimal(double wert, int stellen)
{
    return QString::number(wert, 'f', stellen).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString Zahltext(const QVariant& wert)
{
    // Fifteen significant digits drop binary rounding noise: 0.1 + 0.2 gives "0,3".
    return QString::number(wert.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}
