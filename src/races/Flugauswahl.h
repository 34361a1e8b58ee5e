#pragma once

#include <QList>
#include <QString>

class Datenbankverbindung;

// What the flight picker offers and its selection rule, without a window.
namespace Flugauswahl {

// One race of the picker's list: its number (`Flüge.Nummer`) and its line
// (Reiseplan::FlugEintragText).
struct Flugeintrag
{
    int nummer = 0;
    QString text;

    friend bool operator==(const Flugeintrag&, const Flugeintrag&) = default;
};

// The races joined with their release sites, by number; a race whose site does not exist is
// not listed.
QList<Flugeintrag> Flugeinträge(Datenbankverbindung& db);

// The list's selection after a click or a character key.
struct Auswahl
{
    QList<int> markiert;  // selected positions, ascending
    int letzterIndex = 0; // the position the user selected last
};

// The selection rule: with at most one position selected it becomes `letzterIndex` (none
// selected keeps it); with more, the first selected position other than `letzterIndex` does,
// and without `mehrfachauswahl` only that position stays selected.
Auswahl Auswahlregel(Auswahl vorher, bool mehrfachauswahl);

} // namespace Flugauswahl
