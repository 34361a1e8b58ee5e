#include "Aspunktlisten.h"

#include "Datenbankverbindung.h"
#include "Ergebnisspalten.h"
#include "Fortschritt.h"
#include "Programm.h"
#include "Texthelfer.h"
#include "Wanduhr.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

namespace Aspunktlisten {

namespace {

constexpr int EinträgeJeSeite = 66;
const QString Seitenart = QStringLiteral("ASListe");
const QString Statustext = QStringLiteral("ASpunktlist wird berechnet...   ");

// A stored ace-point value as whole hundredths: each one is a value of two decimals.
const QString Hundertstel = QStringLiteral("CAST(ROUND(%1 * 100) AS INTEGER)");
const QString Preis = QStringLiteral("COUNT(CASE WHEN %1 > 0 THEN 1 END)");

// The rows of the chosen races: the condition on `feld`, the race numbers as a table of one
// column, and the parameters of either.
struct Flugfilter
{
    explicit Flugfilter(const QList<Flug>& flüge,
                        const QString& feld = QStringLiteral("Flugnummer"))
    {
        QStringList platzhalter;
        for (const Flug& flug : flüge) {
            platzhalter << QStringLiteral("?");
            parameter << flug.nummer;
        }
        bedingung = feld + QStringLiteral(" IN (") + platzhalter.join(u',') + u')';
        tabelle = QStringLiteral("VALUES (") + platzhalter.join(QStringLiteral("), (")) + u')';
    }
    QString bedingung;
    QString tabelle;
    QVariantList parameter;
};

QString Titelblock(const QList<Flug>& flüge)
{
    QString flugtexte;
    for (const Flug& flug : flüge)
        flugtexte += flug.text + QStringLiteral(", ");
    return QStringLiteral("AS AUSWERTUNG") + QString(46, u' ') + Programm::Kennung() + Zeilenende +
           QString(13, u'=') + Zeilenende + QStringLiteral("Flüge       : ") + flugtexte +
           Zeilenende + Zeilenende;
}

// Whole numbers as MitNullen writes them ("05", "-05", "123"), kept in a buffer of their own: a
// line is built for each of tens of thousands of entries from such pieces, and a text for each
// piece would cost more than the rest of the list.
class Ziffern
{
public:
    Ziffern(qint64 wert, int stellen)
    {
        quint64 betrag = wert < 0 ? 0 - static_cast<quint64>(wert) : static_cast<quint64>(wert);
        do {
            m_zeichen[--m_anfang] = static_cast<char>('0' + betrag % 10);
            betrag /= 10;
        } while (betrag != 0);
        while (Länge() < stellen)
            m_zeichen[--m_anfang] = '0';
        if (wert < 0)
            m_zeichen[--m_anfang] = '-';
    }
    QLatin1StringView Text() const { return QLatin1StringView(m_zeichen + m_anfang, Länge()); }
    qsizetype Länge() const { return Größe - m_anfang; }

private:
    // 20 digits and a sign at most; the lists ask for 4 digits at most.
    static constexpr qsizetype Größe = 24;
    char m_zeichen[Größe];
    qsizetype m_anfang = Größe;
};

void Blanks(QString& zeile, qsizetype anzahl)
{
    if (anzahl > 0)
        zeile.resize(zeile.size() + anzahl, u' ');
}

// Appends the number right-aligned in `breite` (a wider one whole).
void Rechts(QString& zeile, const Ziffern& zahl, qsizetype breite)
{
    Blanks(zeile, breite - zahl.Länge());
    zeile += zahl.Text();
}

// Appends TextAusrichten(wert, breite, false); a whole number without a text of its own.
void WertRechts(QString& zeile, const QVariant& wert, qsizetype breite)
{
    const int typ = wert.metaType().id();
    if (typ == QMetaType::Int || typ == QMetaType::LongLong)
        Rechts(zeile, Ziffern(wert.toLongLong(), 1), breite);
    else
        zeile += TextAusrichten(wert, static_cast<int>(breite), false);
}

// The pages of one list: each begins with the title block, the heading and a rule, and holds
// 66 entries at most; a page is stored as soon as it is full, the last one at Ende.
class Seiten
{
public:
    Seiten(Datenbankverbindung& db, const QList<Flug>& flüge, const QString& überschrift)
        : m_db(db),
          m_kopf(Titelblock(flüge) + überschrift + Zeilenende + QString(85, u'-') + Zeilenende)
    {
    }

