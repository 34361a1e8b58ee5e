/*
 * Decides whether a race can be evaluated and returns either its data or the hindrance with a
 * finished message, which the caller may show or drop. The race's data are read between the two
 * tests, because the second one needs the release time.
 */
#include "Berechnungspruefung.h"

#include "Datenbankverbindung.h"
#include "Ergebnisspalten.h"
#include "Ringnummern.h"
#include "Wanduhr.h"
#include "ZuechterNummerText.h"

std::variant<Wertungsflug, Berechnungshindernis> BerechnungPrüfen(Datenbankverbindung& db, int flug)
{
    // The two tables are joined without a condition, so a row appears only when both hold data for
    // the race; one empty table is enough for the hindrance.
    if (db.Abfrage(QStringLiteral("SELECT Züchterflugdaten.ZüchterID FROM Züchterflugdaten, "
                                  "Taubenflugdaten WHERE Züchterflugdaten.FlugNummer=? AND "
                                  "Taubenflugdaten.FlugNummer=? LIMIT 1"),
                   {flug, flug})
            .Ende())
        return Berechnungshindernis{Berechnungshindernis::Art::KeineFlugdaten,
                                    QStringLiteral("Züchter- oder Taubenflugdaten sind leer!")};
    Wertungsflug wertungsflug = WertungsflugLesen(db, flug);
    // An arrival equal to the release counts as too early as well. A NULL arrival fails the
    // comparison and passes here; Flugsekunden throws on it later.
    const Datensatzgruppe vorher = db.Abfrage(
        QStringLiteral("SELECT Tauben.*, Taubenflugdaten.Ankunft FROM Taubenflugdaten, Tauben "
                       "WHERE Taubenflugdaten.FlugNummer=? AND Ankunft<=? AND "
                       "TaubenID=Tauben.ID LIMIT 1"),
        {flug, Wanduhr::Wert(wertungsflug.auflaß)});
    if (!vorher.Ende())
        return Berechnungshindernis{
            // ZüchterID comes from Tauben here, so the message names the pigeon's owner, not the
            // fancier who set it.
            Berechnungshindernis::Art::AnkunftVorAuflaß,
            QStringLiteral("Ankunft der Taube liegt vor dem Auflaß!\nZüchter: ") +
                ZuechterNummerText(db, vorher.Wert(QStringLiteral("ZüchterID")).toLongLong(),
                                   true) +
                QStringLiteral("\nTaube: ") + RingnummerText(OhneNullGeschlecht(vorher))};
    return wertungsflug;
}
