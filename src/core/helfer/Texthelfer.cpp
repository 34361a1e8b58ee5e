#include "Texthelfer.h"

#include "Wanduhr.h"

#include <QDateTime>
#include <QLocale>

namespace {

QString datumText(const QDate& datum)
{
    return datum.toString(QStringLiteral("dd.MM.yyyy"));
}

QString zeitText(const QTime& zeit)
{
    return zeit.toString(QStringLiteral("HH:mm:ss"));
}

// As the old platform wrote a date: the date alone at midnight, the time alone on day zero.
QString datumZeitText(const QDateTime& wert)
{
    if (wert.date() == Wanduhr::TagNull)
        return zeitText(wert.time());
    if (wert.time() == QTime(0, 0))
        return datumText(wert.date());
    return datumText(wert.date()) + QLatin1Char(' ') + zeitText(wert.time());
}

} // namespace

QString NullZuLeer(const QVariant& wert)
{
    // The empty text, not a null QString: written back to a field it stays the empty text.
    if (wert.isNull())
        return QStringLiteral("");
    const int typ = wert.metaType().id();
    switch (typ) {
    case QMetaType::Bool:
        return wert.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return datumZeitText(wert.toDateTime());
    case QMetaType::QDate:
        return datumZeitText(QDateTime(wert.toDate(), QTime(0, 0), Qt::UTC));
    case QMetaType::QTime:
        return zeitText(wert.toTime());
    default:
        break;
    }
    if (typ == QMetaType::Double || typ == QMetaType::Float) {
        QLocale deutsch(QLocale::German, QLocale::Germany);
        deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
        // The old platform's significant digits: 15 for a Double, 7 for a Single; the exponent
        // form for more places before the point than that ("1E+15") and below 0,0001.
        return deutsch.toString(wert.toDouble(), 'g', typ == QMetaType::Float ? 7 : 15);
    }
    return wert.toString();
}

QString Eingabetext(const QString& text, bool getrimmt)
{
    const QString wert = getrimmt ? text.trimmed() : text;
    return wert.isNull() ? QStringLiteral("") : wert;
}

QString MitNullen(qint64 wert, int stellen)
{
    const quint64 betrag = wert < 0 ? 0 - static_cast<quint64>(wert) : static_cast<quint64>(wert);
    const QString ziffern = QString::number(betrag).rightJustified(stellen, QLatin1Char('0'));
    return wert < 0 ? QLatin1Char('-') + ziffern : ziffern;
}

QString TextAusrichten(const QVariant& wert, int breite, bool links)
{
    QString text = NullZuLeer(wert);
    if (text.isEmpty())
        text = QStringLiteral(" ");
    return links ? text.leftJustified(breite) : text.rightJustified(breite);
}

bool NurZiffern(QStringView text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

QString NummerFormatieren(const QVariant& wert, const QString& maske)
{
    const QString text = NullZuLeer(wert).trimmed();
    const QChar füllung = text.isEmpty() || NurZiffern(text) ? QLatin1Char('0') : QLatin1Char(' ');
    QString ergebnis(maske.size(), QLatin1Char(' '));
    qsizetype t = text.size();
    for (qsizetype m = maske.size() - 1; m >= 0; --m) {
        const QChar platz = maske[m];
        if (platz == QLatin1Char(' '))
            continue;
        if (t > 0)
            ergebnis[m] = text[--t];
        else if (platz == QLatin1Char('0'))
            ergebnis[m] = füllung;
    }
    return ergebnis;
}

QString Ersetzen(const QString& text, const QString& suche, const QString& ersatz)
{
    if (suche.isEmpty())
        return text;
    QString ergebnis = text;
    if (ersatz.contains(suche))
        return ergebnis.replace(suche, ersatz);
    // A new occurrence must overlap the replaced part: everything further left was searched.
    for (qsizetype pos = ergebnis.indexOf(suche); pos >= 0;
         pos = ergebnis.indexOf(suche, qMax<qsizetype>(0, pos - suche.size() + 1)))
        ergebnis.replace(pos, suche.size(), ersatz);
    return ergebnis;
}

QString Aufzählung(const QStringList& texte)
{
    if (texte.size() < 2)
        return texte.value(0);
    return QStringLiteral("%1 und %2")
        .arg(texte.first(texte.size() - 1).join(QStringLiteral(", ")), texte.last());
}
