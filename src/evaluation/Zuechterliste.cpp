/*
 * Builds the fancier summary of a race page by page and writes each page both to the table
 * Züchterzettel and to a text file. Schreiben runs the whole job: it queries the fanciers, settles
 * the line width, then has Zählen fetch the counts for each fancier and Zeile format them. Zählen
 * also adds to the race totals, which Gesamt prints after the last fancier. The table changes are
 * committed before the finished file replaces the old one.
 */
#include "Zuechterliste.h"

#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Datumsformat.h"
#include "Ergebnisspalten.h"
#include "Fortschritt.h"
#include "Programm.h"
#include "RundenGerade.h"
#include "Texthelfer.h"
#include "Wertungsflug.h"
#include "Zeitdienst.h"

#include <QStringList>
#include <cmath>

namespace {

// Fanciers per page; the page count, the page numbers and the page breaks all derive from it.
constexpr int SeitenZüchter = 50;

// Every fancier of the race once: those without a prize from the race's fanciers with a
// distance to the site, those with prizes from the evaluation table.
const QString ZüchterAbfrage = QStringLiteral(
    "SELECT Züchter.ID AS ID, TGesetzt, 0 AS AnzahlPreise, NULL AS Erste, NULL AS Letzte, KV, RV, "
    "VNr, FremdVerein, ZNr, Name, Entfernung FROM Züchter, Züchterflugdaten, ZüchterEntfernungen "
    "WHERE Züchter.ID=Züchterflugdaten.ZüchterID AND Züchterflugdaten.Flugnummer=? AND "
    "Züchter.ID=ZüchterEntfernungen.ZüchterID AND OrtID=? AND NOT EXISTS (SELECT Rang FROM "
    "Auswertung WHERE Rang<>10000 AND Auswertung.ZüchterID=Züchter.ID) "
    "UNION SELECT Auswertung.ZüchterID AS ID, TGesetzt, COUNT(Rang) AS AnzahlPreise, MIN(Rang) "
    "AS Erste, MAX(Rang) AS Letzte, KV, RV, VNr, FremdVerein, ZNr, Name, Entfernung FROM "
    "Züchterflugdaten INNER JOIN Auswertung ON Züchterflugdaten.ZüchterID=Auswertung.ZüchterID "
    "WHERE Rang<>10000 AND Züchterflugdaten.Flugnummer=? GROUP BY Auswertung.ZüchterID, "
    "TGesetzt, KV, RV, VNr, FremdVerein, ZNr, Name, Entfernung "
    "ORDER BY VNr, FremdVerein, ZNr, ID");

// Nomination bit 7 (medal) of the pigeons a fancier set.
const QString MedaillenAbfrage =
    QStringLiteral("SELECT SUM((Benennungen % 256) / 128) FROM Taubenflugdaten WHERE "
                   "Flugnummer=? AND ZüchterID=? AND Benennungen<>0");

// Nomination bit 5 (derby) of the young and yearling pigeons a fancier set, hens or cocks.
const QString DerbyAbfrage = QStringLiteral(
    "SELECT SUM((Benennungen % 64) / 32) FROM Taubenflugdaten INNER JOIN Tauben ON "
    "Taubenflugdaten.TaubenID=Tauben.ID WHERE Flugnummer=? AND (Tauben.Jahrgang=? OR "
    "Tauben.Jahrgang=?) AND Taubenflugdaten.ZüchterID=? AND Tauben.Geschlecht%1'w' AND "
    "Taubenflugdaten.Benennungen<>0");

// The action codes that exactly two of a fancier's pigeons carry.
const QString SerienAbfrage = QStringLiteral(
    "SELECT COUNT(*) FROM (SELECT AktionSK, COUNT(*) AS Anz FROM Taubenflugdaten WHERE "
    "Flugnummer=? AND AktionSK<>0 AND ZüchterID=? GROUP BY AktionSK) WHERE Anz=2");

// Kopf1 marks the pages of this list, and the deletion at the start of a run finds them by the
// same text.
const QString SeiteEinfügen =
    QStringLiteral("INSERT INTO Züchterzettel (Kopf1, Zettel) VALUES ('Züchterliste', ?)");

// The old counters were 16-bit numbers: beyond them the run ends with an overflow.
void Addieren(qint16& summe, qint64 wert)
{
    // Added as doubles, so the sum cannot wrap before AlsInteger checks it: 32,000 + 800 = 32,800
    // is beyond 32,767 and throws 6.
    summe = AlsInteger(static_cast<double>(summe) + static_cast<double>(wert));
}

// "#,### m": thousands grouped by a point, 0 without digits.
QString Meter(const QVariant& wert)
{
    // Rounds to whole metres, halves away from zero. A Null distance counts as 0 and shows only
    // the unit.
    const qint64 meter = std::llround(wert.toDouble());
    QString ziffern = meter == 0 ? QString() : QString::number(meter < 0 ? -meter : meter);
    // Works from the right, so a point already inserted does not shift the places still to come:
    // 1234567 becomes 1234.567 and then 1.234.567.
    for (qsizetype i = ziffern.size() - 3; i > 0; i -= 3)
        ziffern.insert(i, QLatin1Char('.'));
    return (meter < 0 ? QStringLiteral("-") : QString()) + ziffern + QStringLiteral(" m");
}

// A count right-aligned, or blanks when there is none.
QString Anzahlfeld(qint64 anzahl, int breite)
{
    return anzahl > 0 ? QString::number(anzahl).rightJustified(breite) : QString(breite, u' ');
}

// What one fancier's line shows in its last three fields.
struct Benennungszahlen
{
    qint64 medaillen = 0;
    qint64 serien = 0;
    qint16 derby = 0;
};

// Race totals over the fanciers counted so far; 16 bits wide, so Addieren and not a plain += must
// change them.
struct Summen
{
    qint16 medaillen = 0;
    qint16 serien = 0;
    qint16 weibchen = 0;
    qint16 vögel = 0;
};

class Züchterliste
{
public:
    Züchterliste(Datenbankverbindung& db, const Wertungsflug& flug, const Preisvergabe& vergabe,
                 const QString& datei)
        : m_db(db), m_flug(flug), m_vergabe(vergabe), m_datei(datei)
    {
        // Birth years are compared as two digits: a run in 2025 takes the pigeons of 24 and 25.
        const int jahr = Zeitdienst::Heute().year() % 100;
        m_jahrgänge = {jahr - 1, jahr};
    }

