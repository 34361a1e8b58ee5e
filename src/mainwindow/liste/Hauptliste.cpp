/*
 * Reads the records of one view of the main list and turns them into text rows with their keys, a
 * heading and a summary line. ListeAufbauen opens a read transaction and aufbauen picks the
 * builder by the view's tag. The builders run their query and, except for "VZ" and "FF", hand it
 * to zeilenLesen, which reports progress, appends the rows and notes the one whose key equals the
 * caller's tag. The row functions pad fields to fixed widths, so a changed width also concerns the
 * heading and whoever reads a column back out of the text through Hauptlistenspalten.
 */
#include "Hauptliste.h"

#include "Datenbankverbindung.h"
#include "Datumsformat.h"
#include "Einstellungsschluessel.h"
#include "Hauptlistenspalten.h"
#include "Koordinaten.h"
#include "Reiseplan.h"
#include "Ringnummern.h"
#include "RundenGerade.h"
#include "Texthelfer.h"

namespace {

QString rechts(const QVariant& wert, int breite)
{
    return TextAusrichten(wert, breite, false);
}

QString links(const QVariant& wert, int breite)
{
    return TextAusrichten(wert, breite, true);
}

// A Null or a value that is no number becomes 0, so callers cannot tell it from a stored 0.
qint64 zahl(const Feldzugriff& zeile, const QString& feld)
{
    return zeile.Wert(feld).toLongLong();
}

// "00 " and its kin: at least `stellen` digits.
QString ziffern(const Feldzugriff& zeile, const QString& feld, int stellen)
{
    return MitNullen(zahl(zeile, feld), stellen);
}

// The fancier's number: a club's own fancier after eight blanks, a foreign one (club 100) with
// his association, region and club after one blank.
QString züchternummer(const Feldzugriff& z)
{
    // Both forms fill 14 places, so that the names line up. With KV 12, RV 3, FremdVerein 7 and
    // ZNr 45 a foreign fancier gives " 012 03 07 045"; number 45 of club 5 gives eight blanks and
    // "05 045".
    if (zahl(z, QStringLiteral("VNr")) == 100)
        return QLatin1Char(' ') + ziffern(z, QStringLiteral("KV"), 3) + QLatin1Char(' ') +
               ziffern(z, QStringLiteral("RV"), 2) + QLatin1Char(' ') +
               ziffern(z, QStringLiteral("FremdVerein"), 2) + QLatin1Char(' ') +
               ziffern(z, QStringLiteral("ZNr"), 3);
    return QString(8, QLatin1Char(' ')) + ziffern(z, QStringLiteral("VNr"), 2) + QLatin1Char(' ') +
           ziffern(z, QStringLiteral("ZNr"), 3);
}

QString koordinaten(const Feldzugriff& zeile)
{
    const QString sekunde = QStringLiteral("\"");
    // Only the longitude is padded, to 12 places with its seconds mark; the latitude follows after
    // two blanks at its own length.
    return rechts(KoordinatenText(zahl(zeile, QStringLiteral("Länge"))) + sekunde, 12) +
           QStringLiteral("  ") + KoordinatenText(zahl(zeile, QStringLiteral("Breite"))) + sekunde;
}

// The federation column of a ring: blank for rings without a federation.
QString verband(const Feldzugriff& taube)
{
    // Null and 0 both count as no federation and give nine blanks.
    const QVariant wert = taube.Wert(QStringLiteral("Verband"));
    return wert.toLongLong() == 0 ? QString(9, QLatin1Char(' ')) : rechts(wert, 9);
}

QString jahrgang(const Feldzugriff& taube, int breite)
{
    // Year 5 becomes "05" first and is then set to the right, so that a leading zero is not lost.
    return rechts(ziffern(taube, QStringLiteral("Jahrgang"), 2), breite);
}

// A date column that keeps its width when the value is missing.
QString datum(const QVariant& wert, const QString& maske)
{
    // The mask's length serves as the column's width, which works for masks whose output is as
    // long as the mask itself, such as "hh:nn   " with 8 places.
    if (wert.isNull())
        return QString(maske.size(), QLatin1Char(' '));
    return DatumFormatieren(wert.toDateTime(), maske);
}

// The progress of a reload over `anzahl` records: started before the first, the percentage
// k * 98 / N + 1 after record k, 100 at the end. Lauf is told only of a changed percentage,
// compared unrounded in view "VZ" and rounded elsewhere, or of every record. A reload that
// fails on the way ends the display too, so that the status line comes back.
class Fortschritt
{
public:
    enum class Vergleich { Gerundet, Ungerundet, Jeder };

