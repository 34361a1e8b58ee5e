#include "Zusatzinfo.h"

#include "Fehler.h"
#include "Kommazahl.h"
#include "Texthelfer.h"

#include <cmath>

namespace Zusatzinfo {

namespace {

// A German number text, nothing when it is none.
std::optional<double> Zahl(const QString& text)
{
    try {
        return KommazahlLesenDoppelt(text);
    } catch (const Fehler&) { // no number, or one too large
        return std::nullopt;
    }
}

// A text through a zero mask of `stellen` digits, as a format mask takes a text: a number
// rounded half away from zero and filled with zeros (a longer one stays whole), the empty text
// empty, any other text as it is.
QString Nullmaske(const QString& text, int stellen)
{
    if (text.isEmpty())
        return text;
    const std::optional<double> zahl = Zahl(text);
    return zahl ? MitNullen(static_cast<qint64>(std::round(*zahl)), stellen) : text;
}

QString OhneKommas(const QString& text)
{
    return QString(text).remove(QLatin1Char(','));
}

// Points of the first race: "000" before the text without commas, the last three characters.
QString Dreistellig(const QString& text)
{
    return (QStringLiteral("000") + OhneKommas(text)).right(3);
}

// Points of the second race: the box's value in two digits, 0 for a text that is no number.
QString Zweistellig(const QString& text)
{
    return MitNullen(static_cast<qint64>(std::round(Zahl(text).value_or(0))), 2);
}

} // namespace

QString Teilnehmereintrag(const QString& regNr, const QString& rvNr)
{
    return regNr.trimmed() + QStringLiteral(" / ") + rvNr;
}

QString Satz95(const Flugangaben& flug, const QString& regvNr, qint64 rvNr, bool zweiterFlug)
{
    // The second race is of the other kind.
    const bool fg = flug.fgFlug != zweiterFlug;
    const qsizetype komma = flug.listenteilung.indexOf(QLatin1Char(','));
    QString satz = QStringLiteral("95") + (fg ? QLatin1Char('F') : QLatin1Char('A')) +
                   Nullmaske(OhneKommas(flug.prozent), 4) + Nullmaske(flug.verrechnung, 4) +
                   Nullmaske(komma < 0 ? flug.listenteilung : flug.listenteilung.left(komma), 2);
    const auto punkte = zweiterFlug ? Zweistellig : Dreistellig;
    satz += punkte(flug.punkteProTeil) + punkte(flug.zusatzpunkte) + punkte(flug.abstufung) +
            Nullmaske(regvNr, 3) + MitNullen(rvNr, 2);
    for (const QString& eintrag : flug.teilnehmer)
        satz += QString(eintrag).remove(QStringLiteral(" / "));
    return satz;
}

} // namespace Zusatzinfo
