#include "Berechnung.h"

#include "Auswertungstabelle.h"
#include "Bedienhelfer.h"
#include "Fehleranzeige.h"
#include "Hauptfenster.h"
#include "Uhrenbereinigung.h"

namespace {

std::nullopt_t Beenden()
{
    LaufMelden(100);
    Mauszeiger(0);
    return std::nullopt;
}

} // namespace

std::optional<Preisvergabe> FlugBerechnen(Datenbankverbindung& db, const Wertungsflug& flug,
                                          const Preislistenzeile& zeile)
{
    try {
        UhrenBereinigen(db, flug);
        if (!AuswertungstabelleBerechnen(db, flug))
            return Beenden();
        const Preisvergabe vergabe = PreiseVergeben(db, flug, zeile);
        if (vergabe.angehalten)
            return Beenden();
        return vergabe;
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("mnuBerechnen"));
        return Beenden();
    }
}