    Fortschritt(const Laufmeldung& lauf, int anzahl, Vergleich vergleich)
        : m_lauf(lauf), m_anzahl(anzahl), m_vergleich(vergleich)
    {
    }
    ~Fortschritt()
    {
        // Beenden clears m_läuft, so a reload that ended normally does not report 100 a second
        // time.
        if (m_läuft)
            Beenden();
    }
    Fortschritt(const Fortschritt&) = delete;
    Fortschritt& operator=(const Fortschritt&) = delete;

    void Beginnen(const QString& text)
    {
        // The text is passed only here; later reports carry an empty one and just move the
        // percentage.
        m_lauf(0, text);
        m_balke = 0;
        m_läuft = true;
    }

    void Schritt(int k)
    {
        // Of 49 records the first gives 1 * 98 / 49 + 1 = 3 and the last 99, which leaves 100 to
        // Beenden. The factor 98.0 keeps the division from being cut to whole numbers, and a count
        // of 0 is never divided by.
        const double p = m_anzahl > 0 ? k * 98.0 / m_anzahl + 1.0 : 1.0;
        const int gerundet = static_cast<int>(RundenGerade(p));
        // m_balke holds the rounded value, so Ungerundet reports almost every record. Of 1000
        // records the second gives 1.196, which differs from the stored 1 and is reported;
        // Gerundet stays silent after the first until record 6 with 1.588 rounds to 2.
        const bool melden =
            m_vergleich == Vergleich::Jeder ||
            (m_vergleich == Vergleich::Ungerundet ? p != m_balke : gerundet != m_balke);
        if (melden) {
            m_lauf(gerundet, {});
            m_balke = gerundet;
        }
    }

