#pragma once

#include "Datenbankverbindung.h"

#include <QStringList>

// The rows of a query, each row's fields joined with "|".
inline QStringList Zeilen(Datenbankverbindung& db, const QString& sql,
                          const QVariantList& parameter = {})
{
    QStringList zeilen;
    Datensatzgruppe rs = db.Abfrage(sql, parameter);
    const int felder = static_cast<int>(rs.Feldnamen().size());
    for (; !rs.Ende(); rs.ZumNächsten()) {
        QStringList werte;
        for (int i = 0; i < felder; ++i)
            werte << (rs.Wert(i).isNull() ? QStringLiteral("Null") : rs.Wert(i).toString());
        zeilen << werte.join(u'|');
    }
    return zeilen;
}

// Every row of the tables that the delete and reset commands touch, as stored ("Null" for a
// missing value): two states compare equal exactly when no row changed.
inline QStringList Tabellenstand(Datenbankverbindung& db)
{
    QStringList zeilen;
    for (const char* tabelle :
         {"Tauben", "Flüge", "Züchterflugdaten", "Taubenflugdaten", "Uhren", "Geldsätze"}) {
        const QString name = QString::fromUtf8(tabelle);
        for (const QString& zeile :
             Zeilen(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(name)))
            zeilen << name + QStringLiteral(": ") + zeile;
    }
    return zeilen;
}

// Makes SQLite fail the statement that reaches the row: `wann` is a trigger's event and
// table with its condition, e.g. "DELETE ON Tauben WHEN OLD.ID=2".
inline void Störung(Datenbankverbindung& db, const QString& wann)
{
    db.Ausführen(QStringLiteral("CREATE TEMP TRIGGER Störung BEFORE %1 BEGIN "
                                "SELECT RAISE(ABORT, 'Störung'); END")
                     .arg(wann));
}
