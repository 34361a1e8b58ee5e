/*
 * Converts box texts between a display form with separators and an entry form of bare digits. The
 * focus-in functions parse the text, normalise it if it is valid and strip the separators; the
 * focus-out functions pad the digits, split them into pairs and check the result against the
 * calendar or the clock. A text that cannot be read yields an empty optional or an empty string,
 * never an exception.
 */
#include "Datumzeiteingabe.h"

#include "Texthelfer.h"

#include <QRegularExpression>

namespace Datumzeiteingabe {

namespace {

std::optional<QDate> Datum(int jahr, int monat, int tag)
{
    // The year decides about 29.02: with 2024 it is a date, with 2023 the result is empty.
    if (!QDate::isValid(jahr, monat, tag))
        return std::nullopt;
    return QDate(jahr, monat, tag);
}

std::optional<QTime> Zeit(int stunde, int minute, int sekunde)
{
    if (!QTime::isValid(stunde, minute, sekunde))
        return std::nullopt;
    return QTime(stunde, minute, sekunde);
}

// The digits in pairs from the left: "1430" gives 14 and 30.
int Paar(const QString& ziffern, int index)
{
    return QStringView(ziffern).mid(2 * index, 2).toInt();
}

} // namespace

std::optional<QDate> DatumLesen(const QString& text, int jahr)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})$"));
    const QRegularExpressionMatch teile = form.match(text.trimmed());
    if (!teile.hasMatch())
        return std::nullopt;
    // The text has the day first, while Datum takes the month before the day.
    return Datum(jahr, teile.captured(2).toInt(), teile.captured(1).toInt());
}

std::optional<QTime> ZeitLesen(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch teile = form.match(text.trimmed());
    if (!teile.hasMatch())
        return std::nullopt;
    // Without seconds the third group is empty, and toInt turns that into 0.
    return Zeit(teile.captured(1).toInt(), teile.captured(2).toInt(), teile.captured(3).toInt());
}

QString DatumText(const QDate& datum)
{
    return datum.toString(QStringLiteral("dd.MM"));
}

QString ZeitText(const QTime& zeit, Zeitform form)
{
    return zeit.toString(form == Zeitform::Sekunden ? QStringLiteral("hh:mm:ss")
                                                    : QStringLiteral("hh:mm"));
}

int Ziffernstellen(Zeitform form)
{
    return form == Zeitform::Sekunden ? 6 : 4;
}

QString DatumBetreten(const QString& text, int jahr)
{
    const std::optional<QDate> datum = DatumLesen(text, jahr);
    // A text that is no date keeps its characters apart from the dots: "31.02" becomes "3102", so
    // the clerk can correct it.
    QString ziffern = datum ? DatumText(*datum) : text;
    return ziffern.remove(QLatin1Char('.'));
}

QString DatumVerlassen(const QString& text, int jahr)
{
    // A box already in its display form has five characters and passes through here unchanged.
    if (text.isEmpty() || text.size() > 4)
        return text;
    // "105" becomes "0105", read as day 01 and month 05, and gives "01.05".
    const QString ziffern = text.rightJustified(4, QLatin1Char('0'));
    if (!NurZiffern(ziffern))
        return QString();
    const std::optional<QDate> datum = Datum(jahr, Paar(ziffern, 1), Paar(ziffern, 0));
    return datum ? DatumText(*datum) : QString();
}

QString ZeitBetreten(const QString& text, Zeitform form)
{
    const std::optional<QTime> zeit = ZeitLesen(text);
    QString ziffern = zeit ? ZeitText(*zeit, form) : text;
    return ziffern.remove(QLatin1Char(':'));
}

QString ZeitVerlassen(const QString& text, Zeitform form)
{
    // Tried before the padding, so that a display form survives a second run. In the minutes form
    // any seconds are dropped: "9:5:30" becomes "09:05".
    if (const std::optional<QTime> zeit = ZeitLesen(text))
        return ZeitText(*zeit, form);
    if (text.isEmpty())
        return text;
    const int stellen = Ziffernstellen(form);
    // Zeros go on the right: "14" becomes "1400" and gives "14:00", but "930" becomes "9300",
    // whose hour 93 is refused, so the box is emptied. leftJustified does not shorten a longer
    // text, hence the size test below.
    const QString ziffern = text.leftJustified(stellen, QLatin1Char('0'));
    // Only what fits the box while it is edited can be read in pairs.
    if (ziffern.size() != stellen || !NurZiffern(ziffern))
        return QString();
    const std::optional<QTime> zeit =
        Zeit(Paar(ziffern, 0), Paar(ziffern, 1), form == Zeitform::Sekunden ? Paar(ziffern, 2) : 0);
    return zeit ? ZeitText(*zeit, form) : QString();
}

} // namespace Datumzeiteingabe