    void Beenden()
    {
        // Cleared before the report, so that a callback that throws is not called again by the
        // destructor.
        m_läuft = false;
        m_lauf(100, {});
    }

private:
    // Only a reference: the callback must outlive this object, as it does in the builders, where
    // it is a parameter.
    const Laufmeldung& m_lauf;
    int m_anzahl;
    Vergleich m_vergleich;
    int m_balke = 0;
    bool m_läuft = false;
};

// The rows of a query with its progress; `zeile` turns the current record into its row.
template <typename Zeilenbau>
void zeilenLesen(Datensatzgruppe& rs, Listeninhalt& inhalt, const Listenwahl& wahl,
                 const Laufmeldung& lauf, const QString& ladetext, Fortschritt::Vergleich vergleich,
                 const char* schlüsselfeld, Zeilenbau zeile)
{
    // An empty result starts no progress display and leaves the selection as it was.
    if (rs.Ende())
        return;
    Fortschritt fortschritt(lauf, rs.Anzahl(), vergleich);
    fortschritt.Beginnen(ladetext);
    for (int k = 1; !rs.Ende(); rs.ZumNächsten(), ++k) {
        fortschritt.Schritt(k);
        // The field that names the record differs by view, and its value must fit into 32 bits.
        const auto schlüssel = static_cast<qint32>(rs.Wert(schlüsselfeld).toLongLong());
        // The row is built while the record is current; row functions that also count totals rely
        // on being called exactly once per record.
        inhalt.zeilen.append({zeile(rs), schlüssel});
        // Compared as text, so an empty tag or a club tag such as "V5" matches nothing here. If a
        // key occurs more than once, the last row wins.
        if (wahl.übergabe == QString::number(schlüssel))
            inhalt.auswahl = static_cast<int>(inhalt.zeilen.size()) - 1;
    }
    fortschritt.Beenden();
}

// Writes for each club a heading, a blank row and its fanciers, with another blank row before the
// next heading. It has its own loop instead of zeilenLesen because one record can yield several
// rows or none for a fancier.
Listeninhalt vereineUndZüchter(Datenbankverbindung& db, const Listenwahl& wahl,
                               const Laufmeldung& lauf)
{
    Listeninhalt inhalt;
    inhalt.rahmen = QStringLiteral("Stammdaten Vereine und Züchter");
    inhalt.überschrift =
        QStringLiteral(" Nummer/Name                           Länge        Breite      Aktiv");
    // Used for the summary and as the 100 percent of the progress. The number of records in the
    // join would not do, since it also counts a row for each club without fanciers.
    const int züchteranzahl =
        db.Einzelwert(QStringLiteral("SELECT Count(ID) AS Züchteranzahl FROM Züchter")).toInt();
    // Each club with its fanciers in one query; a club without fanciers gives one row of Nulls.
    Datensatzgruppe rs = db.Abfrage(QStringLiteral(
        "SELECT Vereine.VNr AS VereinNr, Vereine.Name AS Vereinsname, Züchter.* FROM Vereine "
        "LEFT JOIN Züchter ON Züchter.VNr=Vereine.VNr "
        "ORDER BY Vereine.VNr,Züchter.FremdVerein,Züchter.ZNr"));
    int vereine = 0;
    if (!rs.Ende()) {
        Fortschritt fortschritt(lauf, züchteranzahl, Fortschritt::Vergleich::Ungerundet);
        fortschritt.Beginnen(QStringLiteral("Liste wird geladen...     "));
        int k = 0;
        qint64 verein = -1;
        for (; !rs.Ende(); rs.ZumNächsten()) {
            // The alias is needed because Züchter.* brings a VNr of its own, which is Null for a
            // club without fanciers.
            const qint64 vnr = rs.Zahl("VereinNr");
            // The query sorts by club, so a changed number marks the start of the next club.
            // Without that order a club could get several headings and be counted repeatedly.
            if (vnr != verein) {
                verein = vnr;
                ++vereine;
                if (!inhalt.zeilen.isEmpty())
                    inhalt.zeilen.append(Listenzeile{});
                // The name is filled in last, so a percent sign followed by a digit in it is not
                // taken for a placeholder.
                const QString kopf = vnr == 100 ? FremdeZüchterKopf
                                                : QStringLiteral("Verein %1: %2")
                                                      .arg(vnr)
                                                      .arg(rs.Wert("Vereinsname").toString());
                inhalt.zeilen.append({kopf, static_cast<qint32>(vnr)});
                // The V keeps club numbers and fancier IDs apart: "V5" is the heading of club 5,
                // "5" the fancier with ID 5.
                if (wahl.übergabe == QLatin1Char('V') + QString::number(vnr))
                    inhalt.auswahl = static_cast<int>(inhalt.zeilen.size()) - 1;
                inhalt.zeilen.append(Listenzeile{});
            }
            // A club without fanciers has its heading by now; it adds no fancier row and no step
            // to the progress.
            if (rs.Wert("ID").isNull())
                continue;
            fortschritt.Schritt(++k);
            const auto id = static_cast<qint32>(rs.Zahl("ID"));
            inhalt.zeilen.append({ZüchterzeileVZ(rs), id});
            if (wahl.übergabe == QString::number(id))
                inhalt.auswahl = static_cast<int>(inhalt.zeilen.size()) - 1;
        }
        fortschritt.Beenden();
    }
    // No trailing blank row, and no foreign heading without fanciers at the end.
    if (!inhalt.zeilen.isEmpty() && inhalt.zeilen.last().text.isEmpty())
        inhalt.zeilen.removeLast();
    // Finds the heading only because the blank row below it has just been removed; the two steps
    // cannot change places.
    if (!inhalt.zeilen.isEmpty() && inhalt.zeilen.last().text == FremdeZüchterKopf)
        inhalt.zeilen.removeLast();
    // The tag may have chosen the heading just removed: at index 12, with 12 rows left, it would
    // point past the end.
    if (inhalt.auswahl >= inhalt.zeilen.size())
        inhalt.auswahl = -1;

    // The same condition on Jahrgang as in the view of a fancier's pigeons, so both take the same
    // birds for young ones.
    const QString tauben =
        wahl.nurJungtauben
            ? db.Einzelwert(QStringLiteral("SELECT Count(ID) AS Taubenanzahl FROM Tauben "
                                           "WHERE Jahrgang=AktuellerJahrgang()"))
                      .toString() +
                  QStringLiteral(" Jungtauben")
            : db.Einzelwert(QStringLiteral("SELECT Count(ID) AS Taubenanzahl FROM Tauben"))
                      .toString() +
                  QStringLiteral(" Tauben");
    inhalt.summenzeile =
        QStringLiteral(" Gesamt: %1 Vereine   %2 Züchter   ").arg(vereine).arg(züchteranzahl) +
        tauben;
    return inhalt;
}

// Leaves the frame title empty, so that the one naming the fancier stays in place.
Listeninhalt tauben(Datenbankverbindung& db, const Listenwahl& wahl, const Laufmeldung& lauf)
{
    Listeninhalt inhalt;
    inhalt.überschrift =
        QStringLiteral(" Land  Verband   Jahr   lfd.Nr.      El.Ring          Ringinfo");
    Datensatzgruppe rs =
        db.Abfrage(wahl.nurJungtauben
                       ? QStringLiteral("SELECT * FROM Tauben WHERE Jahrgang=AktuellerJahrgang() "
                                        "AND ZüchterID=? ORDER BY Land,LfdNr")
                       : QStringLiteral("SELECT * FROM Tauben WHERE ZüchterID=? "
                                        "ORDER BY Land,LfdNr"),
                   {wahl.züchterID});
    int beringte = 0;
    // The lambda counts the ringed pigeons while it builds the rows, so beringte is complete only
    // after this call.
    zeilenLesen(rs, inhalt, wahl, lauf, QStringLiteral("Taubenliste wird geladen...     "),
                Fortschritt::Vergleich::Gerundet, "ID", [&](const Feldzugriff& taube) {
                    if (Beringt(taube.Wert(QStringLiteral("ERing")).toString()))
                        ++beringte;
                    return TaubenzeileT(taube);
                });
    inhalt.summenzeile = (wahl.nurJungtauben ? QStringLiteral("Jungtauben gesamt : ")
                                             : QStringLiteral("Gesamt : ")) +
                         QStringLiteral("%1  Beringt: %2").arg(inhalt.zeilen.size()).arg(beringte);
    return inhalt;
}

Listeninhalt orte(Datenbankverbindung& db, const Listenwahl& wahl, const Laufmeldung& lauf)
{
    Listeninhalt inhalt;
    inhalt.rahmen = QStringLiteral("Stammdaten der Auflaßorte");
    inhalt.überschrift = QStringLiteral(
        "Name                 Platz            Zert  Länge        Breite    m.Entf.");
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT * FROM Orte"));
    // Reports every record, even where the rounded percentage has not changed.
    zeilenLesen(rs, inhalt, wahl, lauf, QStringLiteral("Liste der Auflaßorte wird geladen...     "),
                Fortschritt::Vergleich::Jeder, "ID", OrtzeileO);
    inhalt.summenzeile = QStringLiteral("%1 Auflaßort(e)").arg(inhalt.zeilen.size());
    return inhalt;
}

Listeninhalt reiseplan(Datenbankverbindung& db, const Listenwahl& wahl, const Laufmeldung& lauf)
{
    Listeninhalt inhalt;
    inhalt.rahmen = QStringLiteral("Reiseplan");
    inhalt.überschrift =
        QStringLiteral(" Nr. Auflaßort            Zert  Datum    Zeit    Reiseart       Medaille");
    // A flight whose OrtID matches no place gives no row and is missing from the count below.
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT Flüge.*,Orte.Name,Orte.VID "
                                                   "FROM Flüge,Orte WHERE OrtID=ID "
                                                   "ORDER BY Nummer"));
    // The key is the flight's Nummer, which GewählterFlug later reads back from the row as the
    // flight number.
    zeilenLesen(rs, inhalt, wahl, lauf, QStringLiteral("Reiseplan wird geladen...     "),
                Fortschritt::Vergleich::Jeder, "Nummer", FlugzeileF);
    inhalt.summenzeile = QStringLiteral("%1 Flug(e)").arg(inhalt.zeilen.size());
    return inhalt;
}

