/*
 * Keeps a fancier's numbers as rows of BGSN, with one statement each to read, add and delete. The
 * insert doesn't repeat the length check, so a caller asks SeriennummerZulässig first.
 */
#include "Seriennummern.h"

#include "Datenbankverbindung.h"

QStringList SeriennummernLaden(Datenbankverbindung& db, qint32 züchterID)
{
    QStringList nummern;
    Datensatzgruppe rs =
        db.Abfrage(QStringLiteral("SELECT * FROM BGSN WHERE ZID=? ORDER BY rowid"), {züchterID});
    for (; !rs.Ende(); rs.ZumNächsten())
        nummern << rs.Wert("Nummer").toString();
    return nummern;
}

bool SeriennummerZulässig(const QString& eingabe)
{
    return eingabe.size() >= 8;
}

void SeriennummerHinzufügen(Datenbankverbindung& db, qint32 züchterID, const QString& eingabe)
{
    db.Ausführen(QStringLiteral("INSERT INTO BGSN (ZID, Nummer) VALUES (?, ?)"),
                 {züchterID, eingabe.trimmed()});
}

// The comparison is with the text as stored, already trimmed, so pass the number as
// SeriennummernLaden returned it.
void SeriennummerEntfernen(Datenbankverbindung& db, qint32 züchterID, const QString& nummer)
{
    db.Ausführen(QStringLiteral("DELETE FROM BGSN WHERE ZID=? AND Nummer=?"), {züchterID, nummer});
}
