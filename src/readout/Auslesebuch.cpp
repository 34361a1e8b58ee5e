#include "Auslesebuch.h"

namespace Auslesebuch {
void Schreiben(Datenbankverbindung&, const QString&, const QString&, const QString&, qint32,
               qint32, bool, bool)
{
}
}
