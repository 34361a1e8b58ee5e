#pragma once

#include "Datenbankhilfen.h"

#include <QStringList>

// Every row of every table, as stored ("Null" for a missing value): two states compare equal
// exactly when no row changed.
inline QStringList Tabellenstand(Datenbankverbindung& db)
{
    QStringList zeilen;
    for (const QString& name : db.Tabellen()) {
        for (const QString& zeile :
             Zeilen(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Bezeichner(name))))
            zeilen << name + QStringLiteral(": ") + zeile;
    }
    return zeilen;
}
