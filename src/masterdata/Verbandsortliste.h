#pragma once

#include "Datensatzgruppe.h"
#include "Suchabfragen.h"

#include <QList>
#include <QString>
#include <optional>

class Datenbankverbindung;
class Feldzugriff;

// The federation's release sites (table Verbandsorte) as the pick dialog lists them, and a
// picked one as the release-site dialog takes it over. No widget here.

// The rows of Verbandsorte ordered by name (German order), only the certified ones with
// `nurZertifizierte`. Database errors throw.
Datensatzgruppe VerbandsorteAbfragen(Datenbankverbindung& db, bool nurZertifizierte);

// A site's line in fixed-pitch columns: "* " and its federation number as four digits for a
// certified site (four blanks without the mark otherwise), a blank, `Name` padded to 20, the
// first 25 characters of `PlatzLang` padded to 25, a blank, the longitude right-aligned in 12
// and two blanks and the latitude, each as DD°MM'SS,t and a double quote (tenths of a second,
// the hundredths dropped, a western longitude with its "-"). Empty fields show as blanks.
QString Verbandsortzeile(const Feldzugriff& ort);

// The lines of the recordset's rows from the current one on, with the sites' IDs, and how
// many of them are certified.
struct Verbandsortliste
{
    QList<Suchzeile> zeilen;
    int zertifizierte = 0;
};
Verbandsortliste Verbandsortzeilen(Datensatzgruppe& orte);

// What the release-site dialog takes over of a federation site.
struct Verbandsort
{
    QString name;
    QString platz;      // PlatzLang whole; the dialog's box keeps its first 20
    QString verbandsID; // the federation site number as decimal text
    qint32 länge = 0;   // stored form DDMMSSss, negative in the west
    qint32 breite = 0;
};

// The federation site with this ID; nothing when there is none. Database errors throw.
std::optional<Verbandsort> VerbandsortLesen(Datenbankverbindung& db, qint32 id);
