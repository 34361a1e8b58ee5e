#pragma once

#include "Wertungsflug.h"

#include <QString>
#include <variant>

class Datenbankverbindung;

// Why a race cannot be evaluated, found before anything is computed.
struct Berechnungshindernis
{
    enum class Art {
        // The race has no fancier or no pigeon flight data.
        KeineFlugdaten,
        // A pigeon arrived at or before the release.
        AnkunftVorAuflaß,
    };
    Art art;
    // For an early arrival it names the fancier and the ring of the first such pigeon.
    QString meldung;
};

// The checks before race `flug` is evaluated, in their order: the race has fancier and pigeon
// flight data; then the race is read (WertungsflugLesen, which throws Fehler); then no pigeon of
// it arrived at or before its release (an arrival exactly at the release counts as before it).
// The race to evaluate, or the first hindrance.
std::variant<Wertungsflug, Berechnungshindernis> BerechnungPrüfen(Datenbankverbindung& db,
                                                                  int flug);
