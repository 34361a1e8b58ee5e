/*
 * Builds the two text lists of the live view from the table `Auswertung`, which must hold the
 * race's evaluation by then. Bilden derives the number of prizes from the birds entered and the
 * rate in `RV`, walks the rows once from the fastest and lets Zeile format each as columns for a
 * fixed-pitch list. The second list takes up directly behind the prize rows.
 */
#include "Echtzeitrangliste.h"

#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Kommazahl.h"
#include "Texthelfer.h"

#include <QDateTime>
#include <cmath>

namespace Echtzeitrangliste {

namespace {

constexpr qint64 OhnePreis = 10000;
const QString OhneRang = QStringLiteral("  - ");

QString MitNullenText(const QVariant& wert, int stellen)
{
    return wert.isNull() ? QString() : MitNullen(wert.toLongLong(), stellen);
}

// "0000.000": at least four digits before the decimal comma.
QString Geschwindigkeitstext(const QVariant& wert)
{
    if (wert.isNull())
        return {};
    const double v = wert.toDouble();
    // Eight characters are four digits, the comma and three decimals. The sign is put on after the
    // filling, or the zeros would stand in front of it.
    const QString betrag = Dezimal(std::fabs(v), 3).rightJustified(8, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + betrag : betrag;
}

QString Landtext(const QVariant& wert)
{
    return wert.isNull() ? QString() : wert.toString();
}

// The running number's last `stellen` characters behind a filler of that width.
QString Laufnummer(const QVariant& wert, int stellen, QChar füller)
{
    // A longer number loses its leading digits: with four places 57 becomes "0057" and 12345
    // becomes "2345".
    return (QString(stellen, füller) + (wert.isNull() ? QString() : wert.toString()))
        .right(stellen);
}

} // namespace

double Preisquote(Datenbankverbindung& db)
{
    Datensatzgruppe rv = db.Abfrage(QStringLiteral("SELECT ProzentPreise FROM RV LIMIT 1"));
    return rv.Ende() ? 33.33 : rv.Wert("ProzentPreise").toDouble();
}

qint64 Preiszahl(qint64 gesetzt, double prozent)
{
    // Any fraction gives a further prize: 10 birds at 33.33 percent make 3.333, hence 4.
    const double x = static_cast<double>(gesetzt) * prozent / 100.0;
    return x <= 0 ? 0 : static_cast<qint64>(std::ceil(x));
}

QString Rangfeld(qint64 position, const QVariant& rang)
{
    // The rank only decides whether a number is shown; the number itself is the place in the list,
    // so tied rows are numbered on.
    return rang.isNull() || rang.toLongLong() == OhnePreis ? OhneRang : MitNullen(position, 4);
}

QString Zeile(const Feldzugriff& zeile, const QString& rangfeld)
{
    const QVariant land = zeile.Wert(QStringLiteral("Land"));
    const bool layoutD = land.isNull() || land.toString().trimmed() == QLatin1String("D");
    QString text = rangfeld + QStringLiteral("  ") +
                   zeile.Wert(QStringLiteral("Name")).toString().left(20).leftJustified(20) +
                   QStringLiteral("  ") + Landtext(land);
    const QString jahrgang = MitNullenText(zeile.Wert(QStringLiteral("Jahrgang")), 2);
    const QVariant lfdNr = zeile.Wert(QStringLiteral("LfdNr"));
    if (layoutD)
        text += MitNullenText(zeile.Wert(QStringLiteral("Verband")), 4) + QLatin1Char('.') +
                jahrgang + QLatin1Char('.') + Laufnummer(lfdNr, 4, QLatin1Char('0'));
    else
        text += jahrgang + QLatin1Char('.') + Laufnummer(lfdNr, 8, QLatin1Char(' '));
    const QString geschlecht = zeile.Wert(QStringLiteral("Geschlecht")).toString();
    text += geschlecht.isEmpty() ? QStringLiteral(" ") : geschlecht.left(1);
    // The ring number takes 12 characters in the one layout and 11 in the other; 4 or 5 blanks
    // make up for it, so that the arrival times line up.
    text += QString(layoutD ? 4 : 5, QLatin1Char(' '));
    const QVariant ankunft = zeile.Wert(QStringLiteral("Ankunft"));
    text += ankunft.isNull() ? QString()
                             : ankunft.toDateTime().time().toString(QStringLiteral("hh:mm:ss"));
    return text + QStringLiteral("  ") +
           Geschwindigkeitstext(zeile.Wert(QStringLiteral("Geschwindigkeit")));
}

Listen Bilden(Datenbankverbindung& db, qint64 gesetzt, qint64 konstatiert)
{
    const qint64 n = Preiszahl(gesetzt, Preisquote(db));
    // Negative when fewer birds were clocked than there are prizes; the second list then stays
    // empty.
    const qint64 k = konstatiert - n;
    Listen listen;
    if (n < 1 && k < 1)
        return listen;
    // One walk from the fastest: a prize row ends the prize list only past the n-th row and
    // its ties (the database's LIMIT knows no ties), and no row appears in both lists.
    QVariant grenze;
    for (Datensatzgruppe rs = db.Abfrage(
             QStringLiteral("SELECT * FROM Auswertung ORDER BY Geschwindigkeit DESC, Rang, rowid"));
         !rs.Ende(); rs.ZumNächsten()) {
        const QVariant geschwindigkeit = rs.Wert("Geschwindigkeit");
        const qint64 position = listen.flugdaten.size() + 1;
        // `grenze` is invalid until the n-th row is in. Ties with it are adjacent in this order,
        // so they extend the prize list: with n = 4 and the fourth and fifth row equally fast, it
        // gets five rows.
        if (position <= n || (grenze.isValid() && geschwindigkeit == grenze)) {
            listen.flugdaten << Zeile(rs, Rangfeld(position, rs.Wert("Rang")));
            if (position == n)
                grenze = geschwindigkeit;
        } else if (listen.letzten.size() < k) {
            listen.letzten << Zeile(rs, OhneRang);
        } else {
            break;
        }
    }
    return listen;
}

} // namespace Echtzeitrangliste
