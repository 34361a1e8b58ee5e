#include "Suchabfragen.h"

#include "Datenbankverbindung.h"
#include "Texthelfer.h"

#include <array>

namespace Suchabfragen {

namespace {

const char* const taubenfelder[] = {"Land", "Verband", "Jahrgang", "LfdNr", "Geschlecht", "ERing"};

// The line from the fields in the order of taubenfelder.
QString Zeile(const std::array<QVariant, 6>& f)
{
    const bool ohneVerband = f[1].toLongLong() == 0;
    return TextAusrichten(f[0], 3) +
           (ohneVerband ? QStringLiteral("   ") : TextAusrichten(f[1], 5, false)) +
           TextAusrichten(MitNullen(f[2].toLongLong(), 2), ohneVerband ? 7 : 5, false) +
           TextAusrichten(f[3], 10, false) + TextAusrichten(f[4], 4, false) +
           QStringLiteral("   ") + NullZuLeer(f[5]);
}

// What a pigeon's line needs, by position: the ID, then the fields of taubenfelder.
const QString abfrage =
    QStringLiteral("SELECT ID,Land,Verband,Jahrgang,LfdNr,Geschlecht,ERing FROM Tauben WHERE ");

QList<Suchzeile> Lesen(Datensatzgruppe rs)
{
    QList<Suchzeile> zeilen;
    std::array<QVariant, 6> felder;
    for (; !rs.Ende(); rs.ZumNächsten()) {
        for (size_t i = 0; i < felder.size(); ++i)
            felder[i] = rs.Wert(static_cast<int>(i) + 1);
        zeilen.append({Zeile(felder), static_cast<qint32>(rs.Wert(0).toLongLong())});
    }
    return zeilen;
}

} // namespace

QString Taubenzeile(const Feldzugriff& taube)
{
    std::array<QVariant, 6> felder;
    for (size_t i = 0; i < felder.size(); ++i)
        felder[i] = taube.Wert(QString::fromLatin1(taubenfelder[i]));
    return Zeile(felder);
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
    QString sql = abfrage + QStringLiteral("ZüchterID=?");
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
        abfrage +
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
