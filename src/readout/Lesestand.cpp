/*
 * Answers questions about the staged read-out with SQL over `PlovaDaten` and `TaurisDaten`, and
 * keeps the time of the last read-out as text in the program's settings. The two tables count
 * differently: a `PlovaDaten` row stands for one pigeon with a status, while a `TaurisDaten` row
 * already carries sums. No result is kept between calls, so each one queries the tables as they
 * stand. The reset clears the rows first and the stored time last, because the question about
 * leftover data shows that time.
 */
#include "Lesestand.h"

#include "Ausleseprotokoll.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Portzuordnung.h"
#include "Zwischendaten.h"

namespace Lesestand {

namespace {

const QString LetztesAuslesenSchlüssel = QStringLiteral("Letztes Auslesen");

} // namespace

Zähler Zählen(Datenbankverbindung& db, bool raute)
{
    Zähler zähler;
    zähler.züchter =
        db.Einzelwert(QStringLiteral("SELECT Count(DISTINCT ZüchterID) FROM PlovaDaten"))
            .toLongLong();
    // An aggregate without GROUP BY yields one row even on an empty table; its sums are then NULL
    // and become 0 through `toLongLong`.
    Datensatzgruppe tauris =
        db.Abfrage(QStringLiteral("SELECT Count(*) AS Züchter,Sum(Gesetzt) AS TGesetzt,"
                                  "Sum(Konstatiert) AS TKonstatiert FROM TaurisDaten"));
    zähler.züchter += tauris.Wert("Züchter").toLongLong();
    zähler.gesetzt = tauris.Wert("TGesetzt").toLongLong();
    zähler.konstatiert = tauris.Wert("TKonstatiert").toLongLong();
    tauris.Schließen();
    if (zähler.züchter > 0) {
        // Statuses "*", "!", "!" and "#" give 4 set and 3 clocked with `raute`, but 3 and 2
        // without it.
        const QString geklemmt = raute ? QStringLiteral("'!','#'") : QStringLiteral("'!'");
        zähler.gesetzt += db.Einzelwert(QStringLiteral("SELECT Count(*) FROM PlovaDaten "
                                                       "WHERE Status IN ('*',%1)")
                                            .arg(geklemmt))
                              .toLongLong();
        zähler.konstatiert +=
            db.Einzelwert(QStringLiteral("SELECT Count(*) FROM PlovaDaten WHERE Status IN (%1)")
                              .arg(geklemmt))
                .toLongLong();
    }
    return zähler;
}

qint64 Anhängig(Datenbankverbindung& db)
{
    return db
        .Einzelwert(QStringLiteral(
            "SELECT (SELECT Count(*) FROM PlovaDaten)+(SELECT Count(*) FROM TaurisDaten)"))
        .toLongLong();
}

QSet<qint32> ZüchterMitDaten(Datenbankverbindung& db)
{
    QSet<qint32> züchter;
    // UNION drops duplicates, so a fancier staged in both tables appears once here, whereas
    // `Zählen` counts him in both of its sums.
    for (Datensatzgruppe rs = db.Abfrage(QStringLiteral(
             "SELECT ZüchterID FROM TaurisDaten UNION SELECT ZüchterID FROM PlovaDaten"));
         !rs.Ende(); rs.ZumNächsten())
        züchter.insert(static_cast<qint32>(rs.Zahl("ZüchterID")));
    return züchter;
}

QString LetztesAuslesen()
{
    return ProgrammIni.StringValue(Portzuordnung::Abschnitt, LetztesAuslesenSchlüssel);
}

void LetztesAuslesenSchreiben(const QDateTime& zeitpunkt)
{
    ProgrammIni.StringValue(Portzuordnung::Abschnitt, LetztesAuslesenSchlüssel,
                            Zwischendaten::Uhrtext(zeitpunkt));
}

int AnhängigFragen()
{
    return MsgBox(QStringLiteral("Es sind noch Daten vom ") + LetztesAuslesen() +
                      QStringLiteral(" vorhanden!\n\nJa     : Auslesen fortsetzten.\n"
                                     "Nein : Daten zurücksetzen. Neuer Flug."),
                  vbYesNoCancel | vbExclamation | vbDefaultButton2);
}

void Zurücksetzen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    for (const char* tabelle : {"PlovaDaten", "TaurisDaten", "TmpUhr"})
        db.Ausführen(QStringLiteral("DELETE FROM ") + QString::fromUtf8(tabelle));
    transaktion.Bestätigen();
    // Log and time go only after the commit: a delete that throws leaves both as they were, still
    // matching the rows.
    AusleseProtokoll_verwerfen(db);
    ProgrammIni.StringValue(Portzuordnung::Abschnitt, LetztesAuslesenSchlüssel, QString());
}

} // namespace Lesestand