// The nomination sums of a fancier's pigeons in the race, in the heading's order V W P M A B C D:
// the bit each sum counts.
const int summenbits[] = {1, 2, 4, 128, 8, 16, 32, 64};

// One row for each fancier entered in the flight. The nomination sums are computed by the database
// and only when asked for, so the query, its parameters and the fields a row may read all depend
// on wahl.benanntensummen.
Listeninhalt züchterImFlug(Datenbankverbindung& db, const Listenwahl& wahl, const Laufmeldung& lauf)
{
    Listeninhalt inhalt;
    inhalt.überschrift = QStringLiteral("        Nummer     Name              Gesetzt");
    // With the sums, each fancier's row carries his sums of the race (Null without pigeons in
    // it) and the number of his distinct special actions.
    QString felder = QStringLiteral("Züchter.*, Züchterflugdaten.ZüchterID, TGesetzt");
    QString quelle =
        QStringLiteral("Züchter JOIN Züchterflugdaten ON ID=Züchterflugdaten.ZüchterID");
    QVariantList parameter;
    if (wahl.benanntensummen) {
        QString summen;
        for (int i = 0; i < 8; ++i) {
            felder += QStringLiteral(", s.Sum%1").arg(i);
            // Cuts one bit out of the number: for bit 4 and the value 13, 13 % 8 = 5 and 5 / 4 =
            // 1; for 11, 11 % 8 = 3 and 3 / 4 = 0. The division must be one of whole numbers. The
            // blank after the percent sign matters as well, since without it the first number
            // filled in could itself read as a placeholder.
            summen += QStringLiteral(", SUM((Benennungen % %1) / %2) AS Sum%3")
                          .arg(summenbits[i] * 2)
                          .arg(summenbits[i])
                          .arg(i);
        }
        // SummenZüchter is Null when the left join finds no pigeons and so tells the row function
        // whether sums exist. A pigeon with AktionSK 0 has no special action and is not counted.
        felder += QStringLiteral(", s.ZüchterID AS SummenZüchter, "
                                 "(SELECT Count(DISTINCT AktionSK) FROM Taubenflugdaten a "
                                 "WHERE a.Flugnummer=? AND a.AktionSK<>0 "
                                 "AND a.ZüchterID=Züchterflugdaten.ZüchterID) AS AnzahlAS");
        // Grouped by fancier before the join, so each fancier keeps a single row and TGesetzt is
        // not added up once per pigeon. The left join keeps those without pigeons in the flight.
        quelle += QStringLiteral(" LEFT JOIN (SELECT ZüchterID") + summen +
                  QStringLiteral(" FROM Taubenflugdaten WHERE Flugnummer=? GROUP BY ZüchterID) s "
                                 "ON s.ZüchterID=Züchterflugdaten.ZüchterID");
        // The question marks are filled by position: first the one in the field list, then the one
        // in the joined sums, and last that of the outer WHERE, appended below. All three take the
        // same flight.
        parameter = {wahl.flugnummer, wahl.flugnummer};
    }
    parameter.append(wahl.flugnummer);
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT %1 FROM %2 "
                                                   "WHERE Züchterflugdaten.Flugnummer=? "
                                                   "ORDER BY VNr,FremdVerein,ZNr")
                                        .arg(felder, quelle),
                                    parameter);
    qint64 gesetzt = 0;
    qint64 asGesamt = 0;
    qint64 medaillen = 0;
    zeilenLesen(rs, inhalt, wahl, lauf, QStringLiteral("Züchterflugdaten werden geladen...     "),
                Fortschritt::Vergleich::Gerundet, "ZüchterID", [&](const Datensatzgruppe& z) {
                    QString zeile = ZüchterzeileFZ(z);
                    // Added before the early return, so that the total is right without the sums
                    // too.
                    gesetzt += zahl(z, QStringLiteral("TGesetzt"));
                    // Without the sums the query has none of the fields read below.
                    if (!wahl.benanntensummen)
                        return zeile;
                    if (!z.Wert("SummenZüchter").isNull()) {
                        QStringList teile;
                        for (int i = 0; i < 8; ++i) {
                            const qint64 summe =
                                z.Wert(QStringLiteral("Sum%1").arg(i)).toLongLong();
                            // A sum of 0 shows as a blank, which holds its place so that the later
                            // letters stay under the heading.
                            teile << (summe > 0 ? QString::number(summe) : QStringLiteral(" "));
                        }
                        zeile += QString(6, QLatin1Char(' ')) + teile.join(QLatin1Char(' '));
                        // Index 3 is the bit 128 in summenbits, the M of the heading.
                        medaillen += z.Zahl("Sum3");
                    }
                    const qint64 aktionen = z.Zahl("AnzahlAS");
                    if (aktionen > 0)
                        zeile += rechts(aktionen, 3);
                    asGesamt += aktionen;
                    return zeile;
                });
    inhalt.summenzeile = QStringLiteral("Züchter gesamt: %1, Gesetzte gesamt: %2")
                             .arg(inhalt.zeilen.size())
                             .arg(gesetzt);
    if (wahl.benanntensummen)
        inhalt.summenzeile +=
            QStringLiteral(", Gesamt AS: %1, Gesamt Medaille: %2").arg(asGesamt).arg(medaillen);
    return inhalt;
}

