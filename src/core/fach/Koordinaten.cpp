/*
 * Checks coordinates packed as DDMMSSss, formats them for lists and computes the distance between
 * two points. The stored-pair checks share mängel, which collects the messages; KoordinatenPruefen
 * shows them and KoordinatenGueltig only asks whether there are any. KoordinatePruefen works on
 * typed text instead and stops at the first failure. Entfernung_berechnen converts its values with
 * Bogenmaß and does not run the checks itself.
 */
#include "Koordinaten.h"

#include "FuehrendeZahl.h"
#include "MsgBox.h"
#include "RundenGerade.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace {

int Minuten(qint64 betrag)
{
    // For 5123450, dividing by 10000 gives 512, and the remainder by 100 is 12 minutes.
    return static_cast<int>(betrag / 10000 % 100);
}

int Sekunden(qint64 betrag)
{
    return static_cast<int>(betrag / 100 % 100);
}

void Melden(const QString& text)
{
    MsgBox(text, vbOKOnly | vbExclamation);
}

// The messages of the checks the pair fails, in the order they are shown.
QStringList mängel(qint32 länge, qint32 breite)
{
    // Widened before abs, because the smallest qint32 has no positive counterpart in 32 bits.
    const qint64 l = std::abs(static_cast<qint64>(länge));
    const qint64 b = std::abs(static_cast<qint64>(breite));
    QStringList texte;
    const auto prüfen = [&](bool fehler, const QString& text) {
        if (fehler)
            texte.append(text);
    };
    prüfen(Minuten(l) >= 60, QStringLiteral("Längenkoordinate ist falsch!\n"
                                            "Es dürfen nicht mehr als 59 Minuten sein!"));
    prüfen(Minuten(b) >= 60, QStringLiteral("Breitenkoordinate ist falsch!\n"
                                            "Es dürfen nicht mehr als 59 Minuten sein!"));
    prüfen(Sekunden(l) >= 60, QStringLiteral("Längenkoordinate ist falsch!\n"
                                             "Es dürfen nicht mehr als 59 Sekunden sein!"));
    prüfen(Sekunden(b) >= 60, QStringLiteral("Breitenkoordinate ist falsch!\n"
                                             "Es dürfen nicht mehr als 59 Sekunden sein!"));
    prüfen(l == 0, QStringLiteral("Längenkoordinate ist gleich Null!"));
    prüfen(b == 0, QStringLiteral("Breitenkoordinate ist gleich Null!"));
    return texte;
}

// A stored coordinate in radians: degrees, minutes and hundredths of seconds.
double Bogenmaß(double x)
{
    const double grad = std::floor(x / 1000000.0);
    const double minuten = std::floor(x / 10000.0) - 100.0 * grad;
    // 5123450 splits into 5 degrees, 12 minutes and 3450 hundredths of a second (34.5 seconds).
    // The split uses floor, so it holds only for values that are not negative.
    const double hundertstel = x - 10000.0 * std::floor(x / 10000.0);
    return (grad + minuten / 60.0 + hundertstel / 360000.0) * 3.141592654 / 180.0;
}

double Quadrat(double x)
{
    return x * x;
}

} // namespace

bool KoordinatenPruefen(qint32 länge, qint32 breite, const QString& kontext)
{
    const QStringList texte = mängel(länge, breite);
    for (const QString& text : texte)
        Melden(kontext + text);
    return texte.isEmpty();
}

bool KoordinatenGueltig(qint32 länge, qint32 breite)
{
    return mängel(länge, breite).isEmpty();
}

bool KoordinatePruefen(const QString& eingabe)
{
    // Typed text is cut from the left and needs two digits of degrees: "051270" gives 12 minutes
    // and 70 seconds, so the seconds check fails.
    if (FührendeZahl(eingabe.mid(2, 2)) >= 60) {
        Melden(QStringLiteral("Koordinate ist falsch!\nEs dürfen nicht mehr als 59 Minuten (') "
                              "sein!"));
        return false;
    }
    if (FührendeZahl(eingabe.mid(4, 2)) >= 60) {
        Melden(QStringLiteral("Koordinate ist falsch!\nEs dürfen nicht mehr als 59 Sekunden (\") "
                              "sein!"));
        return false;
    }
    // "000000" passes both checks above and is caught only here.
    if (FührendeZahl(eingabe) == 0) {
        Melden(QStringLiteral("Koordinate darf nicht Null sein!"));
        return false;
    }
    return true;
}

