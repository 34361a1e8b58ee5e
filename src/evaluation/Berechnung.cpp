/*
 * Takes one race from the checks to its ranking and turns every early end into an empty optional.
 * FlugAuswerten checks the race, has the callback measure the loft distances and calls
 * FlugBerechnen, which corrects the clocks, builds the evaluation table and awards the prizes
 * through Vergeben. The clocks come first because the table copies their factors. Progress display
 * and mouse pointer are shared with the main window, so each end has to leave them in a defined
 * state.
 */
#include "Berechnung.h"

#include "Auswertungstabelle.h"
#include "Bedienzeichen.h"
#include "Berechnungspruefung.h"
#include "Datenbankverbindung.h"
#include "Fehleranzeige.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "Preisliste.h"
#include "Programmordner.h"
#include "Uhrenbereinigung.h"

namespace {

// Returns the empty optional itself, so that each early end of FlugBerechnen is a single return
// statement.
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
    // Finished before the commit, so that a failure here still undoes the ranking.
    preisliste->Abschließen();
    transaktion.Bestätigen();
    preisliste->Einsetzen();
    preisliste->AnhaltenMelden();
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
        // Vergeben has already committed at this point; a stopped pass only withholds the result
        // from the caller.
        if (vergabe.angehalten)
            return Beenden();
        return vergabe;
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("mnuBerechnen"));
        return Beenden();
    }
}

std::optional<Flugauswertung>
FlugAuswerten(Datenbankverbindung& db, int flugnummer,
              const std::function<bool(qint32 ortID)>& schlagvermessungOrt)
{
    const auto geprüft = BerechnungPrüfen(db, flugnummer);
    if (const auto* hindernis = std::get_if<Berechnungshindernis>(&geprüft)) {
        // The real-time window evaluates races without flight data in silence.
        if (!EZLesenAktiv || hindernis->art != Berechnungshindernis::Art::KeineFlugdaten)
            MsgBox(hindernis->meldung, vbOKOnly | vbExclamation);
        return std::nullopt;
    }
    const Wertungsflug& flug = std::get<Wertungsflug>(geprüft);
    // A missing callback ends the run just as a refusal does, without a message from here.
    if (!schlagvermessungOrt || !schlagvermessungOrt(flug.ortID))
        return std::nullopt;
    // Outlives the block, whose end destroys the list writer first and the busy pointer object
    // after it.
    std::optional<Preisvergabe> vergabe;
    {
        Sanduhr sanduhr; // the written prize list, or a stop, shows the normal one earlier
        Preislistenschreiber preisliste(
            db, flug, Programmordner::VorhandeneDatei(QStringLiteral("Preislst.txt")));
        vergabe = FlugBerechnen(db, flug, &preisliste);
    }
    if (!vergabe)
        return std::nullopt;
    HauptTagSetzen(QStringLiteral("RL"));
    // Has to follow the block, where the Sanduhr object no longer governs the pointer.
    Mauszeiger(11);
    return Flugauswertung{flug, std::move(*vergabe)};
}
