/*
 * Prepares the label and the receivers for a handover of pigeons, then carries it out. The ID that
 * Empfängerzeilen puts beside each text is a key of Züchter, the kind TaubenZusammenführen takes
 * as `empfänger`.
 */
#include "Taubenzusammenfuehrung.h"

#include "Datenbankverbindung.h"
#include "Texthelfer.h"

QString Taubenanzahltext(int anzahl)
{
    // Only 1 takes the singular; 0 gives "0 Tauben zusammenführen:".
    return QString::number(anzahl) + (anzahl == 1 ? QStringLiteral(" Taube zusammenführen:")
                                                  : QStringLiteral(" Tauben zusammenführen:"));
}

QList<Suchzeile> Empfängerzeilen(Datenbankverbindung& db)
{
    QList<Suchzeile> zeilen;
    Datensatzgruppe züchter = db.Abfrage(
        QStringLiteral("SELECT * FROM Züchter WHERE VNr <> 100 ORDER BY KV, RV, VNr, ZNr"));
    for (; !züchter.Ende(); züchter.ZumNächsten()) {
        const QString text =
            NummerFormatieren(züchter.Wert("KV"), QStringLiteral("000")) + QLatin1Char('/') +
            NummerFormatieren(züchter.Wert("RV"), QStringLiteral("00")) + QLatin1Char(' ') +
            NummerFormatieren(züchter.Wert("VNr"), QStringLiteral("00")) + QLatin1Char('/') +
            NummerFormatieren(züchter.Wert("ZNr"), QStringLiteral("000")) + QLatin1Char(' ') +
            NullZuLeer(züchter.Wert("Name"));
        zeilen.append({text, züchter.Wert("ID").toInt()});
    }
    return zeilen;
}

void TaubenZusammenführen(Datenbankverbindung& db, const QList<qint32>& tauben, qint32 empfänger,
                          qint32 bisher)
{
    // Opened before the first update and confirmed after the last, so that owners and print flags
    // change together; an exception on the way skips Bestätigen.
    Transaktion transaktion(db);
    for (const qint32 taube : tauben)
        db.Ausführen(QStringLiteral("UPDATE Tauben SET ZüchterID=? WHERE ID=?"),
                     {empfänger, taube});
    // Runs even when `tauben` is empty, so both flags are set then too. If both IDs are the same,
    // the second update just repeats the first.
    for (const qint32 züchter : {empfänger, bisher})
        db.Ausführen(QStringLiteral("UPDATE Züchter SET ZuordPrint=? WHERE ID=?"), {true, züchter});
    transaktion.Bestätigen();
}
