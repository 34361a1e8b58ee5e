/*
 * Measures how far a unit's clock strays from the PC's once the reference unit's own offset is
 * taken out. The first valid comparison stores its offset in the caller's Uhrreferenz, and later
 * calls add that offset to the unit's clock before comparing. Invalid input returns before the
 * reference is touched.
 */
#include "Uhrvergleich.h"

namespace {

// A leap year, so that 29 February remains a valid date after the move.
constexpr int Referenzjahr = 2000;

QDate AufReferenzjahr(const QDate& datum)
{
    return QDate(Referenzjahr, datum.month(), datum.day());
}

// 7 in 3 digits becomes "0007" and then "007"; 1234 becomes "234".
QString Letzte(qint64 wert, int stellen)
{
    return (QString(stellen, u'0') + QString::number(wert)).right(stellen);
}

} // namespace

std::optional<Uhrvergleichseintrag> Uhrvergleich(Uhrreferenz& referenz, const QString& geräteuhr,
                                                 const QDateTime& pc)
{
    // Date and time apart: wall-clock values, never moved by a time zone.
    const QDate gerätedatum = QDate::fromString(geräteuhr.left(10), QStringLiteral("dd.MM.yyyy"));
    // The text from position 10 still starts with the separating blank, hence the blank in the
    // format.
    const QTime gerätezeit = QTime::fromString(geräteuhr.mid(10), QStringLiteral(" hh:mm:ss"));
    if (geräteuhr.size() != 19 || !gerätedatum.isValid() || !gerätezeit.isValid() || !pc.isValid())
        return std::nullopt;
    const QDate gerätetag = AufReferenzjahr(gerätedatum);
    const QDate pcTag = AufReferenzjahr(pc.date());
    Uhrvergleichseintrag eintrag;
    if (!referenz.gesetzt) {
        // A unit at 10:00:05 with the PC at 10:00:00 stores -5 seconds, and its own entry then
        // comes out as 0 days and 0 seconds.
        referenz = {true, gerätetag.daysTo(pcTag), gerätezeit.secsTo(pc.time())};
        eintrag.referenz = true;
    }
    // With -5 stored, a unit showing 10:00:10 is corrected to 10:00:05; against a PC at 10:00:02
    // it logs 3 seconds. The sum may cross midnight and so change the day as well.
    const QDateTime korrigiert =
        QDateTime(gerätetag, gerätezeit, Qt::UTC).addDays(referenz.tage).addSecs(referenz.sekunden);
    eintrag.pcTag = pc.toString(QStringLiteral("dd.MM"));
    eintrag.pcZeit = pc.toString(QStringLiteral("hh:mm:ss"));
    // The correction can leave the year 2000, so the day is laid back on it before counting.
    eintrag.tage = static_cast<qint32>(pcTag.daysTo(AufReferenzjahr(korrigiert.date())));
    eintrag.sekunden = static_cast<qint32>(pc.time().secsTo(korrigiert.time()));
    return eintrag;
}

QString Züchtertext(qint64 kv, qint64 rv, qint64 vnr, qint64 znr)
{
    return Letzte(kv, 3) + Letzte(rv, 2) + Letzte(vnr, 2) + Letzte(znr, 3);
}
