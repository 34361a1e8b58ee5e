#pragma once

#include <QString>
#include <functional>

class Datenbankverbindung;

// Receives the protocol lines of confirmed deletions (the collecting reading window's list).
using Protokollziel = std::function<void(const QString&)>;

// The nomination and money-game series limit check for one fancier in race AktFlugnummer,
// with the medal class FlugMedaille, on the sections `Benennungen` and `Geldspiel1` to
// `Geldspiel5` of ProgrammIni (read once). A kind or series over its limit is deleted from all
// the fancier's pigeons of the race after the user agrees (MsgBox, No the default); each
// confirmed deletion is also handed to the protocol, when there is one. "Sieg für Alle" and
// "Toto für Alle" then set the game's win or toto nomination of every pigeon of a staking
// fancier. Each change is one update at once; the caller's transaction holds them, and a
// failure throws with the changes before it made. `vorFrage` runs before each question: a caller
// that holds a transaction for checks that ask nothing commits it there, so that no question
// waits inside one.
void BenennungenPruefen(Datenbankverbindung& db, qint64 züchterID,
                        const Protokollziel& protokoll = {},
                        const std::function<void()>& vorFrage = {});
