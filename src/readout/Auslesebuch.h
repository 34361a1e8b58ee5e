/*
 * Declares three functions that take the database connection by reference, for which the forward
 * declaration is enough.
 */
#pragma once

#include <QString>

class Datenbankverbindung;

namespace Auslesebuch {
void Schreiben(Datenbankverbindung& db, const QString& tag, const QString& zeit,
               const QString& züchter, qint32 tage, qint32 sekunden, bool referenz, bool uhr);
void Verwerfen(Datenbankverbindung& db);
void Bereinigen(Datenbankverbindung& db);
} // namespace Auslesebuch
