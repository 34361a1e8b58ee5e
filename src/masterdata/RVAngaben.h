#pragma once

#include <QString>
#include <optional>

class Datenbankverbindung;

// What the association dialog checks and stores in the association record (`RV`); no widget
// here.

// What the association dialog's record boxes hold, as typed; a number box is read as the
// number its digits form, 0 when empty.
struct RVEingabe
{
    QString name;
    QString rvNummer;
    QString kvNummer;
    // The number boxes' texts as the dialog loaded them.
    QString rvGeladen;
    QString kvGeladen;
};

// The boxes that a failed check puts the focus into.
enum class RVFeld { RVName, RVNummer, KVNummer };

struct RVPrüfung
{
    RVFeld feld;
    QString meldung;
    // The text the box shows before the message.
    std::optional<QString> feldtext;
};

// The checks of OK in their order; the first that fails, or none: the name (trimmed) not
// empty, then the association number and the regional number not 0 (a number box refused so
// shows "0").
std::optional<RVPrüfung> RVPrüfen(const RVEingabe& eingabe);

// Stores the name into the association record and, when either number box's text differs from
// the loaded one (a typed "05" for 5 counts), both numbers, which then go to every own fancier
// (club not 100) too; in one transaction. Throws Fehler: 3021 without an association record;
// on any failure nothing is stored.
void RVSpeichern(Datenbankverbindung& db, const RVEingabe& eingabe);
