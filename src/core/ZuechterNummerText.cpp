/*
 * Builds the printed number of a fancier from its record, with the name after it on request. The
 * result is empty when no database is set, when no record has the ID or when reading throws a
 * standard exception.
 */
#include "ZuechterNummerText.h"

#include "Datenbank.h"

#include <QVariant>

namespace {

// A number with at least `stellen` digits, the sign in front: Format(n, "000").
QString ziffern(const QVariant& wert, int stellen)
{
    // A null field gives no digits, but the blank beside it stays: a null VNr with ZNr 7 gives "
    // 007".
    if (wert.isNull())
        return {};
    // The width counts digits only, so -7 with three digits gives "-007"; longer numbers are not
    // cut.
    const qint64 zahl = wert.toLongLong();
    const QString text = QString::number(qAbs(zahl)).rightJustified(stellen, QLatin1Char('0'));
    return zahl < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

QString ZuechterNummerText(qint64 id, bool mitName)
{
    if (!Datenbank)
        return {};
    try {
        auto züchter = Datenbank->Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE ID=?"), {id});
        if (züchter.Ende())
            return {};
        QString text;
        // VNr 100 selects the long form. VNr 5 and ZNr 21 give "05 021"; VNr 100 with KV 12, RV 3,
        // FremdVerein 4 and ZNr 56 gives "012 03 04 056".
        if (züchter.Wert(QStringLiteral("VNr")).toInt() != 100)
            text = ziffern(züchter.Wert(QStringLiteral("VNr")), 2) + QLatin1Char(' ') +
                   ziffern(züchter.Wert(QStringLiteral("ZNr")), 3);
        else
            text = ziffern(züchter.Wert(QStringLiteral("KV")), 3) + QLatin1Char(' ') +
                   ziffern(züchter.Wert(QStringLiteral("RV")), 2) + QLatin1Char(' ') +
                   ziffern(züchter.Wert(QStringLiteral("FremdVerein")), 2) + QLatin1Char(' ') +
                   ziffern(züchter.Wert(QStringLiteral("ZNr")), 3);
        if (mitName)
            text += QLatin1Char(' ') + züchter.Wert(QStringLiteral("Name")).toString();
        return text;
    } catch (const std::exception&) {
        return {};
    }
}
