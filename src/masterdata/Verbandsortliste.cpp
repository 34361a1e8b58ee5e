/*
 * Reads the federation's release sites from Verbandsorte and turns them into pick-dialog lines or
 * into the plain values of one chosen site. A caller first opens the ordered recordset, then has
 * Verbandsortzeilen walk it; each line travels with its ID, and that ID later leads
 * VerbandsortLesen back to the full row. The line itself is for display only, since it cuts fields
 * short.
 */
#include "Verbandsortliste.h"

#include "Datenbankverbindung.h"
#include "Koordinaten.h"
#include "Texthelfer.h"

namespace {

// Names may repeat, so ID settles the order among equal ones and the list stays the same from run
// to run.
const QString mitZertifikat = QStringLiteral(
    "SELECT * FROM Verbandsorte WHERE Zertifiziert<>0 ORDER BY Name COLLATE DEUTSCH, ID");
const QString alle = QStringLiteral("SELECT * FROM Verbandsorte ORDER BY Name COLLATE DEUTSCH, ID");

// DD°MM'SS,t" of a stored coordinate: the hundredths cut off, not rounded.
QString Gradtext(const QVariant& wert)
{
    return KoordinatenTextAbgeschnitten(wert.toInt()) + QLatin1Char('"');
}

} // namespace

Datensatzgruppe VerbandsorteAbfragen(Datenbankverbindung& db, bool nurZertifizierte)
{
    return db.Abfrage(nurZertifizierte ? mitZertifikat : alle);
}

QString Verbandsortzeile(const Feldzugriff& ort)
{
    QString zeile;
    if (ort.Wert(QStringLiteral("Zertifiziert")).toBool()) {
        // The zeros in front fill up short numbers and right(4) cuts the rest: "123" becomes
        // "0000123" and then "0123", while an empty number gives "0000".
        const QString nummer =
            (QStringLiteral("0000") + NullZuLeer(ort.Wert(QStringLiteral("VerbandsID")))).right(4);
        zeile = QStringLiteral("* ") + TextAusrichten(nummer, 4);
    } else {
        // Six blanks are as wide as "* " plus four digits, which keeps the name column aligned.
        zeile = QString(6, QLatin1Char(' '));
    }
    const QVariant platz = ort.Wert(QStringLiteral("PlatzLang"));
    zeile += QLatin1Char(' ') + TextAusrichten(ort.Wert(QStringLiteral("Name")), 20) +
             TextAusrichten(platz.isNull() ? platz : QVariant(platz.toString().left(25)), 25) +
             QLatin1Char(' ') +
             TextAusrichten(Gradtext(ort.Wert(QStringLiteral("Länge"))), 12, false) +
             QStringLiteral("  ") + Gradtext(ort.Wert(QStringLiteral("Breite")));
    return zeile;
}

Verbandsortliste Verbandsortzeilen(Datensatzgruppe& orte)
{
    Verbandsortliste liste;
    // This moves the recordset to its end, so it cannot be read again afterwards.
    for (; !orte.Ende(); orte.ZumNächsten()) {
        liste.zeilen.append({Verbandsortzeile(orte), orte.Wert("ID").toInt()});
        if (orte.Wert("Zertifiziert").toBool())
            ++liste.zertifizierte;
    }
    return liste;
}

std::optional<Verbandsort> VerbandsortLesen(Datenbankverbindung& db, qint32 id)
{
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT * FROM Verbandsorte WHERE ID=?"), {id});
    if (rs.Ende())
        return std::nullopt;
    Verbandsort ort;
    ort.name = NullZuLeer(rs.Wert("Name"));
    ort.platz = NullZuLeer(rs.Wert("PlatzLang"));
    ort.verbandsID = NullZuLeer(rs.Wert("VerbandsID"));
    ort.länge = rs.Wert("Länge").toInt();
    ort.breite = rs.Wert("Breite").toInt();
    return ort;
}