    // The entry line: its rank right-aligned in 4, a blank, its text.
    void Eintrag(int rang, const QString& text)
    {
        Rechts(m_seite, Ziffern(rang, 1), 4);
        m_seite += u' ';
        m_seite += text;
        m_seite += Zeilenende;
        if (++m_anzahl % EinträgeJeSeite == 0)
            Speichern();
    }
    void Ende()
    {
        if (!m_seite.isEmpty())
            Speichern();
    }

private:
    void Speichern()
    {
        m_db.Ausführen(QStringLiteral("INSERT INTO Züchterzettel (Kopf1, Zettel) VALUES (?, ?)"),
                       {Seitenart, m_kopf + m_seite});
        m_seite.clear();
    }

    Datenbankverbindung& m_db;
    QString m_kopf;
    QString m_seite;
    int m_anzahl = 0;
};

// Before each entry: the progress moved. Lauf paints it itself; an event loop here would run
// inside the list's write transaction and keep every other program from writing meanwhile.
void Weiter(Fortschritt& fortschritt, int position, int anzahl)
{
    fortschritt.Schritt(position + 1, anzahl);
}

// The entries of a list. They are read into memory first: counting the rows of an open
// recordset, or a change of the database while it is open (a page stored), runs its query,
// grouping and sorting included, a second time.
void EinträgeSchreiben(Seiten& seiten, Fortschritt& fortschritt, const QStringList& einträge)
{
    const int anzahl = static_cast<int>(einträge.size());
    for (int i = 0; i < anzahl; ++i) {
        Weiter(fortschritt, i, anzahl);
        seiten.Eintrag(i + 1, einträge[i]);
    }
    fortschritt.Ende();
    seiten.Ende();
}

// Appends whole hundredths in the mask "000.00" with the decimal comma, right-aligned in 7;
// Null gives seven blanks.
void SummeAnhängen(QString& zeile, const QVariant& hundertstel)
{
    if (hundertstel.isNull()) {
        Blanks(zeile, 7);
        return;
    }
    const qint64 wert = hundertstel.toLongLong();
    const qint64 betrag = wert < 0 ? -wert : wert;
    const Ziffern ganze(betrag / 100, 3);
    const Ziffern teile(betrag % 100, 2);
    Blanks(zeile, 7 - (wert < 0 ? 1 : 0) - ganze.Länge() - 1 - teile.Länge());
    if (wert < 0)
        zeile += u'-';
    zeile += ganze.Text();
    zeile += u',';
    zeile += teile.Text();
}

// Appends the list's own 16-character ring form (an empty sex letter for a cock or a Null sex).
void RingtextAnhängen(QString& zeile, const Datensatzgruppe& rs)
{
    const qint64 verband = rs.Zahl("Verband");
    const Ziffern jahrgang(rs.Zahl("Jahrgang"), 2);
    const QVariant land = rs.Wert("Land");
    if (verband == 0) {
        WertRechts(zeile, land, 2);
        zeile += u' ';
        zeile += jahrgang.Text();
        zeile += u"  ";
        WertRechts(zeile, rs.Wert("LfdNr"), 8);
    } else {
        zeile += QStringView(NullZuLeer(land)).trimmed() == u"D" ? u"D " : u"A ";
        zeile += Ziffern(verband, 4).Text();
        zeile += u' ';
        zeile += jahrgang.Text();
        zeile += u' ';
        WertRechts(zeile, rs.Wert("LfdNr"), 5);
    }
    zeile += NullZuLeer(rs.Wert("Geschlecht"));
}

// Appends the fancier number "00/000".
void ZüchternummerAnhängen(QString& zeile, const Datensatzgruppe& rs)
{
    zeile += Ziffern(rs.Zahl("VNr"), 2).Text();
    zeile += u'/';
    zeile += Ziffern(rs.Zahl("ZNr"), 3).Text();
}

// Appends the name padded with blanks or cut to 20 characters.
void NameAnhängen(QString& zeile, const Datensatzgruppe& rs)
{
    const QString name = NullZuLeer(rs.Wert("Name"));
    const QStringView teil = QStringView(name).left(20);
    zeile += teil;
    Blanks(zeile, 20 - teil.size());
}

// Appends one race's points: "00" (halves away from zero) right-aligned in 3, "--" for none.
void PunktfeldAnhängen(QString& text, const QVariant& punkte)
{
    const double wert = punkte.toDouble();
    if (wert == 0)
        text += QLatin1StringView(" --");
    else
        Rechts(text, Ziffern(std::llround(wert), 2), 3);
}

using Paar = std::pair<qint64, qint64>;

// The points of each pair of pigeon and fancier, race by race: the rows come in race order,
// which the index on race and fancier gives without sorting them all.
QHash<Paar, QString> Punkte(Datenbankverbindung& db, const Flugfilter& filter)
{
    QHash<Paar, QString> punkte;
    const qsizetype länge = 3 * filter.parameter.size();
    Datensatzgruppe rs = db.Abfrage(
        QStringLiteral("SELECT TaubenID, ZüchterID, Punkte FROM Taubenflugdaten WHERE %1 ORDER "
                       "BY Flugnummer")
            .arg(filter.bedingung),
        filter.parameter);
    for (; !rs.Ende(); rs.ZumNächsten()) {
        QString& text = punkte[{rs.Zahl("TaubenID"), rs.Zahl("ZüchterID")}];
        if (text.isNull())
            text.reserve(länge);
        PunktfeldAnhängen(text, rs.Wert("Punkte"));
    }
    for (QString& text : punkte)
        text = std::move(text).trimmed();
    return punkte;
}

// The pigeons of each fancier in the work table: "<LfdNr><sex>" by ring, joined by " / ".
QHash<qint64, QString> Taubenlisten(Datenbankverbindung& db)
{
    QHash<qint64, QStringList> tauben;
    Datensatzgruppe rs = db.Abfrage(QStringLiteral(
        "SELECT DISTINCT a.ZüchterID, a.TaubenID, Land, Jahrgang, Verband, LfdNr, Geschlecht FROM "
        "tmpASAuswertung AS a INNER JOIN Tauben ON Tauben.ID=a.TaubenID ORDER BY a.ZüchterID, "
        "Land, Jahrgang, Verband, LfdNr, a.TaubenID"));
    for (; !rs.Ende(); rs.ZumNächsten())
        tauben[rs.Zahl("ZüchterID")]
            << NullZuLeer(rs.Wert("LfdNr")) + NullZuLeer(rs.Wert("Geschlecht"));
    QHash<qint64, QString> listen;
    for (auto it = tauben.cbegin(); it != tauben.cend(); ++it)
        listen.insert(it.key(), it.value().join(QStringLiteral(" / ")));
    return listen;
}

// The fanciers with rows in the races, by ID. Each race's part of the index on race and fancier
// is walked from one fancier to the next, a step per race and fancier, where DISTINCT would
// read every row of the races. A row without fancier counts for none.
QVariantList ZüchterDerFlüge(Datenbankverbindung& db, const Flugfilter& filter)
{
    QVariantList züchter;
    if (filter.parameter.isEmpty())
        return züchter; // VALUES needs a row
    Datensatzgruppe rs = db.Abfrage(
        QStringLiteral(
            "WITH RECURSIVE Flug(Nummer) AS (%1), Folge(Flugnummer, ZüchterID) AS (SELECT "
            "Nummer, (SELECT MIN(ZüchterID) FROM Taubenflugdaten WHERE Flugnummer=Nummer) FROM "
            "Flug UNION ALL SELECT f.Flugnummer, (SELECT MIN(t.ZüchterID) FROM Taubenflugdaten "
            "AS t WHERE t.Flugnummer=f.Flugnummer AND t.ZüchterID>f.ZüchterID) FROM Folge AS f "
            "WHERE f.ZüchterID IS NOT NULL) SELECT DISTINCT ZüchterID FROM Folge WHERE ZüchterID "
            "IS NOT NULL ORDER BY ZüchterID")
            .arg(filter.tabelle),
        filter.parameter);
    for (; !rs.Ende(); rs.ZumNächsten())
        züchter << rs.Wert("ZüchterID");
    return züchter;
}

// The counted pigeons of every fancier with their rows into the work table, each flight-data
// row once (a pigeon that two fanciers count would come twice).
void ArbeitstabelleFüllen(Datenbankverbindung& db, const Flugfilter& filter, int anzTauben,
                          Rangfolge folge)
{
    db.Ausführen(QStringLiteral("DELETE FROM tmpASAuswertung"));
    const QVariantList züchter = ZüchterDerFlüge(db, filter);
    const QString ordnung = (folge == Rangfolge::Preise
                                 ? Preis.arg(QStringLiteral("Aspunkte")) + QStringLiteral(" DESC, ")
                                 : QString()) +
                            QStringLiteral("IFNULL(SUM(%1), 0) DESC, TaubenID")
                                .arg(Hundertstel.arg(QStringLiteral("Aspunkte")));
    const QString einfügen =
        QStringLiteral(
            "INSERT INTO tmpASAuswertung (FlugID, TaubenID, ZüchterID, Ankunft, Punkte, "
            "Aspunkte) SELECT Flugnummer, TaubenID, ZüchterID, IFNULL(Ankunft, ?), "
            "IFNULL(Punkte, 0), IFNULL(Aspunkte, 0) FROM Taubenflugdaten WHERE %1 AND TaubenID "
            "IN (SELECT TaubenID FROM Taubenflugdaten WHERE ZüchterID=? AND %1 GROUP BY "
            "TaubenID ORDER BY %2 LIMIT ?) ORDER BY Flugnummer, TaubenID")
            .arg(filter.bedingung, ordnung);
    const QVariant tagNull = QDateTime(Wanduhr::TagNull, QTime(0, 0), Qt::UTC);
    // LIMIT takes a negative number for no limit.
    const int grenze = std::max(anzTauben, 0);

    Fortschritt fortschritt(Statustext);
    const int anzahl = static_cast<int>(züchter.size());
    for (int i = 0; i < anzahl; ++i) {
        Weiter(fortschritt, i, anzahl);
        db.Ausführen(einfügen, QVariantList{tagNull} + filter.parameter + QVariantList{züchter[i]} +
                                   filter.parameter + QVariantList{grenze});
    }
    db.Ausführen(QStringLiteral("DELETE FROM tmpASAuswertung WHERE rowid NOT IN (SELECT "
                                "MIN(rowid) FROM tmpASAuswertung GROUP BY FlugID, TaubenID)"));
    fortschritt.Ende();
}

// The entry lines of the pigeon list without their ranks, in their order.
QStringList Taubeneinträge(Datenbankverbindung& db, const Flugfilter& filter, bool nachPreisen)
{
    const QHash<Paar, QString> punkte = Punkte(db, filter);
    Datensatzgruppe rs = db.Abfrage(
        QStringLiteral(
            "SELECT g.TaubenID, g.ZüchterID, Summe, Preise, Land, Jahrgang, Verband, LfdNr, "
            "Geschlecht, Züchter.ID AS Besitzer, VNr, ZNr, Name FROM (SELECT TaubenID, "
            "ZüchterID, SUM(%1) AS Summe, %2 AS Preise FROM Taubenflugdaten WHERE %3 GROUP BY "
            "TaubenID, ZüchterID) AS g LEFT JOIN Tauben ON Tauben.ID=g.TaubenID LEFT JOIN "
            "Züchter ON Züchter.ID=Tauben.ZüchterID ORDER BY %4IFNULL(Summe, 0) DESC, "
            "g.TaubenID, g.ZüchterID")
            .arg(Hundertstel.arg(QStringLiteral("Aspunkte")), Preis.arg(QStringLiteral("Aspunkte")),
                 filter.bedingung, nachPreisen ? QStringLiteral("Preise DESC, ") : QString()),
        filter.parameter);
    QStringList einträge;
    for (; !rs.Ende(); rs.ZumNächsten()) {
        QString zeile;
        zeile.reserve(128);
        const bool gefunden = !rs.Wert("Besitzer").isNull();
        if (gefunden)
            RingtextAnhängen(zeile, rs);
        zeile += u' ';
        if (gefunden) {
            ZüchternummerAnhängen(zeile, rs);
            zeile += u' ';
            NameAnhängen(zeile, rs);
        }
        zeile += u' ';
        const Ziffern preise(rs.Zahl("Preise"), 1);
        if (nachPreisen) {
            Rechts(zeile, preise, 3);
            zeile += u"  ";
            SummeAnhängen(zeile, rs.Wert("Summe"));
        } else {
            SummeAnhängen(zeile, rs.Wert("Summe"));
            zeile += u"  ";
            Rechts(zeile, preise, 2);
        }
        zeile += u"  ";
        zeile += punkte.value({rs.Zahl("TaubenID"), rs.Zahl("ZüchterID")});
        einträge << zeile;
    }
    return einträge;
}

// The entry lines of a fancier list from the work table without their ranks, in their order.
QStringList Züchtereinträge(Datenbankverbindung& db, bool nachPreisen)
{
    const QHash<qint64, QString> tauben = Taubenlisten(db);
    Datensatzgruppe rs = db.Abfrage(
        QStringLiteral("SELECT a.ZüchterID, SUM(%1) AS Summe, %2 AS Preise, VNr, ZNr, Name FROM "
                       "tmpASAuswertung AS a INNER JOIN Züchter ON Züchter.ID=a.ZüchterID GROUP "
                       "BY a.ZüchterID ORDER BY %3Summe DESC, a.ZüchterID")
            .arg(Hundertstel.arg(QStringLiteral("a.Aspunkte")),
                 Preis.arg(QStringLiteral("a.Aspunkte")),
                 nachPreisen ? QStringLiteral("Preise DESC, ") : QString()));
    QStringList einträge;
    for (; !rs.Ende(); rs.ZumNächsten()) {
        QString zeile;
        ZüchternummerAnhängen(zeile, rs);
        zeile += u' ';
        NameAnhängen(zeile, rs);
        zeile += u' ';
        if (nachPreisen) {
            Rechts(zeile, Ziffern(rs.Zahl("Preise"), 1), 3);
            zeile += u' ';
        }
        SummeAnhängen(zeile, rs.Wert("Summe"));
        zeile += u' ';
        zeile += tauben.value(rs.Zahl("ZüchterID"));
        einträge << zeile;
    }
    return einträge;
}

} // namespace

QString Flugtext(const QString& eintrag)
{
    return Ersetzen(eintrag.left(25).trimmed(), QStringLiteral("    "), QStringLiteral(" "));
}

bool MitAuflassort(Datenbankverbindung& db, const QList<Flug>& flüge)
{
    const Flugfilter filter(flüge, QStringLiteral("Nummer"));
    return !db.Einzelwert(QStringLiteral("SELECT Nummer FROM Flüge INNER JOIN Orte ON "
                                         "Flüge.OrtID=Orte.ID WHERE %1 LIMIT 1")
                              .arg(filter.bedingung),
                          filter.parameter)
                .isNull();
}

void SeitenLöschen(Datenbankverbindung& db)
{
    db.Ausführen(QStringLiteral("DELETE FROM Züchterzettel WHERE Kopf1=?"), {Seitenart});
}

Rangfolge RangfolgeAus(const QString& listSort)
{
    return listSort == u"Preise" ? Rangfolge::Preise : Rangfolge::Punkte;
}

int TaubenlisteSchreiben(Datenbankverbindung& db, const QList<Flug>& flüge, Rangfolge folge)
{
    const bool nachPreisen = folge == Rangfolge::Preise;
    Transaktion transaktion(db);
    SeitenLöschen(db);
    Fortschritt fortschritt(Statustext);
    const QStringList einträge = Taubeneinträge(db, Flugfilter(flüge), nachPreisen);
    Seiten seiten(db, flüge,
                  nachPreisen ? QStringLiteral("RANG TAUBE            ZÜCHTERNAME                 "
                                               " PR. ASP. ")
                              : QStringLiteral("RANG TAUBE            ZÜCHTERNAME                 "
                                               "ASP.    PR. "));
    EinträgeSchreiben(seiten, fortschritt, einträge);
    transaktion.Bestätigen();
    return static_cast<int>(einträge.size());
}

int ZüchterlisteSchreiben(Datenbankverbindung& db, const QList<Flug>& flüge, int anzTauben,
                          Rangfolge folge)
{
    const bool nachPreisen = folge == Rangfolge::Preise;
    Transaktion transaktion(db);
    SeitenLöschen(db);
    ArbeitstabelleFüllen(db, Flugfilter(flüge), anzTauben, folge);

    Fortschritt fortschritt(Statustext);
    const QStringList einträge = Züchtereinträge(db, nachPreisen);
    Seiten seiten(db, flüge,
                  nachPreisen
                      ? QStringLiteral("RANG ZÜCHTER                      PR. ASP.   Tauben ")
                      : QStringLiteral("RANG ZÜCHTER                     ASP.    Tauben "));
    EinträgeSchreiben(seiten, fortschritt, einträge);
    transaktion.Bestätigen();
    return static_cast<int>(einträge.size());
}

} // namespace Aspunktlisten
