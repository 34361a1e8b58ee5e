/*
 * Prints the release sites through the shared list frame: AbfragelisteDrucken receives the query,
 * the function that turns a record into a line, the messages and the header, and calls back for
 * the lines.
 */
#include "Auflassortliste.h"

#include "Drucker.h"
#include "Feldzugriff.h"
#include "Texthelfer.h"

Kopfform Auflaßortkopf()
{
    Kopfform form;
    form.titel = QStringLiteral("AUFLASSORTE");
    form.spalteR = 64;
    form.leerzeilenVorn = 3;
    form.leerzeilenNachName = 1;
    form.überschrift = {QStringLiteral(
        "NAME                 PLATZ                   LÄNGE       BREITE      M.ENTF.")};
    form.strich = 76;
    return form;
}

QString Auflaßortzeile(const Feldzugriff& ort)
{
    // The widths add up to 20 + 1 + 20 + 1 + 14 + 1 = 57, so the latitude starts in column 58 as
    // long as no field overflows.
    QString zeile =
        TextAusrichten(ort.Wert(QStringLiteral("Name")), 20) + QLatin1Char(' ') +
        TextAusrichten(ort.Wert(QStringLiteral("Platz")), 20) + QLatin1Char(' ') +
        TextAusrichten(Koordinatenspalte(ort.Wert(QStringLiteral("Länge")), false), 14, false) +
        QLatin1Char(' ') + Koordinatenspalte(ort.Wert(QStringLiteral("Breite")), false);
    // An empty distance is a site not measured either.
    const qint64 entfernung = ort.Wert(QStringLiteral("RVEntfernung")).toLongLong();
    // Null or empty text converts to 0 and adds nothing; 312 gives "312 km" with two blanks before
    // it.
    if (entfernung != 0)
        zeile += TextAusrichten(QStringLiteral("%1 km").arg(entfernung), 8, false);
    return Druckzeile(zeile);
}

void AuflaßorteDrucken(Datenbankverbindung& db)
{
    // The order of the key, so that the list is the same on every run.
    AbfragelisteDrucken(
        db, DruckerHolen(),
        {QStringLiteral("SELECT Name, Platz, Länge, Breite, RVEntfernung FROM Orte ORDER BY ID"),
         Auflaßortzeile, QStringLiteral("Keine Auflaßorte gefunden!"),
         QStringLiteral("Auflaßorte werden gedruckt...     "), Auflaßortkopf()});
}