    void Schreiben();

private:
    QString Seitenkopf(int seite, int seiten) const;
    QString Zeile(const Feldzugriff& z, const Benennungszahlen& zahlen) const;
    QString Gesamt(int anzahl) const;
    Benennungszahlen Zählen(const QVariant& id);
    qint16 Derby(const QVariant& id, const char* vergleich);

    Datenbankverbindung& m_db;
    const Wertungsflug& m_flug;
    const Preisvergabe& m_vergabe;
    Ergebnisdatei m_datei;
    QVariantList m_jahrgänge;
    // Width state of the whole list. Both fields must be final before the first page header,
    // because headers, rules and lines depend on them.
    bool m_breit = false;
    int m_breite = 85;
    Summen m_summen;
};

QString Züchterliste::Seitenkopf(int seite, int seiten) const
{
    const QString seitentext = QStringLiteral("Seite ") + QString::number(seite) +
                               QStringLiteral(" von ") + QString::number(seiten);
    const QString überschrift =
        m_breit ? QStringLiteral("Züchternummer/Name                 Entfernung Gesetzt Preise "
                                 "Prozente Erste Letzte Med AS C")
                : QStringLiteral("Züchternummer/Name          Entfernung Gesetzt Preise Prozente "
                                 "Erste Letzte Med AS C");
    return QStringLiteral("ZÜCHTERZUSAMMENFASSUNG") + QString(m_breite - 39, u' ') +
           Programm::Kennung() + Zeilenende + QString(22, u'=') + Zeilenende +
           QStringLiteral("Flugnummer  : ") + QString::number(m_flug.nummer) + Zeilenende +
           QStringLiteral("Auflassort  : ") + m_flug.ortName + Zeilenende +
           QStringLiteral("Auflasszeit : ") + DatumFormatieren(m_flug.auflaß, u"dd.mm.yyyy hh:nn") +
           QString(m_breite - 47, u' ') + TextAusrichten(seitentext, 17, false) + Zeilenende +
           Zeilenende + überschrift + Zeilenende + QString(m_breite, u'-') + Zeilenende;
}

QString Züchterliste::Zeile(const Feldzugriff& z, const Benennungszahlen& zahlen) const
{
    // The field widths here must match the column headings in Seitenkopf. The KV and RV prefix
    // takes 3 + 1 + 2 + 1 = 7 columns, exactly the difference between the widths 85 and 92.
    QString text;
    // Only a list with club 100 in it is wide.
    if (m_breit)
        text += MitNullen(z.Wert(QStringLiteral("KV")).toLongLong(), 3) + u' ' +
                MitNullen(z.Wert(QStringLiteral("RV")).toLongLong(), 2) + u' ';
    text += MitNullen(Vereinsnummer(z), 2) + u' ' +
            MitNullen(z.Wert(QStringLiteral("ZNr")).toLongLong(), 3) + u' ';
    text += TextAusrichten(z.Wert(QStringLiteral("Name")), 20) + u' ';
    text += TextAusrichten(Meter(z.Wert(QStringLiteral("Entfernung"))), 10, false) + u' ';
    const qint64 gesetzt = z.Wert(QStringLiteral("TGesetzt")).toLongLong();
    const qint64 preise = z.Wert(QStringLiteral("AnzahlPreise")).toLongLong();
    text += TextAusrichten(QString::number(gesetzt), 7, false) + u' ';
    text += TextAusrichten(QString::number(preise), 6, false) + u' ';
    text += TextAusrichten(Prozenttext(preise, gesetzt), 8, false) + u' ';
    text += TextAusrichten(z.Wert(QStringLiteral("Erste")), 5, false) + u' ';
    text += TextAusrichten(z.Wert(QStringLiteral("Letzte")), 6, false);
    return text + Anzahlfeld(zahlen.medaillen, 4) + Anzahlfeld(zahlen.serien, 3) +
           Anzahlfeld(zahlen.derby, 2);
}

qint16 Züchterliste::Derby(const QVariant& id, const char* vergleich)
{
    // Only the comparison sign is put into the SQL text; the values are bound in the order of the
    // placeholders. With "<>" every stored sex other than 'w' counts as a cock, while a Null sex
    // matches neither query. A nomination value of 160 (128 + 32) counts: 160 % 64 = 32, and 32 /
    // 32 = 1.
    const qint64 anzahl = m_db.Einzelwert(DerbyAbfrage.arg(QLatin1String(vergleich)),
                                          {m_flug.nummer, m_jahrgänge[0], m_jahrgänge[1], id})
                              .toLongLong();
    // SUM over no rows yields Null, which reads as 0.
    return anzahl > 0 ? AlsInteger(static_cast<double>(anzahl)) : 0;
}

Benennungszahlen Züchterliste::Zählen(const QVariant& id)
{
    // Must run exactly once for each fancier, since every call adds to the race totals as well as
    // returning the fancier's own numbers.
    Benennungszahlen zahlen;
    zahlen.medaillen = m_db.Einzelwert(MedaillenAbfrage, {m_flug.nummer, id}).toLongLong();
    if (zahlen.medaillen > 0)
        Addieren(m_summen.medaillen, zahlen.medaillen);
    const qint16 weibchen = Derby(id, "=");
    Addieren(m_summen.weibchen, weibchen);
    const qint16 vögel = Derby(id, "<>");
    Addieren(m_summen.vögel, vögel);
    // Hens and cocks share one column in the fancier's line but stay apart in the totals, hence
    // the two queries.
    zahlen.derby = AlsInteger(static_cast<double>(weibchen) + vögel);
    zahlen.serien = m_db.Einzelwert(SerienAbfrage, {m_flug.nummer, id}).toLongLong();
    Addieren(m_summen.serien, zahlen.serien);
    return zahlen;
}

QString Züchterliste::Gesamt(int anzahl) const
{
    // Pigeons set and prizes come from the prize allocation, the other totals from Zählen, so this
    // is valid only after the last fancier has been counted.
    const QStringList zeilen{
        QStringLiteral("Gesamt Züchter: ") + QString::number(anzahl),
        QStringLiteral("Gesamt gesetzt: ") + QString::number(m_vergabe.gesetzt),
        QStringLiteral("Gesamt Preise : ") + QString::number(m_vergabe.mitGleichstand),
        QStringLiteral("Gesamt Medaillenbenannte : ") + QString::number(m_summen.medaillen),
        QStringLiteral("Gesamt \"Aktion Sorgenkind/Mensch\"-Serien: ") +
            QString::number(m_summen.serien),
        QStringLiteral("Gesamt \"Deutschland Derby\": ") +
            QString::number(AlsInteger(static_cast<double>(m_summen.weibchen) + m_summen.vögel)),
        QStringLiteral("Weibchen & jährig & \"Deutschland Derby\": ") +
            QString::number(m_summen.weibchen),
        QStringLiteral("Vogel & jährig & \"Deutschland Derby\": ") +
            QString::number(m_summen.vögel),
    };
    return QString(m_breite, u'-') + Zeilenende + zeilen.join(Zeilenende);
}

void Züchterliste::Schreiben()
{
    Fortschritt fortschritt(QStringLiteral("Züchterliste wird erstellt...   "));
    m_datei.Öffnen();
    Sanduhr sanduhr;

    Datensatzgruppe rs = m_db.Abfrage(ZüchterAbfrage, {m_flug.nummer, m_flug.ortID, m_flug.nummer});
    // More than 32,767 fanciers throw 6 here, before any old page is deleted.
    const int anzahl = AlsInteger(rs.Anzahl());
    // One fancier of club 100 widens the whole list, so the rows are searched before the first
    // header is built. The search may stop at the first hit.
    for (; !rs.Ende(); rs.ZumNächsten()) {
        if (rs.Zahl("VNr") == 100) {
            m_breit = true;
            m_breite = 92;
            break;
        }
    }
    // The search leaves the recordset at the hit or past the end; the output loop has to start at
    // the first row again.
    rs.ZumErsten();

    Transaktion transaktion(m_db);
    m_db.Ausführen(QStringLiteral("DELETE FROM Züchterzettel WHERE Kopf1='Züchterliste'"));
    // The extra page holds the remaining fanciers and the totals: 120 fanciers give 120 / 50 + 1 =
    // 3 pages, and 100 also give 3, the last with totals only.
    const int seiten = anzahl / SeitenZüchter + 1;
    QString seite;
    for (int i = 0; i < anzahl; ++i, rs.ZumNächsten()) {
        fortschritt.Schritt(i + 1, anzahl);
        // An empty text means that a new page begins. This happens at i = 0, 50, 100, where (i +
        // 1) / 50 + 1 gives the pages 1, 2, 3.
        if (seite.isEmpty())
            seite = Seitenkopf((i + 1) / SeitenZüchter + 1, seiten);
        seite += Zeile(rs, Zählen(rs.Wert("ID"))) + Zeilenende;
        // A full page is written at once and cleared, which triggers the next header only if
        // another fancier follows. The form feed goes into the file, not into the table row.
        if ((i + 1) % SeitenZüchter == 0) {
            m_datei.Schreiben(seite + u'\f' + Zeilenende);
            m_db.Ausführen(SeiteEinfügen, {seite});
            seite.clear();
        }
    }
    // Joins the totals to the last partly filled page, or forms a page of its own when the text
    // was just cleared.
    seite += Gesamt(anzahl);
    m_datei.Schreiben(seite + Zeilenende);
    m_db.Ausführen(SeiteEinfügen, {seite});
    // The order matters: the file is complete before the commit and replaces the old one only
    // afterwards, so a failed commit cannot leave a new file beside old table pages.
    m_datei.Schließen();
    transaktion.Bestätigen();
    m_datei.Einsetzen();
    fortschritt.Ende();
}

} // namespace

void ZüchterlisteSchreiben(Datenbankverbindung& db, const Wertungsflug& flug,
                           const Preisvergabe& vergabe, const QString& datei)
{
    Züchterliste(db, flug, vergabe, datei).Schreiben();
}
