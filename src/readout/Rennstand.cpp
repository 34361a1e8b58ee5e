/*
 * Derives a race's reading progress from the flight data stored under its number, by queries alone
 * and without changing anything.
 */
#include "Rennstand.h"

#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"

namespace Rennstand {

Zähler Zählen(Datenbankverbindung& db, qint32 flugnummer)
{
    Zähler zähler;
    zähler.züchter = db.Einzelwert(QStringLiteral("SELECT Count(DISTINCT ZüchterID) FROM "
                                                  "Taubenflugdaten WHERE Flugnummer=?"),
                                   {flugnummer})
                         .toLongLong();
    // With no fancier in the race the second query is spared and both pigeon counters keep their
    // 0.
    if (zähler.züchter > 0) {
        // Count(Ankunft) passes over NULL: five rows, two of them without an arrival, give 5 set
        // and 3 clocked.
        Datensatzgruppe rs =
            db.Abfrage(QStringLiteral("SELECT Count(*) AS TaubenGesetzt,Count(Ankunft) AS "
                                      "TaubenKonstatiert FROM Taubenflugdaten WHERE Flugnummer=?"),
                       {flugnummer});
        zähler.gesetzt = rs.Zahl("TaubenGesetzt");
        zähler.konstatiert = rs.Zahl("TaubenKonstatiert");
    }
    return zähler;
}

QSet<qint32> Gelesen(Datenbankverbindung& db, qint32 flugnummer)
{
    QSet<qint32> züchter;
    // The flight number limits only the second SELECT; staged terminal rows count whatever the
    // race.
    for (Datensatzgruppe rs = db.Abfrage(
             QStringLiteral("SELECT ZüchterID FROM TaurisDaten UNION SELECT ZüchterID FROM "
                            "Züchterflugdaten WHERE Flugnummer=?"),
             {flugnummer});
         !rs.Ende(); rs.ZumNächsten())
        züchter.insert(static_cast<qint32>(rs.Zahl("ZüchterID")));
    return züchter;
}

} // namespace Rennstand
