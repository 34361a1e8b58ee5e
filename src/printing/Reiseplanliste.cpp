/*
 * Supplies what the shared list frame needs for the race schedule: the header constants, the query
 * and the function that turns a row into a line. ReiseplanDrucken hands all three to
 * AbfragelisteDrucken, which reads the rows and calls Reiseplanzeile for each.
 */
#include "Reiseplanliste.h"

#include "Datumsformat.h"
#include "Drucker.h"
#include "Feldzugriff.h"
#include "Reiseplan.h"
#include "Texthelfer.h"

namespace {

// Its length, 25 characters, is also the number of blanks printed for a race without a release.
const QString Auflaßmaske = QStringLiteral("   dd.mm.yyyy    hh:nn   ");

} // namespace

Kopfform Reiseplankopf()
{
    Kopfform form;
    form.titel = QStringLiteral("REISEPLAN");
    form.spalteR = 57;
    form.leerzeilenVorn = 3;
    form.leerzeilenNachName = 1;
    form.überschrift = {QStringLiteral(" NR. AUFLASSORT             AUFLASSDATUM / ZEIT   REISE")};
    form.strich = 69;
    return form;
}

QString Reiseplanzeile(const Feldzugriff& flug)
{
    const QVariant auflaß = flug.Wert(QStringLiteral("Auflaß"));
    const QVariant art = flug.Wert(QStringLiteral("Art"));
    // Behind the indent the number takes 5 columns, the site 20 and the release 25, so the type
    // starts after 50, under "REISE" in the caption. A null type is tested first because it would
    // convert to 0 and print as type 0.
    return Druckzeile(Laufnummer(flug.Wert(QStringLiteral("Nummer")).toInt()) +
                      TextAusrichten(flug.Wert(QStringLiteral("Name")), 20) +
                      (auflaß.isNull() ? QString(Auflaßmaske.size(), u' ')
                                       : DatumFormatieren(auflaß.toDateTime(), Auflaßmaske)) +
                      (art.isNull() ? QString() : Reiseplan::FlugartText(art.toLongLong())));
}

void ReiseplanDrucken(Datenbankverbindung& db)
{
    // A race whose site is missing is left out.
    AbfragelisteDrucken(
        db, DruckerHolen(),
        {QStringLiteral("SELECT Flüge.Nummer, Orte.Name, Flüge.Auflaß, Flüge.Art FROM Flüge JOIN "
                        "Orte ON Flüge.OrtID=Orte.ID ORDER BY Flüge.Nummer"),
         Reiseplanzeile, QStringLiteral("Reiseplan ist leer."),
         QStringLiteral("Reiseplan wird gedruckt...     "), Reiseplankopf()});
}
