/*
 * Does the database work of a real-time session: a device's staged rows are taken over into the
 * race, then Aktualisieren counts, evaluates and ranks. Both take-overs go through Übernehmen and
 * differ only in the staging table and the variant, which must belong together. Nothing is kept
 * here between calls; the state is in the database.
 */
#include "Echtzeitlauf.h"

#include "Bedienzeichen.h"
#include "Berechnung.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Terminalblock.h"
#include "Terminallesen.h"
#include "Uebernahme.h"
#include "Zeitdienst.h"

namespace Echtzeitlauf {

namespace {

bool Gestaged(Datenbankverbindung& db, const QString& tabelle, std::optional<qint32> züchter)
{
    // A table name can't be bound as a parameter, so it goes into the text and must stay a
    // constant of this code; the fancier's number is bound.
    const QString sql =
        QStringLiteral("SELECT 1 FROM ") + tabelle +
        (züchter ? QStringLiteral(" WHERE ZüchterID=? LIMIT 1") : QStringLiteral(" LIMIT 1"));
    // The list of values must follow the same test as the WHERE clause, or placeholders and values
    // no longer match.
    return !db.Abfrage(sql, züchter ? QVariantList{*züchter} : QVariantList{}).Ende();
}

bool Übernehmen(Datenbankverbindung& db, Uebernahmefenster& fenster, std::optional<qint32> züchter,
                const QString& tabelle, const Uebernahme::Variante& variante)
{
    if (!Gestaged(db, tabelle, züchter))
        return false;
    Uebernahme::Uebernehmen(db, variante, QStringLiteral("Alle"), fenster, züchter);
    return true;
}

} // namespace

Livestand Aktualisieren(Datenbankverbindung& db, qint32 flugnummer,
                        const std::function<bool(qint32 ortID)>& schlagvermessungOrt)
{
    Livestand stand;
    stand.zähler = Rennstand::Zählen(db, flugnummer);
    stand.gelesen = Rennstand::Gelesen(db, flugnummer);
    {
        Sanduhr sanduhr; // the run leaves the busy pointer on for the evaluation command
        FlugAuswerten(db, flugnummer, schlagvermessungOrt);
    }
    // The counters taken before the evaluation decide how many rows each list gets.
    stand.listen = Echtzeitrangliste::Bilden(db, stand.zähler.gesetzt, stand.zähler.konstatiert);
    return stand;
}

bool BediengerätÜbernehmen(Datenbankverbindung& db, Uebernahmefenster& fenster,
                           std::optional<qint32> züchter)
{
    return Übernehmen(db, fenster, züchter, QStringLiteral("PlovaDaten"),
                      Uebernahme::PlovaEchtzeit());
}

bool TerminalÜbernehmen(Datenbankverbindung& db, Uebernahmefenster& fenster,
                        std::optional<qint32> züchter)
{
    return Übernehmen(db, fenster, züchter, QStringLiteral("TaurisDaten"),
                      Uebernahme::TaurisEchtzeit());
}

QString Terminalstatus(const QByteArray& antwort)
{
    return QStringLiteral("Flugdaten vom Züchter ") +
           Terminallesen::Besitzernummer(
               TerminalkopfLesen(antwort, Zeitdienst::Jetzt().date()).besitzer) +
           QStringLiteral(" werden gelesen...");
}

} // namespace Echtzeitlauf
