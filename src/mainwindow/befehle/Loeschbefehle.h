#pragma once

#include "Hauptliste.h"

#include <QList>
#include <optional>

class Datenbankverbindung;

// What the delete commands read of the main list.
struct Listenauszug
{
    QString ansicht;
    QList<Listenzeile> zeilen;
    // Positions of the marked rows, ascending.
    QList<int> markiert;
    // The current row, -1 for none.
    int aktuell = -1;
    // The race of views "FZ" and "FT".
    int flugnummer = 0;
};

// What the main window does after a delete.
struct Löschfolge
{
    bool neuLaden = false;
    // The selection key for the reload, when the delete chooses one.
    std::optional<QString> tag;
};

// The delete of the view's marked rows or current row ("&Löschen", Del), with its questions.
// Each run is one transaction, begun after the last answer and committed before a notice (a
// release site a race uses) is shown: a failure throws and leaves every row in place, and no
// box holds the database's write lock. Deleting a race
// takes its flight data, clock sets and stakes with it; deleting a fancier or a club (with its
// fanciers) takes their clock sets, stakes, distances, control-unit serial numbers and
// transponders with them. Not for view "FF".
Löschfolge ZeilenLöschen(Datenbankverbindung& db, const Listenauszug& liste,
                         const Laufmeldung& lauf);

// The delete of the marked race managers (view "FF"), after its question, in one transaction;
// nothing without a marked row.
Löschfolge FlugleiterLöschen(Datenbankverbindung& db, const Listenauszug& liste);
