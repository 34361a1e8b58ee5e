#include "Kalenderwoche.h"

#include "Fehler.h"

int Kalenderwoche(const QDate& datum)
{
    const int woche = datum.weekNumber();
    return datum.dayOfWeek() <= Qt::Wednesday ? woche - 1 : woche;
}

int Kalenderwoche(const QString& datum)
{
    // The date part: a time after it does not change the week.
    const QString tag = datum.trimmed().section(QLatin1Char(' '), 0, 0);
    QDate d = QDate::fromString(tag, QStringLiteral("d.M.yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(tag, QStringLiteral("d.M.yy"));
        // Qt reads two-digit years as 1900 to 1999; Windows takes 00 to 29 as 2000 to 2029.
        if (d.isValid() && d.year() < 1930)
            d = d.addYears(100);
    }
    if (!d.isValid())
        d = QDate::fromString(tag, Qt::ISODate);
    if (!d.isValid())
        throw Fehler(Fehlernummer::TypenUnverträglich);
    return Kalenderwoche(d);
}