Listeninhalt taubenImFlug(Datenbankverbindung& db, const Listenwahl& wahl, const Laufmeldung& lauf)
{
    Listeninhalt inhalt;
    inhalt.überschrift =
        QStringLiteral(" Land  Verband  Jahr  lfd.Nr.      Ankunft         V W P M A B C D AS");
    // ZüchterID needs its table name because Tauben has a column of that name too; the condition
    // goes by the fancier in the flight's data.
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT * FROM Taubenflugdaten,Tauben "
                                                   "WHERE TaubenID=ID "
                                                   "AND Taubenflugdaten.ZüchterID=? "
                                                   "AND Flugnummer=? ORDER BY Ankunft"),
                                    {wahl.züchterID, wahl.flugnummer});
    // Keyed by pigeon, so a tag with a pigeon's ID selects its row.
    zeilenLesen(rs, inhalt, wahl, lauf, QStringLiteral("Taubenflugdaten werden geladen...     "),
                Fortschritt::Vergleich::Gerundet, "TaubenID", TaubenzeileFT);
    inhalt.summenzeile = QStringLiteral("Gesamt %1 Tauben").arg(inhalt.zeilen.size());
    return inhalt;
}

// Takes neither the choice nor the callback: this view shows no progress and does not select a row
// by the tag.
Listeninhalt flugleiter(Datenbankverbindung& db)
{
    Listeninhalt inhalt;
    inhalt.rahmen = QStringLiteral("Flugleiter");
    inhalt.überschrift = QStringLiteral(" Nummer                Name");
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT * FROM Flugleiter ORDER BY Nummer"));
    for (; !rs.Ende(); rs.ZumNächsten())
        inhalt.zeilen.append({FlugleiterzeileFF(rs), static_cast<qint32>(rs.Zahl("ID"))});
    inhalt.summenzeile = QStringLiteral("%1 Flugleiter").arg(inhalt.zeilen.size());
    return inhalt;
}

