/*
 * Formats races for lists, finds flight data that breaks the age rule of a race type, and stores
 * or deletes a race. One helper supplies the age condition both to the check and to the deletion
 * made while saving, so the two agree on which pigeons are affected. A save runs in a transaction
 * that is confirmed as its last step.
 */
#include "Reiseplan.h"

#include "Datenbankverbindung.h"
#include "Datumsformat.h"
#include "Texthelfer.h"

namespace Reiseplan {

namespace {

// The condition on `Tauben.Jahrgang` that picks the pigeons a race type does not admit;
// empty for a main race.
QString AltersfremdBedingung(int art)
{
    // The text goes straight into a WHERE clause, so it has to stay fixed SQL. AktuellerJahrgang()
    // is called inside the query and must be known to the database connection.
    switch (art) {
    case Herbstreise:
        return QStringLiteral("Jahrgang=AktuellerJahrgang()");
    case Jungtierreise:
        return QStringLiteral("Jahrgang<>AktuellerJahrgang()");
    default:
        return QString();
    }
}

} // namespace

quint8 Medaillenklasse(const QVariant& medaille)
{
    // Text without a number also ends at 0, because toInt returns 0 when it cannot convert.
    return medaille.isNull() || medaille.toString().trimmed().isEmpty()
               ? MedailleKeine
               : static_cast<quint8>(medaille.toInt());
}

QString FlugartText(qint64 art)
{
    switch (art) {
    case Hauptreise:
        return QStringLiteral("Hauptreise");
    case Herbstreise:
        return QStringLiteral("Herbstreise");
    case Jungtierreise:
        return QStringLiteral("Jungtierreise");
    default:
        return {};
    }
}

QString FlugEintragText(const QVariant& nummer, const QVariant& ortName, const QVariant& auflaß,
                        const QVariant& art)
{
    // A Null would convert to 0 and be shown as a main race, so it is sorted out before the
    // conversion.
    const QString flugart = art.isNull() ? QString() : FlugartText(art.toLongLong());
    return TextAusrichten(nummer, 5) + TextAusrichten(ortName, 20) +
           DatumFormatieren(auflaß.toDateTime(), u"dd. mmm  ") +
           DatumFormatieren(auflaß.toDateTime(), u"hh:nn") +
           (flugart.isEmpty() ? QString() : QStringLiteral("  ") + flugart);
}

bool Altersfremde(Datenbankverbindung& db, int flugnummer, int art)
{
    const QString bedingung = AltersfremdBedingung(art);
    // With no condition every age is admitted; going on would also leave the query with a dangling
    // AND.
    if (bedingung.isEmpty())
        return false;
    return !db.Einzelwert(QStringLiteral("SELECT Tauben.ID FROM Taubenflugdaten JOIN Tauben "
                                         "ON Tauben.ID=Taubenflugdaten.TaubenID "
                                         "WHERE Flugnummer=? AND %1 LIMIT 1")
                              .arg(bedingung),
                          {flugnummer})
                .isNull();
}

void Speichern(Datenbankverbindung& db, const Flug& flug, std::optional<int> bisher,
               bool altersfremdeEntfernen)
{
    // A refused row must not cost the pigeons' flight data deleted for it.
    Transaktion transaktion(db);
    // The deletion uses the old number, since the race row has not been renumbered yet. It is
    // skipped for a new race and when the race type is left unchanged.
    if (altersfremdeEntfernen && bisher && flug.art) {
        const QString bedingung = AltersfremdBedingung(*flug.art);
        if (!bedingung.isEmpty()) {
            db.Ausführen(QStringLiteral("DELETE FROM Taubenflugdaten WHERE Flugnummer=? AND "
                                        "TaubenID IN (SELECT ID FROM Tauben WHERE %1)")
                             .arg(bedingung),
                         {*bisher});
        }
    }
    Datensatzgruppe rs = bisher ? db.Abfrage(QStringLiteral("SELECT * FROM Flüge WHERE Nummer=?"),
                                             {*bisher}, Zugriff::Ändern)
                                : db.Tabelle(QStringLiteral("Flüge"));
    // A given old number whose row is gone counts as not present, so the race is added as new.
    const bool vorhanden = bisher && !rs.Ende();
    if (!vorhanden)
        rs.Hinzufügen();
    else
        rs.Bearbeiten();
    rs.Setzen("Nummer", flug.nummer);
    rs.Setzen("OrtID", flug.ortID);
    rs.Setzen("Auflaß", flug.auflaß);
    rs.Setzen("Tage", flug.tage);
    // An empty optional leaves the field untouched rather than writing Null or 0.
    if (flug.art)
        rs.Setzen("Art", *flug.art);
    if (flug.medaille)
        rs.Setzen("Medaille", *flug.medaille);
    rs.Speichern();
    rs.Schließen();
    // A renumbered race keeps its fanciers, pigeons, clock sets and stakes: left on the old
    // number they would belong to no race, and a new race of that number would inherit them.
    if (vorhanden && *bisher != flug.nummer) {
        for (const char* tabelle : {"Züchterflugdaten", "Uhren", "Geldsätze"})
            db.Ausführen(QStringLiteral("UPDATE %1 SET Flugnummer=? WHERE Flugnummer=?")
                             .arg(QString::fromUtf8(tabelle)),
                         {flug.nummer, *bisher});
    }
    transaktion.Bestätigen();
}

void FlugLöschen(Datenbankverbindung& db, qint32 nummer)
{
    // Table names cannot be bound as parameters, so they come from this fixed list. The race row
    // goes last: if a deletion here fails, the race is still listed and can be deleted again.
    for (const char* tabelle : {"Taubenflugdaten", "Züchterflugdaten", "Uhren", "Geldsätze"})
        db.Ausführen(
            QStringLiteral("DELETE FROM %1 WHERE Flugnummer=?").arg(QString::fromUtf8(tabelle)),
            {nummer});
    db.Ausführen(QStringLiteral("DELETE FROM Flüge WHERE Nummer=?"), {nummer});
}

} // namespace Reiseplan
