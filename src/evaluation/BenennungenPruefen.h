#pragma once

#include "Inifile.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Datenbankverbindung;

// Receives the protocol lines of confirmed deletions (the collecting reading window's list).
using Protokollziel = std::function<void(const QString&)>;

// The settings the limit check applies: the sections `Benennungen` and `Geldspiel1` to
// `Geldspiel5` of ProgrammIni, read at the first check that asks for them. A run of checks (an
// import, a take-over) holds one for all its fanciers, so that it reads the file once; the next
// run holds a new one and applies what the clerk changed in between. A file that cannot be read
// gives empty sections, every check off (Einstellungsdatei tells the clerk).
class Benennungseinstellungen
{
public:
    // The six sections in that order.
    const QList<Iniabschnitt>& Abschnitte();
    // The next check reads the file again: one that is run again after a failure applies what
    // the clerk mended meanwhile.
    void Vergessen() { m_abschnitte.reset(); }

private:
    std::optional<QList<Iniabschnitt>> m_abschnitte;
};

// The nomination and money-game series limit check for one fancier in race AktFlugnummer,
// with the medal class FlugMedaille, on the run's settings. A kind or series over its limit is
// deleted from all the fancier's pigeons of the race after the user agrees (MsgBox, No the
// default); each confirmed deletion is also handed to the protocol, when there is one. "Sieg für
// Alle" and "Toto für Alle" then set the game's win or toto nomination of every pigeon of a staking
// fancier. Each change is one update at once; the caller's transaction holds them, and a
// failure throws with the changes before it made. `vorFrage` runs before each question: a caller
// that holds a transaction for checks that ask nothing commits it there, so that no question
// waits inside one.
void BenennungenPruefen(Datenbankverbindung& db, qint64 züchterID,
                        Benennungseinstellungen& einstellungen, const Protokollziel& protokoll = {},
                        const std::function<void()>& vorFrage = {});

// The same check as a run of its own: the settings read for this fancier alone.
void BenennungenPruefen(Datenbankverbindung& db, qint64 züchterID,
                        const Protokollziel& protokoll = {},
                        const std::function<void()>& vorFrage = {});