std::optional<Listeninhalt> aufbauen(Datenbankverbindung& db, const Listenwahl& wahl,
                                     const Laufmeldung& lauf)
{
    const QString& a = wahl.ansicht;
    if (a == QLatin1String("VZ"))
        return vereineUndZüchter(db, wahl, lauf);
    if (a == QLatin1String("T"))
        return tauben(db, wahl, lauf);
    if (a == QLatin1String("O"))
        return orte(db, wahl, lauf);
    if (a == QLatin1String("F"))
        return reiseplan(db, wahl, lauf);
    if (a == QLatin1String("FZ"))
        return züchterImFlug(db, wahl, lauf);
    if (a == QLatin1String("FT"))
        return taubenImFlug(db, wahl, lauf);
    if (a == QLatin1String("FF"))
        return flugleiter(db);
    // A tag that names no view gives no result, which Liste_laden tells apart from a view without
    // rows.
    return std::nullopt;
}

} // namespace

std::optional<Listeninhalt> ListeAufbauen(Datenbankverbindung& db, const Listenwahl& wahl,
                                          const Laufmeldung& lauf)
{
    // The rows and the totals of one state of the file, while another program may write.
    Transaktion lesen(db, Transaktionsart::Lesen);
    auto inhalt = aufbauen(db, wahl, lauf);
    // The result holds finished texts and numbers and no longer needs the query, so it can outlive
    // the transaction.
    lesen.Bestätigen();
    return inhalt;
}

