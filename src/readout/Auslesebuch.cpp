/*
 * All three functions have empty bodies: calling them leaves the database as it is.
 */
#include "Auslesebuch.h"

namespace Auslesebuch {
void Schreiben(Datenbankverbindung&, const QString&, const QString&, const QString&, qint32, qint32,
               bool, bool)
{
}
void Verwerfen(Datenbankverbindung&) {}
void Bereinigen(Datenbankverbindung&) {}
} // namespace Auslesebuch
