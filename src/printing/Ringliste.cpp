#include "Ringliste.h"

#include "Seriennummern.h"

namespace Ringliste {

const Zweispaltenliste::Form Form{
    .einzug = 4,
    .spaltenabstand = 5,
    .zeile6Länge = 48,
    .seitentextVorsatz = QStringLiteral("... "),
    .überschrift = QStringLiteral(" NR. VERBANDSNUMMER     EL. RING"),
    .linie = QString(32, QLatin1Char('-')),
};

QString WeitereSeriennummern(Datenbankverbindung& db, qint32 züchterID)
{
    const QStringList nummern = SeriennummernLaden(db, züchterID);
    if (nummern.isEmpty())
        return {};
    return (nummern.join(QLatin1Char(',')) + QLatin1Char(','))
        .leftJustified(WeitereSeriennummernBreite, QLatin1Char(' '), true);
}

QString Zeile(const Feldzugriff& taube, int nummer)
{
    return Zweispaltenliste::Laufnummer(nummer) + Zweispaltenliste::Ringnummer(taube) +
           QLatin1Char(' ') + Zweispaltenliste::Geschlecht(taube) + QStringLiteral("   ") +
           Zweispaltenliste::ElektronischerRing(taube, ERingBreite, true);
}

Zweispaltenliste::Kopf Kopf(const Feldzugriff& rv, const Feldzugriff& züchter,
                            const QString& weitereSeriennummern, const QDateTime& jetzt)
{
    Zweispaltenliste::Kopf kopf;
    kopf.zeilen = Zweispaltenliste::Kopfzeilen(QStringLiteral("RINGLISTE RV "), rv, züchter, jetzt);
    if (!weitereSeriennummern.trimmed().isEmpty())
        kopf.zeilen[5] += QLatin1Char(',') + weitereSeriennummern;
    kopf.fuß1 = QString(32, QLatin1Char('_')) + QString(5, QLatin1Char(' ')) +
                QString(32, QLatin1Char('_'));
    kopf.fuß2 = QStringLiteral("      Zuordnungskommission                       Züchter");
    return kopf;
}

} // namespace Ringliste
