#pragma once

#include "Vorschauseiten.h"

#include <QList>

class Datenbankverbindung;

// The result pages that the evaluation stored, as the preview reads them.
namespace Ergebnisseiten {

// Whether at least one page of the kind is stored.
bool Vorhanden(Datenbankverbindung& datenbank, Vorschauart art);

// The kind's pages in their stored order; Null fields read as "".
QList<Vorschauseite> Laden(Datenbankverbindung& datenbank, Vorschauart art);

// The prize list's title: `Überschrift` of the association record, "" when there is none.
QString Titel(Datenbankverbindung& datenbank);

} // namespace Ergebnisseiten
