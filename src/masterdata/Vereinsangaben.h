#pragma once

#include <QString>
#include <optional>

class Datenbankverbindung;

// What the club dialog checks and stores; no widget here.

// What the club dialog's boxes hold, as typed; a number box is read as the number its digits
// form, 0 when empty.
struct Vereinseingabe
{
    QString nummer;
    QString name;
    QString verband;
};

// The check of OK: the message when the club number is 0, none when it passes. The refusal
// always concerns the club number box.
std::optional<QString> VereinPrüfen(const Vereinseingabe& eingabe);

// Stores a checked club: a new one when `vnr` is none, else the club numbered `vnr` (its
// fanciers follow a new number); returns the stored club number. The name is stored as typed,
// also when empty. Throws Fehler: 3021 when the club `vnr` is gone, 3022 when the number is
// taken.
int VereinSpeichern(Datenbankverbindung& db, std::optional<qint32> vnr,
                    const Vereinseingabe& eingabe);