bool Beringt(const QString& ering)
{
    // Three forms count as unringed: an empty text, which a Null also turns into, and the two
    // constants.
    return !ering.isEmpty() && ering != KeinERing && ering != NullERing;
}

QString ZüchterzeileVZ(const Feldzugriff& züchter)
{
    // The number with its 14 places, a blank and 22 places for the name put the coordinates at
    // place 37, counted from 0.
    return züchternummer(züchter) + QLatin1Char(' ') +
           links(züchter.Wert(QStringLiteral("Name")), 22) + koordinaten(züchter) +
           rechts(züchter.Wert(QStringLiteral("Aktiv")), 6);
}

QString ZüchterzeileFZ(const Feldzugriff& züchter)
{
    return züchternummer(züchter) + QStringLiteral("    ") +
           links(züchter.Wert(QStringLiteral("Name")), 22) +
           rechts(zahl(züchter, QStringLiteral("TGesetzt")), 4);
}

QString TaubenzeileT(const Feldzugriff& taube)
{
    // The parts before the electronic ring fill the places up to its column. A pigeon without
    // one keeps the column's places, so that the ring information stays where it is read.
    const QVariant ering = taube.Wert(QStringLiteral("ERing"));
    // The fixed parts add up to 3 + 9 + 8 + 11 + 3 + 2 = 36 places before the ring. A stored ring
    // is inserted without padding, so it must itself have the column's width for RingInfo to start
    // in the right place.
    return rechts(taube.Wert(QStringLiteral("Land")), 3) + verband(taube) + jahrgang(taube, 8) +
           rechts(taube.Wert(QStringLiteral("LfdNr")), 11) +
           rechts(taube.Wert(QStringLiteral("Geschlecht")), 3) + QStringLiteral("  ") +
           (ering.isNull() ? QString(Hauptlistenspalten::ERing.breite, QLatin1Char(' '))
                           : ering.toString()) +
           NummerMaske(taube.Wert(QStringLiteral("RingInfo")), Hauptlistenspalten::RingInfo.breite);
}

