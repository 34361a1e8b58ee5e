/*
 * Expands a date mask run by run: DatumFormatieren cuts the mask into stretches of one repeated
 * character, and that character together with the length of its run selects a number, a fixed
 * German name or literal text. A flag carried from run to run decides whether a short "m" run is
 * the minute or the month. So "dd.mm.yyyy hh:mm" can give "05.03.2024 09:07": the first "mm"
 * follows a day, the second an hour.
 */
#include "Datumsformat.h"

#include "Texthelfer.h"

namespace {

const char16_t* const monatsnamen[] = {u"Januar",    u"Februar", u"März",     u"April",
                                       u"Mai",       u"Juni",    u"Juli",     u"August",
                                       u"September", u"Oktober", u"November", u"Dezember"};
const char16_t* const monatskürzel[] = {u"Jan", u"Feb", u"Mrz", u"Apr", u"Mai", u"Jun",
                                        u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
// Monday comes first to match QDate::dayOfWeek(), which counts from 1 for Monday to 7 for Sunday;
// hence the "- 1" at the lookups.
const char16_t* const tagesnamen[] = {u"Montag",  u"Dienstag", u"Mittwoch", u"Donnerstag",
                                      u"Freitag", u"Samstag",  u"Sonntag"};
const char16_t* const tageskürzel[] = {u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa", u"So"};

QString einOderZwei(int wert, qsizetype länge)
{
    return länge == 1 ? QString::number(wert) : MitNullen(wert, 2);
}

} // namespace

QString Monatskürzel(int monat)
{
    if (monat < 1 || monat > 12)
        return {};
    return QString::fromUtf16(monatskürzel[monat - 1]);
}

QString DatumFormatieren(const QDateTime& wert, QStringView maske)
{
    // A valid QDateTime has a valid date and a valid time, so the table lookups below stay in
    // range.
    if (!wert.isValid())
        return {};
    const QDate datum = wert.date();
    const QTime zeit = wert.time();
    QString text;
    bool nachStunde = false;
    for (qsizetype i = 0; i < maske.size();) {
        const QChar zeichen = maske[i];
        qsizetype länge = 1;
        while (i + länge < maske.size() && maske[i + länge] == zeichen)
            ++länge;
        const bool stunde = zeichen == u'h';
        switch (zeichen.unicode()) {
        case u'd':
            if (länge <= 2)
                text += einOderZwei(datum.day(), länge);
            else if (länge == 3)
                text += QString::fromUtf16(tageskürzel[datum.dayOfWeek() - 1]);
            else
                text += QString::fromUtf16(tagesnamen[datum.dayOfWeek() - 1]);
            break;
        case u'm':
            if (nachStunde && länge <= 2)
                text += einOderZwei(zeit.minute(), länge);
            else if (länge <= 2)
                text += einOderZwei(datum.month(), länge);
            else if (länge == 3)
                text += Monatskürzel(datum.month());
            else
                text += QString::fromUtf16(monatsnamen[datum.month() - 1]);
            break;
        case u'y':
            // The remainder needs the padding: 2005 % 100 is 5, written "05".
            text += länge <= 2 ? MitNullen(datum.year() % 100, 2) : QString::number(datum.year());
            break;
        case u'h':
            text += einOderZwei(zeit.hour(), länge);
            break;
        case u'n':
            text += einOderZwei(zeit.minute(), länge);
            break;
        case u's':
            text += einOderZwei(zeit.second(), länge);
            break;
        default:
            // A separator between the hour and "mm" keeps "mm" a minute.
            text += maske.mid(i, länge);
            i += länge;
            continue;
        }
        // A handled letter run other than "h" clears the flag, so in "hh:mm dd.mm" the last "mm"
        // is the month again.
        nachStunde = stunde;
        i += länge;
    }
    return text;
}
