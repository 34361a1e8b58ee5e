/*
 * Reads the neutral night from the association's record and applies it to times of day and
 * arrivals. Both NachtfensterLesen forms pass their bounds through Grenze, which keeps only the
 * time of day; the other functions take the finished window. DatumNaheAuflass stands apart and
 * supplies a missing year.
 */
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

const QTime Zielzeit(5, 0);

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
    // Joined by "or" because the window spans midnight: for 22:00 to 06:00, 23:00 passes the first
    // test and 03:00 the second.
    return (fenster.von && zeit > *fenster.von) || (fenster.bis && zeit < *fenster.bis);
}

qint64 Nachtlänge(const Nachtfenster& fenster)
{
    const qint64 abend = fenster.von ? Tagessekunden - Sekunden(*fenster.von) : 0;
    const qint64 morgen = fenster.bis ? Sekunden(*fenster.bis) : 0;
    return abend + morgen;
}

QDateTime AnkunftNeutralisieren(const QDateTime& ankunft, const Nachtfenster& fenster)
{
    const QTime zeit = ankunft.time();
    // The start is tested first and wins where both apply: with 00:30 to 05:00, an arrival at
    // 03:00 moves to the next date.
    if (fenster.von && zeit > *fenster.von)
        return QDateTime(ankunft.date().addDays(1), Zielzeit);
    if (fenster.bis && zeit < *fenster.bis)
        return QDateTime(ankunft.date(), Zielzeit);
    return ankunft;
}

QDate DatumNaheAuflass(int tag, int monat, const QDate& auflass)
{
    // The year is chosen by where the day stands in the year, so that a 29th of February
    // falls into the year nearest to the release like any other day, leap year or not.
    int bestes = auflass.year();
    qint64 abstand = -1;
    for (const int jahr : {auflass.year(), auflass.year() - 1, auflass.year() + 1}) {
        const QDate stelle = QDate(jahr, monat, 1).addDays(tag - 1);
        if (!stelle.isValid())
            return {};
        // For 31.12. and a release on 10.01.2025, the distances are 355, 10 and 720 days, so 2024
        // wins.
        if (abstand < 0 || qAbs(auflass.daysTo(stelle)) < abstand) {
            abstand = qAbs(auflass.daysTo(stelle));
            bestes = jahr;
        }
    }
    // Built anew without addDays, so that a missing 29.02. comes out invalid instead of as 1
    // March.
    return QDate(bestes, monat, tag);
}
