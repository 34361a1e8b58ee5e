#include "Spezialordner.h"

#include "Globale.h"

#include <QDir>

QString Spezialordner_ermitteln(qint32 nummer)
{
    const QString ordner =
        ProgrammIni.StringValue(SpezialordnerAbschnitt, QString::number(nummer)).trimmed();
    // Callers append "/" and a name, as the old platform's callers did with "\".
    return ordner.isEmpty() ? QString() : QDir::cleanPath(ordner);
}
