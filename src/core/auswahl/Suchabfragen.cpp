#include "Suchabfragen.h"

#include "Datenbankverbindung.h"
#include "Texthelfer.h"

#include <algorithm>
#include <array>

namespace Suchabfragen {

namespace {

const char* const taubenfelder[] = {"Land", "Verband", "Jahrgang", "LfdNr", "Geschlecht", "ERing"};

// Appends `n` blanks (none when n <= 0).
void leer(QString& zeile, qsizetype n)
{
    static constexpr char16_t zehn[] = u"          ";
    for (; n > 0; n -= 10)
        zeile.append(QStringView(zehn, std::min<qsizetype>(n, 10)));
}

using Ziffernpuffer = std::array<char16_t, 21>;

// The decimal digits of a whole number, at least `stellen` of them (zeros before), and a
// minus before them when negative, as MitNullen writes it.
QStringView ziffern(qint64 wert, int stellen, Ziffernpuffer& puffer)
{
    quint64 betrag = wert < 0 ? 0 - static_cast<quint64>(wert) : static_cast<quint64>(wert);
    auto stelle = puffer.size();
    do {
        puffer[--stelle] = static_cast<char16_t>(u'0' + betrag % 10);
        betrag /= 10;
    } while (betrag > 0 || puffer.size() - stelle < static_cast<size_t>(stellen));
    if (wert < 0)
        puffer[--stelle] = u'-';
    return QStringView(puffer.data() + stelle, puffer.data() + puffer.size());
}

// The value as NullZuLeer gives it; whole numbers and texts without building a QString (a
// line per pigeon of a fancier, thousands of them when the dialog lists them all). `anders`
// holds the text of any other type.
QStringView alsText(const QVariant& wert, Ziffernpuffer& puffer, QString& anders)
{
    switch (wert.typeId()) {
    case QMetaType::Int:
        return ziffern(*static_cast<const int*>(wert.constData()), 1, puffer);
    case QMetaType::LongLong:
        return ziffern(*static_cast<const qlonglong*>(wert.constData()), 1, puffer);
    case QMetaType::QString:
        return *static_cast<const QString*>(wert.constData());
    default:
        anders = NullZuLeer(wert);
        return anders;
    }
}

// Appends the value as TextAusrichten gives it.
void ausgerichtet(QString& zeile, const QVariant& wert, qsizetype breite, bool links)
{
    Ziffernpuffer puffer;
    QString anders;
    QStringView text = alsText(wert, puffer, anders);
    if (text.isEmpty())
        text = u" ";
    if (!links)
        leer(zeile, breite - text.size());
    zeile.append(text);
    if (links)
        leer(zeile, breite - text.size());
}

// The line from the fields in the order of taubenfelder.
QString Zeile(const std::array<QVariant, 6>& f)
{
    const bool ohneVerband = f[1].toLongLong() == 0;
    QString zeile;
    zeile.reserve(64);
    ausgerichtet(zeile, f[0], 3, true);
    if (ohneVerband)
        leer(zeile, 3);
    else
        ausgerichtet(zeile, f[1], 5, false);
    Ziffernpuffer puffer;
    const QStringView jahrgang = ziffern(f[2].toLongLong(), 2, puffer);
    leer(zeile, (ohneVerband ? 7 : 5) - jahrgang.size());
    zeile.append(jahrgang);
    ausgerichtet(zeile, f[3], 10, false);
    ausgerichtet(zeile, f[4], 4, false);
    leer(zeile, 3);
    QString anders;
    zeile.append(alsText(f[5], puffer, anders));
    return zeile;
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
