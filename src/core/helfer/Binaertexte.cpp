/*
 * Converts numbers to hexadecimal or binary text and binary text to hexadecimal; both number
 * conversions pass through AlsLong to get their 32 bits.
 */
#include "Binaertexte.h"

#include "Fehler.h"
#include "RundenGerade.h"

namespace {

constexpr double ZweiHoch31 = 2147483648.0;

} // namespace

QString HexMitNullen(qint64 wert, int breite)
{
    const QString ziffern =
        QString::number(static_cast<quint32>(AlsLong(static_cast<double>(wert))), 16).toUpper();
    breite = qMax(breite, 0);
    // rightJustified only pads; right does the cutting, so -1 at width 4 gives FFFF.
    return ziffern.rightJustified(breite, QLatin1Char('0')).right(breite);
}

QString DezToBin(double zahl, bool ohneFührendeNullen, int stellen, int gruppe)
{
    // Must precede AlsLong, which would throw here instead of giving the text.
    if (zahl >= ZweiHoch31)
        return QStringLiteral("Überlauf");
    if (stellen > 31)
        throw Fehler(Fehlernummer::Überlauf);
    const auto bits = static_cast<quint32>(AlsLong(zahl));

    QString text;
    bool eins = false;
    for (int bit = stellen - 1; bit >= 0; --bit) {
        if (bits & (quint32(1) << bit)) {
            text += QLatin1Char('1');
            eins = true;
        } else if (!ohneFührendeNullen || eins) {
            text += QLatin1Char('0');
        }
    }
    if (gruppe < 1 || text.size() <= 1 || text.size() <= gruppe)
        return text;
    // Going right to left keeps the remaining positions valid; stopping above 0 avoids a leading
    // dash.
    for (qsizetype pos = text.size() - gruppe; pos > 0; pos -= gruppe)
        text.insert(pos, QLatin1Char('-'));
    return text;
}

QString BinToHex(const QString& bits)
{
    quint64 wert = 0;
    for (QChar c : bits) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return {};
        wert = wert * 2 + (c == QLatin1Char('1') ? 1 : 0);
        // Checking after every digit keeps wert from wrapping, however long the text.
        if (wert >= static_cast<quint64>(ZweiHoch31))
            return {};
    }
    return QString::number(wert, 16).toUpper();
}
