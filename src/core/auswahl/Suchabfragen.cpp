#include "Suchabfragen.h"

#include "Datenbankverbindung.h"
#include "Texthelfer.h"

namespace Suchabfragen {

namespace {

QList<Suchzeile> Lesen(Datensatzgruppe rs)
{
    QList<Suchzeile> zeilen;
    zeilen.reserve(rs.Anzahl());
    for (; !rs.Ende(); rs.ZumNächsten())
        zeilen.append({Taubenzeile(rs), static_cast<qint32>(rs.Wert("ID").toLongLong())});
    return zeilen;
}

} // namespace

QString Taubenzeile(const Feldzugriff& taube)
{
    const bool ohneVerband = taube.Wert(QStringLiteral("Verband")).toLongLong() == 0;
    const QString jahrgang = MitNullen(taube.Wert(QStringLiteral("Jahrgang")).toLongLong(), 2);
    return TextAusrichten(taube.Wert(QStringLiteral("Land")), 3) +
           (ohneVerband ? QStringLiteral("   ")
                        : TextAusrichten(taube.Wert(QStringLiteral("Verband")), 5, false)) +
           TextAusrichten(jahrgang, ohneVerband ? 7 : 5, false) +
           TextAusrichten(taube.Wert(QStringLiteral("LfdNr")), 10, false) +
           TextAusrichten(taube.Wert(QStringLiteral("Geschlecht")), 4, false) +
           QStringLiteral("   ") + NullZuLeer(taube.Wert(QStringLiteral("ERing")));
}

std::optional<qint64> Suchzahl(const QString& text)
{
    if (!NurZiffern(text))
        return std::nullopt;
    bool ok = false;
    const qint64 zahl = text.toLongLong(&ok);
    return ok ? std::optional(zahl) : std::nullopt;
}

QList<Suchzeile> Tauben(Datenbankverbindung& db, qint32 züchterID, const QString& listeTag,
                        std::optional<qint64> lfdNr)
{
    QString sql = QStringLiteral("SELECT * FROM Tauben WHERE ZüchterID=?");
    QVariantList parameter{züchterID};
    if (lfdNr) {
        sql += QStringLiteral(" AND LfdNr=?");
        parameter.append(*lfdNr);
    }
    if (listeTag == QLatin1String("J"))
        sql += QStringLiteral(" AND Jahrgang=AktuellerJahrgang()");
    else if (!listeTag.isEmpty())
        sql += QStringLiteral(" AND Jahrgang<>AktuellerJahrgang()");
    return Lesen(db.Abfrage(sql + QStringLiteral(" ORDER BY Land,LfdNr"), parameter));
}

QList<Suchzeile> TaubenMitEndziffern(Datenbankverbindung& db, qint32 züchterID, qint64 endziffern,
                                     bool nurJungtauben)
{
    const QString sql =
        QStringLiteral("SELECT * FROM Tauben WHERE ") +
        (nurJungtauben ? QStringLiteral("Jahrgang=AktuellerJahrgang() AND ") : QString()) +
        QStringLiteral("ZüchterID=? AND CAST(substr(CAST(LfdNr AS TEXT),-4) AS INTEGER)=? "
                       "ORDER BY Land,LfdNr");
    return Lesen(db.Abfrage(sql, {züchterID, endziffern}));
}

QString Züchtertext(const QString& zeile)
{
    return NummerFormatieren(zeile.left(10).trimmed(), QStringLiteral("@@@ @@ @@ @@@")).trimmed() +
           zeile.mid(15);
}

} // namespace Suchabfragen
