/*
 * Turns the stored races into numbered display lines and works out which list positions stay
 * selected after an input; the selection rule needs no database.
 */
#include "Flugauswahl.h"

#include "Datenbankverbindung.h"
#include "Reiseplan.h"

namespace Flugauswahl {

QList<Flugeintrag> Flugeinträge(Datenbankverbindung& db)
{
    QList<Flugeintrag> einträge;
    Datensatzgruppe rs =
        db.Abfrage(QStringLiteral("SELECT Flüge.Nummer,Flüge.Auflaß,Flüge.Art,Orte.Name "
                                  "FROM Flüge "
                                  "JOIN Orte ON Flüge.OrtID=Orte.ID "
                                  "ORDER BY Flüge.Nummer"));
    for (; !rs.Ende(); rs.ZumNächsten())
        einträge.append({static_cast<int>(rs.Zahl("Nummer")),
                         Reiseplan::FlugEintragText(rs.Wert("Nummer"), rs.Wert("Name"),
                                                    rs.Wert("Auflaß"), rs.Wert("Art"))});
    return einträge;
}

Auswahl Auswahlregel(Auswahl vorher, bool mehrfachauswahl)
{
    Auswahl nachher = vorher;
    if (vorher.markiert.size() <= 1) {
        if (!vorher.markiert.isEmpty())
            nachher.letzterIndex = vorher.markiert.first();
        return nachher;
    }
    // Positions ascend, so from {2, 5} with last index 2 the loop picks 5, and with last index 5
    // it picks 2. Without multiple selection the list then shrinks to that one position.
    for (int position : vorher.markiert) {
        if (position != vorher.letzterIndex) {
            nachher.letzterIndex = position;
            break;
        }
    }
    if (!mehrfachauswahl)
        nachher.markiert = {nachher.letzterIndex};
    return nachher;
}

} // namespace Flugauswahl
