#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class Datenbankverbindung;

// What the fancier dialog shows and checks beyond its boxes; no widget here.

// The membership status lines; a line's index is the stored `Aktiv` code (0 to 9).
const QStringList& Mitgliedsstatus();

// A line of the fancier's loft distances: two blanks, the metres left-aligned in six places
// (a longer figure widens the column), " m     " and the first 20 characters of the site name.
QString Entfernungszeile(const QVariant& meter, const QString& ortsname);

// An e-mail address as the dialog accepts it (the text trimmed): empty, or with its first "@"
// at the second place or later and a "." among its last four characters.
bool EmailZulässig(const QString& email);

// True when the regional and association numbers typed for a fancier are the association
// record's own (`RV`.`KVNr`, `RVNr`), compared as numbers ("007" is 7, an empty box 0); false
// when there is no association record. A foreign fancier must not carry them.
bool EigeneVerbandsnummern(Datenbankverbindung& db, const QString& kv, const QString& rv);