qint32 Entfernung_berechnen(qint32 schlagLänge, qint32 schlagBreite, qint32 ortLänge,
                            qint32 ortBreite)
{
    const bool westen = ortLänge < 0;
    const double l1 = Bogenmaß(schlagLänge);
    const double p1 = Bogenmaß(schlagBreite);
    // A western longitude is converted as a positive value and then negated. Split directly,
    // -5123450 would become -6 degrees, 87 minutes and 65.5 seconds, about -4.53 instead of -5.21
    // degrees.
    const double l2 = westen ? -Bogenmaß(-static_cast<double>(ortLänge)) : Bogenmaß(ortLänge);
    const double p2 = Bogenmaß(ortBreite);

    // Longitude difference corrected by mid-latitude series terms.
    const double pm = (p2 + p1) / 2.0;
    const double dp = p1 - p2;
    const double dl = l1 - l2;
    const double eta2 = 0.00673950125 * Quadrat(std::cos(pm));
    const double v = std::sqrt(1.0 + eta2);
    const double t2 = Quadrat(std::tan(pm));
    const double v4 = Quadrat(Quadrat(v));
    const double sin2pm = Quadrat(std::sin(pm));
    const double k1 = -eta2 * (1.0 + 3.0 * t2 + eta2 + 6.0 * eta2 * t2) / (24.0 * v4);
    // q replaces the plain longitude difference dl in the haversine step below.
    const double q = v * dl * (1.0 + k1 * Quadrat(dp) - (eta2 / 12.0) * Quadrat(dl) * sin2pm);

    // Haversine step on the reduced latitudes.
    const double b1 = std::atan(0.996647187 * std::tan(p1));
    const double b2 = std::atan(0.996647187 * std::tan(p2));
    const double h = Quadrat(std::sin(q / 2.0)) * std::cos(b1) * std::cos(b2) +
                     Quadrat(std::sin((b2 - b1) / 2.0));
    // The old arithmetic failed on a division by zero or the root of a negative number here.
    if (!(h < 1.0))
        return -1;
    const double sigma = 2.0 * std::atan(std::sqrt(h) / std::sqrt(1.0 - h));

    // Scale factor with the same kind of terms.
    const double k3 = eta2 * (t2 - 1.0 - eta2 - 6.0 * eta2 * t2) / (24.0 * v4);
    const double f = 1.0 + k3 * Quadrat(dp) - (eta2 / 12.0) * Quadrat(dl) * sin2pm;
    const double nenner = 0.03233935 * v * f;
    if (nenner == 0.0)
        return -1;
    const double s = RundenGerade(sigma * 206264.80622016377 / nenner);
    // Tested before the cast, since converting an out-of-range double is undefined. The negated
    // form also catches NaN, which fails every comparison.
    if (!(s >= std::numeric_limits<qint32>::min() && s <= std::numeric_limits<qint32>::max()))
        return -1;
    return static_cast<qint32>(s);
}

QString KoordinatenText(qint32 wert)
{
    const qint64 zehntel = static_cast<qint64>(RundenGerade(wert / 10.0));
    QString ziffern = QString::number(std::abs(zehntel)).rightJustified(7, QLatin1Char('0'));
    const qsizetype n = ziffern.size();
    // Inserted from right to left, so that the positions counted from the old length n stay valid:
    // "0512345" becomes "051234,5", then "0512'34,5", then "05°12'34,5".
    ziffern.insert(n - 1, QLatin1Char(','));
    ziffern.insert(n - 3, QLatin1Char('\''));
    ziffern.insert(n - 5, QStringLiteral("°"));
    // The sign follows the rounded value, so -4 shows as zero without a minus.
    return zehntel < 0 ? QLatin1Char('-') + ziffern : ziffern;
}

// Integer division cuts toward zero, so 5123459 becomes 5123450 before it is formatted.
QString KoordinatenTextAbgeschnitten(qint32 wert)
{
    // Whole tenths round to themselves.
    return KoordinatenText(wert / 10 * 10);
}
