#include "Nachtregel.h"

#include "Datenbankverbindung.h"

namespace {

constexpr qint64 Tagessekunden = 86400;

std::optional<QTime> Grenze(const QVariant& wert)
{
    const QDateTime zeit = wert.toDateTime();
    if (wert.isNull() || !zeit.isValid())
        return std::nullopt;
    return zeit.time();
}

qint64 Sekunden(const QTime& zeit)
{
    return zeit.msecsSinceStartOfDay() / 1000;
}

} // namespace

Nachtfenster NachtfensterLesen(const Feldzugriff& rv)
{
    return {Grenze(rv.Wert(QStringLiteral("NZeitvon"))),
            Grenze(rv.Wert(QStringLiteral("NZeitbis")))};
}

Nachtfenster NachtfensterLesen(Datenbankverbindung& db)
{
    const Datensatzgruppe rv = db.Abfrage(QStringLiteral("SELECT NZeitvon, NZeitbis FROM RV"));
    if (rv.Ende())
        return {};
    return NachtfensterLesen(rv);
}

bool ImNachtfenster(const Nachtfenster& fenster, const QTime& zeit)
{
    return (fenster.von && zeit > *fenster.von) || (fenster.bis && zeit < *fenster.bis);
}

qint64 Nachtlänge(const Nachtfenster& fenster)
{
    const qint64 abend = fenster.von ? Tagessekunden - Sekunden(*fenster.von) : 0;
    const qint64 morgen = fenster.bis ? Sekunden(*fenster.bis) : 0;
    return abend + morgen;
}
