#include "Ringnummern.h"

#include "Fehler.h"
#include "Texthelfer.h"

namespace {

// A number field in the "00" format; a text that is no number stays as it is.
QString Ziffern(const QVariant& wert, int stellen)
{
    bool zahl = false;
    const qint64 n = wert.toLongLong(&zahl);
    return zahl ? MitNullen(n, stellen) : wert.toString();
}

} // namespace

QString RingnummerText(const Feldzugriff& taube)
{
    try {
        const qint64 verband = Ganzzahlwert(Pflichtwert(taube, "Verband"));
        const QString land = Pflichtwert(taube, "Land").toString();
        const QString jahrgang = Ziffern(Pflichtwert(taube, "Jahrgang"), 2) + QLatin1Char(' ');
        const QString lfdNr = Pflichtwert(taube, "LfdNr").toString();
        const QString geschlecht = Pflichtwert(taube, "Geschlecht").toString();

        if (verband == 0)
            return land.leftJustified(2) + jahrgang + lfdNr.rightJustified(8) + geschlecht;
        const QString kennung =
            land.trimmed() == QLatin1String("D") ? QStringLiteral("0") : QStringLiteral("A");
        return kennung + MitNullen(verband, 4) + QLatin1Char(' ') + jahrgang +
               lfdNr.rightJustified(4) + geschlecht;
    } catch (const Fehler&) {
        // A field that is missing, Null or no number gives the empty text.
        return {};
    }
}

QString NummerMaske(const QVariant& wert, int breite)
{
    const QString code = NullZuLeer(wert);
    // Places are filled from the left; a missing character leaves a blank.
    const auto platz = [](const QString& teil, qsizetype von, qsizetype länge) {
        return teil.mid(von, länge).leftJustified(länge);
    };
    QString text;
    if (code.startsWith(QLatin1String("049"))) {
        const QString z = code.right(10);
        text = platz(z, 0, 3) + QLatin1Char('/') + platz(z, 3, 2) + QLatin1Char(' ') +
               platz(z, 5, 2) + QLatin1Char('.') + platz(z, 7, 3);
    } else if (!code.isEmpty()) {
        text = platz(code, 0, 3) + QLatin1Char(' ') + platz(code, 3, 10);
    }
    // An empty code right-aligned in the width is the width's blanks.
    return breite > 0 ? text.rightJustified(breite) : text;
}