QString OrtzeileO(const Feldzugriff& ort)
{
    // The name takes its width from Hauptlistenspalten, so that code cutting it out of the row
    // keeps matching.
    return links(ort.Wert(QStringLiteral("Name")), Hauptlistenspalten::Ortsname.breite) +
           QLatin1Char(' ') + links(ort.Wert(QStringLiteral("Platz")), 16) + QLatin1Char(' ') +
           rechts(ort.Wert(QStringLiteral("VID")), 4) + QLatin1Char(' ') + koordinaten(ort) +
           rechts(zahl(ort, QStringLiteral("RVEntfernung")), 5) + QStringLiteral(" km");
}

QString FlugzeileF(const Feldzugriff& flug)
{
    // One value fills the date and the time column; if it is Null, both stay blank with 11 and 8
    // places, and the kind of race stays in its column.
    const QVariant auflaß = flug.Wert(QStringLiteral("Auflaß"));
    return links(flug.Wert(QStringLiteral("Nummer")), 5) +
           links(flug.Wert(QStringLiteral("Name")), 20) + QLatin1Char(' ') +
           rechts(flug.Wert(QStringLiteral("VID")), 4) + QStringLiteral("  ") +
           datum(auflaß, QStringLiteral("dd. mmm'yy ")) +
           datum(auflaß, QStringLiteral("hh:nn   ")) +
           links(Reiseplan::FlugartText(zahl(flug, QStringLiteral("Art"))), 15) +
           links(Medaillenklasse(zahl(flug, QStringLiteral("Medaille"))), 10);
}

QString TaubenzeileFT(const Feldzugriff& taube)
{
    const QVariant ankunft = taube.Wert(QStringLiteral("Ankunft"));
    // An arrival counts only together with a clock number other than 0. Otherwise 17 blanks stand
    // in, the length of the mask.
    const QString ankunftText = !ankunft.isNull() && zahl(taube, QStringLiteral("Uhrnummer")) != 0
                                    ? DatumFormatieren(ankunft.toDateTime(), u" dd.mm hh:nn:ss  ")
                                    : QString(17, QLatin1Char(' '));
    const qint64 benennungen = zahl(taube, QStringLiteral("Benennungen"));
    QString benannt;
    if (benennungen == 0) {
        benannt = QString(16, QLatin1Char(' '));
    } else {
        // Two places for each bit in the heading's order, 16 in all, the same width as the blanks
        // above. The value 129 is 128 + 1 and marks V and M.
        for (int bit : summenbits)
            benannt += benennungen & bit ? QStringLiteral("1 ") : QStringLiteral("  ");
    }
    // The last column, so a missing action needs no blanks; action 7 shows as "07".
    const qint64 aktion = zahl(taube, QStringLiteral("AktionSK"));
    return rechts(taube.Wert(QStringLiteral("Land")), 3) + verband(taube) + jahrgang(taube, 7) +
           rechts(taube.Wert(QStringLiteral("LfdNr")), 10) +
           rechts(taube.Wert(QStringLiteral("Geschlecht")), 3) + QStringLiteral("  ") +
           ankunftText + benannt + (aktion != 0 ? MitNullen(aktion, 2) : QString());
}

QString FlugleiterzeileFF(const Feldzugriff& flugleiter)
{
    // The number's 20 places and three blanks put the name at place 23, counted from 0.
    return links(flugleiter.Wert(QStringLiteral("Nummer")), 20) + QStringLiteral("   ") +
           links(flugleiter.Wert(QStringLiteral("FLName")), 20);
}
