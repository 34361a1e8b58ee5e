/*
 * Gathers the association's parameters, the race's release and its site into one Wertungsflug, so
 * that later phases work from a single reading. Required values are checked for Null before they
 * are converted, while optional parameters either become 0 or stay empty.
 */
#include "Wertungsflug.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Nachtregel.h"
#include "RundenGerade.h"

namespace {

double Zahl(const Datensatzgruppe& rs, const char* feld)
{
    // QVariant turns Null into 0 here, which is the rule for parameters without a separate empty
    // state.
    return rs.Wert(feld).toDouble();
}

std::optional<double> Wahlzahl(const Datensatzgruppe& rs, const char* feld)
{
    const QVariant wert = rs.Wert(feld);
    if (wert.isNull())
        return std::nullopt;
    return wert.toDouble();
}

} // namespace

Wertungsflug WertungsflugLesen(Datenbankverbindung& db, int flugnummer)
{
    Wertungsflug flug;
    flug.nummer = flugnummer;

    Datensatzgruppe rv = db.Abfrage(QStringLiteral("SELECT * FROM RV LIMIT 1"));
    Auswertungsparameter& p = flug.rv;
    p.nachtSekunden = Nachtlänge(NachtfensterLesen(rv));
    p.uhrendifferung = Wahlzahl(rv, "Uhrendifferung");
    p.zeitverrechnung = Wahlzahl(rv, "Zeitverrechnung");
    p.prozentPreise = Zahl(rv, "ProzentPreise");
    p.listenteilung = Zahl(rv, "Listenteilung");
    p.punkteproTeil = Zahl(rv, "PunkteproTeil");
    p.abstufung = Zahl(rv, "Abstufung");
    p.zusatzpunkte = Zahl(rv, "Zusatzpunkte");
    flug.rvName = rv.Wert("Name").toString();

    Datensatzgruppe ort = db.Abfrage(
        QStringLiteral("SELECT Flüge.Auflaß, Flüge.OrtID, Orte.Name, Orte.RVEntfernung FROM Flüge "
                       "JOIN Orte ON Flüge.OrtID=Orte.ID WHERE Flüge.Nummer=?"),
        {flugnummer});
    const QVariant auflaß = ort.Wert("Auflaß");
    const QVariant entfernung = ort.Wert("RVEntfernung");
    // Checked before converting: a Null distance would otherwise pass as 0 km.
    if (auflaß.isNull() || entfernung.isNull())
        throw Fehler(Fehlernummer::NullUnzulässig);
    flug.auflaß = auflaß.toDateTime();
    // A value that is not Null but does not read as a date and time ends here, not in later time
    // arithmetic.
    if (!flug.auflaß.isValid())
        throw Fehler(Fehlernummer::TypenUnverträglich);
    flug.ortID = ort.Wert("OrtID").toInt();
    flug.ortName = ort.Wert("Name").toString();
    flug.rvEntfernung = AlsInteger(entfernung.toDouble());
    return flug;
}
