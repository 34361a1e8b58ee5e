/*
 * Completes a device's day and time of day to a full arrival and formats its text for display.
 * Both entry points first derive month and year from the release date, then let Bilden join the
 * text and check it. A faulty arrival keeps its text and merely lacks the point in time, so it can
 * still be shown.
 */
#include "Ankunft.h"

#include "FuehrendeZahl.h"
#include "Texthelfer.h"

#include <cmath>

namespace {

// Month and two-digit year of an arrival on day `tag`, and its full year.
struct Monat
{
    int monat;
    int jahr;
};

Monat MonatDerAnkunft(int tag, const QDate& auflaß)
{
    // For a release on 30 December 2023, day 31 stays in December 2023, while day 2 becomes
    // January 2024.
    if (tag >= auflaß.day())
        return {auflaß.month(), auflaß.year()};
    if (auflaß.month() == 12)
        return {1, auflaß.year() + 1};
    return {auflaß.month() + 1, auflaß.year()};
}

Ankunft Bilden(const QString& tagtext, const QString& zeittext, const Monat& m)
{
    Ankunft ankunft;
    ankunft.text = tagtext + MitNullen(m.monat, 2) + MitNullen(m.jahr % 100, 2) + zeittext;
    if (ankunft.text.size() != 12 || !NurZiffern(ankunft.text))
        return ankunft;
    const auto zahl = [&](int i) { return ankunft.text.mid(i, 2).toInt(); };
    // The year comes from the month rule because the text holds only its last two digits.
    const QDate datum(m.jahr, zahl(2), zahl(0));
    const QTime zeit(zahl(6), zahl(8), zahl(10));
    if (datum.isValid() && zeit.isValid())
        ankunft.zeitpunkt = QDateTime(datum, zeit, Qt::UTC);
    return ankunft;
}

} // namespace

Ankunft AnkunftAusZeile(const QString& tag, const QString& uhrzeit, const QDate& auflaß)
{
    const double wert = FührendeZahl(tag);
    // Converting an infinite or undefined number to int has no defined result, hence the test
    // first.
    const int tagzahl = std::isfinite(wert) ? static_cast<int>(std::trunc(wert)) : 0;
    return Bilden(tag, uhrzeit, MonatDerAnkunft(tagzahl, auflaß));
}

Ankunft AnkunftAusSatz(int tag, int stunde, int minute, int sekunde, const QDate& auflaß)
{
    return Bilden(MitNullen(tag, 2),
                  MitNullen(stunde, 2) + MitNullen(minute, 2) + MitNullen(sekunde, 2),
                  MonatDerAnkunft(tag, auflaß));
}

QString AnkunftAnzeigen(const QString& text)
{
    static const QString maske = QStringLiteral("@@.@@.@@ @@:@@:@@");
    QString ergebnis = maske;
    qsizetype quelle = text.size();
    // Thirteen characters "1234567890123" fill the mask as "23.45.67 89:01:23" and leave the first
    // "1" over, which gives "123.45.67 89:01:23".
    for (qsizetype i = maske.size() - 1; i >= 0; --i) {
        if (maske.at(i) != QLatin1Char('@'))
            continue;
        ergebnis[i] = quelle > 0 ? text.at(--quelle) : QLatin1Char(' ');
    }
    return text.left(quelle) + ergebnis;
}
