#include "Korrekturliste.h"

namespace Korrekturliste {

const Zweispaltenliste::Form Form{
    .einzug = 3,
    .spaltenabstand = 3,
    .zeile6Länge = 52,
    .seitentextVorsatz = {},
    .überschrift = QStringLiteral(" NR. VERBANDSNUMMER    EL. RING  "),
    .linie = QString(33, QLatin1Char('-')),
};

QString Eintrag(const Feldzugriff& taube, int nummer)
{
    return Zweispaltenliste::Laufnummer(nummer) + Zweispaltenliste::Ringnummer(taube) +
           Zweispaltenliste::Geschlecht(taube) + QStringLiteral("__ ") +
           Zweispaltenliste::ElektronischerRing(taube, ERingBreite, false);
}

Zweispaltenliste::Kopf Kopf(const Feldzugriff& rv, const Feldzugriff& züchter,
                            const QString& fußzeile1, const QString& fußzeile2,
                            const QDateTime& jetzt)
{
    return {Zweispaltenliste::Kopfzeilen(QStringLiteral("KORREKTURLISTE RV "), rv, züchter, jetzt),
            fußzeile1, fußzeile2};
}

} // namespace Korrekturliste
