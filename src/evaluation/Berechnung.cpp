#include "Berechnung.h"

#include "Auswertungstabelle.h"
#include "Bedienhelfer.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Hauptfenster.h"
#include "Uhrenbereinigung.h"

namespace {

bool Beenden()
{
    LaufMelden(100);
    Mauszeiger(0);
    return false;
}

} // namespace

bool FlugBerechnen(Datenbankverbindung& db, const Wertungsflug& flug, const Preislistenzeile& zeile)
{
    try {
        UhrenBereinigen(db, flug);
        if (!AuswertungstabelleBerechnen(db, flug))
            return Beenden();
        if (PreiseVergeben(db, flug, zeile).angehalten)
            return Beenden();
        return true;
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("mnuBerechnen"));
        return Beenden();
    }
}
