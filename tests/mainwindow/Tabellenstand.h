#pragma once

#include "Datenbankhilfen.h"

#include <QStringList>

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
