#pragma once

#include "Listenrahmen.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <array>

class Datenbankverbindung;

// The printed lists of the association's own fanciers (club 100, the foreign fanciers, left
// out), paged in the list frame: the fancier list ("ZÜCHTERLISTE") with the base-device serial
// number and the pigeon counts, and the fancier coordinate list ("ZÜCHTERKOORDINATENLISTE").

// One fancier as the lists print him.
struct Züchtereintrag
{
    QVariant vnr, znr, name, seriennummer, länge, breite;
    // His pigeons: old without electronic ring, young without, old with, young with, all. A
    // pigeon whose `ERing` has no value counts only in the last.
    std::array<qint64, 5> tauben{};
};

// The own fanciers by club and number, with their pigeon counts; young pigeons are those of
// the `Jahrgang` given (the last two digits of the current year). Throws Fehler when the
// database fails.
QList<Züchtereintrag> ZüchterLesen(Datenbankverbindung& db, int jahrgang);

// The header's constants of either list: title, R = 57, 2 empty lines above the title and 2
// after the NAME line, the caption (two lines in the fancier list), the rule of 69.
Kopfform Züchterkopf(bool koordinaten);

// A fancier's line at the 0-based position, indent included: running number, club, number,
// name in 20, then either the serial number (ten places, "0" filled when it is all digits) and
// the five counts, or the longitude and latitude with the hundredths cut off (a coordinate
// without a value prints blanks). A value longer than its field is shown whole.
QString Züchterzeile(int position, const Züchtereintrag& züchter, bool koordinaten);

// The pages of either list at that many lines per page; running numbers go on across pages.
QList<Listenseite> ZüchterlisteSeiten(const QList<Züchtereintrag>& züchter, bool koordinaten,
                                      int zeilenProSeite, const Kopfdaten& kopf);

// The command of both menu entries: the fancier list for `art` 0, the coordinate list for any
// other value, on the program's printer. No own fancier: "Keine Züchter gefunden!" before the
// printer check. Failures are reported (list frame) and never passed on.
void ZüchterlisteDrucken(Datenbankverbindung& db, quint8 art);
