#include "Berechnung.h"

#include "Auswertungstabelle.h"
#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Fehleranzeige.h"
#include "Hauptfenster.h"
#include "Preisliste.h"
#include "Uhrenbereinigung.h"

namespace {

std::nullopt_t Beenden()
{
    LaufMelden(100);
    Mauszeiger(0);
    return std::nullopt;
}

// The ranking and the prize list it writes: stored as one, and the list's file put in place
// only when they are.
Preisvergabe Vergeben(Datenbankverbindung& db, const Wertungsflug& flug,
                      Preislistenschreiber* preisliste)
{
    if (!preisliste)
        return PreiseVergeben(db, flug);
    Transaktion transaktion(db);
    const Preisvergabe vergabe =
        PreiseVergeben(db, flug, [preisliste](int position, const Feldzugriff& zeile) {
            return preisliste->Zeile(position, zeile);
        });
    preisliste->Abschließen();
    transaktion.Bestätigen();
    preisliste->Einsetzen();
    return vergabe;
}

} // namespace

std::optional<Preisvergabe> FlugBerechnen(Datenbankverbindung& db, const Wertungsflug& flug,
                                          Preislistenschreiber* preisliste)
{
    try {
        UhrenBereinigen(db, flug);
        if (!AuswertungstabelleBerechnen(db, flug))
            return Beenden();
        const Preisvergabe vergabe = Vergeben(db, flug, preisliste);
        if (vergabe.angehalten)
            return Beenden();
        return vergabe;
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("mnuBerechnen"));
        return Beenden();
    }
}
