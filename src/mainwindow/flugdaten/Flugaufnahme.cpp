/*
 * Turns database rows into pick-dialog lines and answers the checks made before a fancier or
 * pigeon joins a race. The functions share no state: each runs its own statement on the connection
 * it is given. The inserts check nothing beforehand, so FRMMAIN asks ZüchterImFlug or TaubeImFlug
 * first and shows its message on a hit.
 */
#include "Flugaufnahme.h"

#include "Datenbankverbindung.h"
#include "Texthelfer.h"

namespace Flugaufnahme {

namespace {

// A null field converts to 0 and so appears as zeros, which keeps the columns aligned.
QString ziffern(const Feldzugriff& zeile, const QString& feld, int stellen)
{
    return MitNullen(zeile.Wert(feld).toLongLong(), stellen);
}

} // namespace

QString Züchterzeile(const Feldzugriff& z)
{
    const QString name = NullZuLeer(z.Wert(QStringLiteral("Name")));
    // Both branches put 20 characters before the name: 3+2+2+3 digits and 10 blanks here, 2+3
    // digits and 15 blanks below. Club 7 with number 12 gives "07012", the blanks, then the name.
    if (z.Wert(QStringLiteral("VNr")).toLongLong() == 100)
        return ziffern(z, QStringLiteral("KV"), 3) + ziffern(z, QStringLiteral("RV"), 2) +
               ziffern(z, QStringLiteral("FremdVerein"), 2) + ziffern(z, QStringLiteral("ZNr"), 3) +
               QString(10, QLatin1Char(' ')) + name;
    return ziffern(z, QStringLiteral("VNr"), 2) + ziffern(z, QStringLiteral("ZNr"), 3) +
           QString(15, QLatin1Char(' ')) + name;
}

QList<Suchzeile> Züchterzeilen(Datenbankverbindung& db)
{
    QList<Suchzeile> zeilen;
    // All columns are selected because Züchterzeile reads its fields by name from the current row.
    Datensatzgruppe rs =
        db.Abfrage(QStringLiteral("SELECT * FROM Züchter ORDER BY VNr,FremdVerein,ZNr"));
    for (; !rs.Ende(); rs.ZumNächsten())
        zeilen.append({Züchterzeile(rs), static_cast<qint32>(rs.Zahl("ID"))});
    return zeilen;
}

bool ZüchterImFlug(Datenbankverbindung& db, int flug, qint32 züchterID)
{
    // Count gives one row even without a match, so the result is 0 then, not null.
    return db.Einzelwert(QStringLiteral("SELECT Count(*) AS Anzahl FROM Züchterflugdaten "
                                        "WHERE Flugnummer=? AND ZüchterID=?"),
                         {flug, züchterID})
               .toLongLong() != 0;
}

void ZüchterEintragen(Datenbankverbindung& db, int flug, qint32 züchterID)
{
    // The schema's default for TGesetzt is 0, which would refuse every pigeon: the count stays
    // unwritten until the flight-data dialog stores it.
    db.Ausführen(QStringLiteral("INSERT INTO Züchterflugdaten (Flugnummer,ZüchterID,TGesetzt) "
                                "VALUES (?,?,NULL)"),
                 {flug, züchterID});
}

QVariant GesetzteTauben(Datenbankverbindung& db, int flug, qint32 züchterID)
{
    // The values are bound by position, and here the fancier comes before the race, unlike in
    // ZüchterImFlug.
    return db.Einzelwert(QStringLiteral("SELECT TGesetzt FROM Züchterflugdaten "
                                        "WHERE ZüchterID=? AND Flugnummer=?"),
                         {züchterID, flug});
}

bool HatTauben(Datenbankverbindung& db, qint32 züchterID)
{
    // One row is enough to prove that he has pigeons; null means none was found.
    return !db.Einzelwert(QStringLiteral("SELECT ID FROM Tauben WHERE ZüchterID=? LIMIT 1"),
                          {züchterID})
                .isNull();
}

QString Altersbeschränkung(Datenbankverbindung& db, int flug)
{
    const QVariant art =
        db.Einzelwert(QStringLiteral("SELECT Art FROM Flüge WHERE Nummer=?"), {flug});
    if (art.isNull())
        return {};
    switch (art.toLongLong()) {
    case 1:
        return QStringLiteral("H");
    case 2:
        return QStringLiteral("J");
    default:
        return {};
    }
}

bool TaubeImFlug(Datenbankverbindung& db, int flug, qint32 taubenID)
{
    return db.Einzelwert(QStringLiteral("SELECT Count(*) AS Anzahl FROM Taubenflugdaten "
                                        "WHERE Flugnummer=? AND TaubenID=?"),
                         {flug, taubenID})
               .toLongLong() != 0;
}

void TaubeEintragen(Datenbankverbindung& db, int flug, qint32 züchterID, qint32 taubenID)
{
    // The limit from GesetzteTauben is not enforced here; TaubeHinzufügen compares it with the
    // list before the pick.
    db.Ausführen(QStringLiteral("INSERT INTO Taubenflugdaten (Flugnummer,ZüchterID,TaubenID) "
                                "VALUES (?,?,?)"),
                 {flug, züchterID, taubenID});
}

} // namespace Flugaufnahme
