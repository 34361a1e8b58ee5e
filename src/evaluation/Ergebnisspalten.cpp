/*
 * Turns field values of a result row into fixed-width text pieces and writes finished text to a
 * file as ANSI bytes. Wertungsspalten joins the columns, using Punktspalte for the point values,
 * and the other functions serve single fields.
 */
#include "Ergebnisspalten.h"

#include "Codepage.h"
#include "Datumsformat.h"
#include "Kommazahl.h"

#include <cmath>

QString Punktspalte(const QVariant& wert)
{
    const double punkte = wert.toDouble();
    // A Null value converts to 0 and so also gives blanks. Seven of them match six digits and the
    // closing blank, which keeps later columns in place.
    if (punkte == 0)
        return QString(7, QLatin1Char(' '));
    return Dezimal(punkte, 2).rightJustified(6) + QLatin1Char(' ');
}

QString Prozenttext(qint64 teil, qint64 ganzes)
{
    if (teil == 0 || ganzes == 0)
        return QStringLiteral("0,00%");
    // Rounds whole hundredths of a per cent before formatting: 1 of 32 gives 312.5, which becomes
    // 313 and then "3,13%".
    const double hundertstel = std::round(static_cast<double>(teil) * 10000.0 / ganzes);
    return Dezimal(hundertstel / 100.0, 2) + QLatin1Char('%');
}

QVariant OhneNullGeschlecht::Wert(const QString& feld) const
{
    const QVariant wert = m_zeile.Wert(feld);
    if (wert.isNull() && feld.compare(QLatin1String("Geschlecht"), Qt::CaseInsensitive) == 0)
        return QString();
    return wert;
}

qint64 Vereinsnummer(const Feldzugriff& zeile)
{
    const qint64 verein = zeile.Wert(QStringLiteral("VNr")).toLongLong();
    return verein == 100 ? zeile.Wert(QStringLiteral("FremdVerein")).toLongLong() : verein;
}

void Ergebnisdatei::Schreiben(const QString& text)
{
    Ersatzdatei::Schreiben(Codepage::AlsAnsi(text));
}

QString Wertungsspalten(const Feldzugriff& zeile, bool mitPunkten)
{
    QString text = Zahltext(zeile.Wert(QStringLiteral("UD"))).rightJustified(4) + QLatin1Char(' ');
    const double geschwindigkeit = zeile.Wert(QStringLiteral("Geschwindigkeit")).toDouble();
    if (geschwindigkeit == 0)
        text += DatumFormatieren(zeile.Wert(QStringLiteral("Zeitverrechnung")).toDateTime(),
                                 u"hh:nn:ss ");
    else
        text += Dezimal(geschwindigkeit, 3).rightJustified(8) + QLatin1Char(' ');
    text += Punktspalte(zeile.Wert(QStringLiteral("Aspunkte")));
    if (mitPunkten)
        text += Punktspalte(zeile.Wert(QStringLiteral("Punkte")));
    return text;
}
