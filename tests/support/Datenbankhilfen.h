#pragma once

#include "Datenbankverbindung.h"
#include "Feldtyp.h"
#include "Feldwerte.h"

#include <QStringList>

// The rows of a query, each row's fields joined with "|" ("Null" for a missing value, a date
// as stored).
inline QStringList Zeilen(Datenbankverbindung& db, const QString& sql,
                          const QVariantList& parameter = {})
{
    QStringList zeilen;
    Datensatzgruppe rs = db.Abfrage(sql, parameter);
    const int felder = static_cast<int>(rs.Feldnamen().size());
    for (; !rs.Ende(); rs.ZumNächsten()) {
        QStringList werte;
        for (int i = 0; i < felder; ++i)
            werte << (rs.Wert(i).isNull() ? QStringLiteral("Null")
                                          : Feldwerte::Rohwert(rs.Wert(i)).toString());
        zeilen << werte.join(u'|');
    }
    return zeilen;
}

// The number of a table's rows; with `bedingung` (an SQL condition whose ? take `parameter`)
// the number of those that meet it.
inline qint64 Anzahl(Datenbankverbindung& db, const QString& tabelle, const QString& bedingung = {},
                     const QVariantList& parameter = {})
{
    QString sql = QStringLiteral("SELECT Count(*) FROM ") + Bezeichner(tabelle);
    if (!bedingung.isEmpty())
        sql += QStringLiteral(" WHERE ") + bedingung;
    return db.Einzelwert(sql, parameter).toLongLong();
}

// Makes SQLite fail the statement that reaches the row: `wann` is a trigger's event and
// table with its condition, e.g. "DELETE ON Tauben WHEN OLD.ID=2". The failure is error 3000;
// the trigger's text "Störung" goes to the log.
inline void Störung(Datenbankverbindung& db, const QString& wann)
{
    db.Ausführen(QStringLiteral("CREATE TEMP TRIGGER Störung BEFORE %1 BEGIN "
                                "SELECT RAISE(ABORT, 'Störung'); END")
                     .arg(wann));
}
