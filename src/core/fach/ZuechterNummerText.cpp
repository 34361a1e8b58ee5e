#include "ZuechterNummerText.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Texthelfer.h"

#include <QVariant>

namespace {

// A number with at least `stellen` digits; Null formats as the empty text.
QString ziffern(const QVariant& wert, int stellen)
{
    return wert.isNull() ? QString() : MitNullen(wert.toLongLong(), stellen);
}

} // namespace

QString ZuechterNummerText(const Feldzugriff& züchter, bool mitName)
{
    QString text;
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
}

QString ZuechterNummerText(Datenbankverbindung& datenbank, qint64 id, bool mitName)
{
    try {
        auto züchter = datenbank.Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE ID=?"), {id});
        if (züchter.Ende())
            return {};
        return ZuechterNummerText(züchter, mitName);
    } catch (const Fehler& fehler) {
        // A text inside a message or a question: a fancier who cannot be read is left out and
        // logged; the command's own next step meets a refusal again and says so.
        FehlerProtokollieren(fehler);
        return {};
    }
}
