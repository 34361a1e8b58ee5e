/*
 * Cuts a fixed-width table entry into ring, country, numbers and sex, first bringing its two
 * layouts to one length so that the columns can be taken by position.
 */
#include "Tabelleneintrag.h"

namespace {

// Skips spaces and stops at the first other non-digit: "1 2a3" gives 12, and text without digits
// 0.
qint64 Zahl(const QString& text)
{
    qint64 wert = 0;
    for (const QChar zeichen : text) {
        if (zeichen == u' ')
            continue;
        if (!zeichen.isDigit())
            break;
        wert = wert * 10 + zeichen.digitValue();
    }
    return wert;
}

} // namespace

Tabelleneintrag TabelleneintragLesen(const QByteArray& eintrag)
{
    const QString ring = QString::fromLatin1(eintrag.left(8)).trimmed().toUpper();
    QString n = QString::fromLatin1(eintrag.mid(8, 12));
    // A digit in second place means a one-letter country: "D0123230456M" becomes " D0123230456M",
    // read as association 123, year 23, number 456. Otherwise "BE231234567W" becomes
    // "BE2301234567W", read as year 23, number 1234567.
    if (n.size() > 1 && n[1].isDigit())
        n.prepend(u' ');
    else
        n = n.left(4) + u'0' + n.mid(4);
    Tabelleneintrag e;
    e.land = n.left(2).toUpper().trimmed();
    if (e.land == QStringLiteral("0") || e.land == QStringLiteral("X"))
        e.land = QStringLiteral("D");
    if (e.land == QStringLiteral("D") || e.land == QStringLiteral("A")) {
        e.verband = Zahl(n.mid(2, 4));
        e.jahrgang = Zahl(n.mid(6, 2));
        e.lfdNr = Zahl(n.mid(8, 4));
    } else {
        e.jahrgang = Zahl(n.mid(2, 2));
        e.lfdNr = Zahl(n.mid(4, 8));
    }
    e.geschlecht = n.right(1).trimmed().toLower();
    e.eRing = ring.isEmpty() ? QStringLiteral("FFFFFFFFFF") : ring + QStringLiteral("FF");
    return e;
}
