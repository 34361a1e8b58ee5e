/*
 * Writes a result sheet for every fancier of the race who has a distance to the release site, as a
 * row in Züchterzettel and as a text file. Zettelschreiber prepares the headings common to all
 * sheets once; Bilden then composes a fancier's part and Speichern stores it in both places. The
 * files are collected and replace the old ones together, after the transaction with the rows is
 * committed. The table is shared with the fancier summary, whose pages are left alone here.
 */
#include "Zuechterzettel.h"

#include "Auswertungsfehler.h"
#include "Bedienzeichen.h"
#include "Benennungen.h"
#include "Dateioperationen.h"
#include "Datenbankverbindung.h"
#include "Datumsformat.h"
#include "Ergebnisspalten.h"
#include "Fehler.h"
#include "Fortschritt.h"
#include "Globale.h"
#include "Kommazahl.h"
#include "Ringnummern.h"
#include "Texthelfer.h"
#include "Wertungsflug.h"
#include "ZuechterNummerText.h"

#include <QDir>
#include <map>
#include <optional>

namespace {

// The rank of a clocked pigeon that won no prize. It is a mark, not a place, and is therefore
// neither printed nor counted.
constexpr qint64 OhnePreis = 10000;

const QString Zettelkopf = QStringLiteral(" Rang Verbandsring    Ankunft Diff m/min    Aspkt.");

QString Leer(int anzahl)
{
    return QString(anzahl, QLatin1Char(' '));
}

// The fees of section [Korbgeld], from one reading of the file: each nothing when absent or
// empty; the decimal comma is fixed, not the locale's.
struct Gebühren
{
    std::optional<double> korb, liste;
};

Gebühren GebührenLesen()
{
    // The section is read once and both fees are taken from that reading.
    const Iniabschnitt korbgeld = ProgrammIni.Abschnitte({QStringLiteral("Korbgeld")}).constFirst();
    const auto gebühr = [&korbgeld](const QString& schlüssel) -> std::optional<double> {
        const QString text = korbgeld.StringValue(schlüssel);
        if (text.isEmpty())
            return std::nullopt;
        return KommazahlLesenDoppelt(text);
    };
    return {gebühr(QStringLiteral("Korb")), gebühr(QStringLiteral("Liste"))};
}

// A clocked pigeon's line from its Auswertung row.
QString KonstatierteZeile(const Feldzugriff& roh, bool mitPunkten)
{
    const OhneNullGeschlecht zeile(roh);
    const qint64 rang = zeile.Wert(QStringLiteral("Rang")).toLongLong();
    // The rank field has six columns either way, five for the number and one blank, so the ring
    // numbers stay aligned: rank 12 gives "   12 ".
    QString text = rang == OhnePreis ? Leer(6) : QString::number(rang).rightJustified(5) + ' ';
    text += RingnummerText(zeile);
    text += QLatin1Char(' ') +
            DatumFormatieren(zeile.Wert(QStringLiteral("Ankunft")).toDateTime(), u"hh:nn:ss ");
    text += Wertungsspalten(zeile, mitPunkten);
    return text + strBenennungen(zeile, QStringLiteral(" ")) + Zeilenende;
}

// A pigeon set but not clocked: the arrival, difference, speed and point columns hold the
// note.
QString NichtKonstatierteZeile(const Feldzugriff& roh, bool mitPunkten)
{
    const OhneNullGeschlecht zeile(roh);
    // The note with its leading blank has 18 characters, and 13 blanks bring it to 31 columns.
    // With points 7 more follow, the width of " Punkte" in the heading, so that the nominations
    // start in the same column as on the clocked lines.
    return Leer(6) + RingnummerText(zeile) + QStringLiteral(" nicht konstatiert") + Leer(13) +
           (mitPunkten ? Leer(7) : QString()) + strBenennungen(zeile, QStringLiteral(" ")) +
           Zeilenende;
}

// KV, RV, club (the real one for club 100), ".", ZNr: "0123405.007".
QString Dateiname(const Feldzugriff& züchter)
{
    const auto zahl = [&züchter](const char* feld) {
        return züchter.Wert(QString::fromUtf8(feld)).toLongLong();
    };
    return MitNullen(zahl("KV"), 3) + MitNullen(zahl("RV"), 2) +
           MitNullen(Vereinsnummer(züchter), 2) + QLatin1Char('.') + MitNullen(zahl("ZNr"), 3);
}

// Only the parts that differ between fanciers; Kopf1 and Kopf4 are the same on every sheet and
// stay in the writer.
struct Zettel
{
    QString kopf2, kopf3, körper;
};

class Zettelschreiber
{
public:
    Zettelschreiber(Datenbankverbindung& db, const Wertungsflug& flug)
        : m_db(db), m_flug(flug), m_mitPunkten(flug.rv.listenteilung > 0),
          m_gebühren(GebührenLesen())
    {
        // Needs only race data, so it is built once. It starts with "RV: " and can therefore never
        // equal the "Züchterliste" that marks the summary pages.
        m_kopf1 = QStringLiteral("RV: ") + flug.rvName + QStringLiteral("    Flugnr.: ") +
                  QString::number(flug.nummer) + Leer(4) + flug.ortName +
                  QStringLiteral("    Auflaß: ") + DatumFormatieren(flug.auflaß, u"dd.mm.yyyy");
        m_kopf4 = Zettelkopf + (m_mitPunkten ? QStringLiteral(" Punkte Benennungen     AS")
                                             : QStringLiteral(" Benennungen     AS"));
    }

    Zettel Bilden(const Feldzugriff& züchter);
    // The page row, and the file under its passing name until Einsetzen.
    void Speichern(const Zettel& zettel, const QString& datei);
    // Every file written in the place of the old one, once the rows are committed.
    void Einsetzen();

private:
    QString Taubenzeilen(qint64 züchterID, int& preise);

    Datenbankverbindung& m_db;
    const Wertungsflug& m_flug;
    // Decides on the points column for the heading and for both kinds of pigeon line; they must
    // all use this one flag or the columns drift apart.
    const bool m_mitPunkten;
    const Gebühren m_gebühren;
    QString m_kopf1, m_kopf4;
    // Holds the written files until Einsetzen, with one entry for each path.
    std::map<QString, Ergebnisdatei> m_dateien; // by path
};

QString Zettelschreiber::Taubenzeilen(qint64 züchterID, int& preise)
{
    QString text;
    // Filters by fancier alone, without a race number: the table is taken to hold the current
    // race. Rank 10000 sorts the pigeons without a prize behind the ranks below it, in order of
    // arrival.
    Datensatzgruppe konstatiert = m_db.Abfrage(
        QStringLiteral("SELECT * FROM Auswertung WHERE ZüchterID=? ORDER BY Rang, Ankunft"),
        {züchterID});
    for (; !konstatiert.Ende(); konstatiert.ZumNächsten()) {
        text += KonstatierteZeile(konstatiert, m_mitPunkten);
        // Adds to the caller's counter, which must start at 0. Pigeons that were not clocked never
        // reach it.
        if (konstatiert.Zahl("Rang") != OhnePreis)
            ++preise;
    }
    // The pigeons he owns, whoever set them. CROSS JOIN keeps SQLite from walking all the
    // race's flight data for each fancier: his few pigeons first, then their flight data.
    Datensatzgruppe ohne = m_db.Abfrage(
        QStringLiteral(
            "SELECT Tauben.Land, Tauben.Jahrgang, Tauben.Verband, Tauben.LfdNr, "
            "Tauben.Geschlecht, Taubenflugdaten.Benennungen, Taubenflugdaten.AktionSK "
            "FROM Tauben CROSS JOIN Taubenflugdaten ON Taubenflugdaten.TaubenID=Tauben.ID "
            "WHERE Taubenflugdaten.Flugnummer=? AND Tauben.ZüchterID=? AND "
            "Taubenflugdaten.Uhrnummer=0 ORDER BY Tauben.LfdNr"),
        {m_flug.nummer, züchterID});
    for (; !ohne.Ende(); ohne.ZumNächsten())
        text += NichtKonstatierteZeile(ohne, m_mitPunkten);
    return text;
}

Zettel Zettelschreiber::Bilden(const Feldzugriff& züchter)
{
    Zettel zettel;
    zettel.kopf2 = QStringLiteral("Züchter: ") + ZuechterNummerText(züchter, true);
    zettel.kopf3 = QStringLiteral("Entfernung: ") +
                   NullZuLeer(züchter.Wert(QStringLiteral("Entfernung"))) +
                   QStringLiteral(" m    Mittlere RV-Entfernung: ") +
                   QString::number(m_flug.rvEntfernung) + QStringLiteral(" km");

    int preise = 0;
    QString& körper = zettel.körper;
    // Fills `preise` as well as the text, so it has to run before the prize line below.
    körper = Taubenzeilen(züchter.Wert(QStringLiteral("ID")).toLongLong(), preise);
    // The number set is the stored count of the fancier's flight data, not the number of lines
    // above: those list the pigeons he owns, which someone else may have set.
    const qint64 gesetzt = züchter.Wert(QStringLiteral("TGesetzt")).toLongLong();
    körper += Zeilenende + QStringLiteral("Gesetzt: ") + QString::number(gesetzt);
    körper += Zeilenende + QStringLiteral("Preise: ") + QString::number(preise) +
              QStringLiteral(" = ") + Prozenttext(preise, gesetzt);
    // Tests whether a fee is present, not its value, so a fee of 0 still gets its line. Three
    // pigeons at 0.5 give "3 x 0,50 = 1,50".
    if (m_gebühren.korb)
        körper += Zeilenende + QStringLiteral("Korbgeld: ") + QString::number(gesetzt) +
                  QStringLiteral(" x ") + Dezimal(*m_gebühren.korb, 2) + QStringLiteral(" = ") +
                  Dezimal(*m_gebühren.korb * static_cast<double>(gesetzt), 2);
    // The list fee is charged once per sheet, whatever the number of pigeons.
    if (m_gebühren.liste)
        körper += Zeilenende + QStringLiteral("Listengeld: ") + Dezimal(*m_gebühren.liste, 2);
    return zettel;
}

void Zettelschreiber::Speichern(const Zettel& zettel, const QString& datei)
{
    // A later sheet of the same file name replaces the earlier one, as it would on the disk.
    m_dateien.erase(datei);
    // try_emplace would keep an entry already there; after the erase it creates a new file object,
    // with the path as both key and constructor argument.
    Ergebnisdatei& text = m_dateien.try_emplace(datei, datei).first->second;
    text.Öffnen();
    // The rule under the column heading and the empty line stand only in the file.
    text.Schreiben(m_kopf1 + Zeilenende + zettel.kopf2 + Zeilenende + zettel.kopf3 + Zeilenende +
                   Zeilenende + m_kopf4 + Zeilenende + QString(m_kopf4.size(), QLatin1Char('-')) +
                   Zeilenende + zettel.körper + Zeilenende);
    text.Schließen();
    // Every sheet gets its own row, even when two share a file name and only the later file
    // remains. The headings go into separate columns, so the stored text is the body alone.
    m_db.Ausführen(
        QStringLiteral("INSERT INTO Züchterzettel (Kopf1, Kopf2, Kopf3, Kopf4, Zettel) VALUES "
                       "(?, ?, ?, ?, ?)"),
        {m_kopf1, zettel.kopf2, zettel.kopf3, m_kopf4, zettel.körper});
}

void Zettelschreiber::Einsetzen()
{
    // Runs only after the commit; until then the earlier files stay in place.
    for (auto& [pfad, datei] : m_dateien)
        datei.Einsetzen();
}

} // namespace

void ZüchterzettelSchreiben(Datenbankverbindung& db, const Wertungsflug& flug,
                            const QString& ordner)
{
    Fortschritt fortschritt(QStringLiteral("Züchterzettel werden erstellt...   "));
    Sanduhr sanduhr;
    Zettelschreiber schreiber(db, flug);
    // Own fanciers by club and number, those of club 100 after them by their real club.
    Datensatzgruppe züchter = db.Abfrage(
        QStringLiteral(
            "SELECT Züchter.ID, Züchter.KV, Züchter.RV, Züchter.VNr, "
            "Züchter.FremdVerein, Züchter.ZNr, Züchter.Name, "
            "Züchterflugdaten.TGesetzt, ZüchterEntfernungen.Entfernung "
            "FROM Züchterflugdaten JOIN Züchter ON Züchterflugdaten.ZüchterID=Züchter.ID "
            "JOIN ZüchterEntfernungen ON ZüchterEntfernungen.ZüchterID=Züchter.ID "
            "WHERE Züchterflugdaten.Flugnummer=? AND ZüchterEntfernungen.OrtID=? "
            "ORDER BY Züchter.VNr, Züchter.FremdVerein, Züchter.ZNr, Züchter.ID"),
        {flug.nummer, flug.ortID});
    const int anzahl = züchter.Anzahl();
    // Stops before anything is deleted; otherwise an empty result would clear the old sheets and
    // put nothing in their place.
    if (anzahl == 0)
        throw FehlerMitZusatz(
            Fehlernummer::KeinAktuellerDatensatz,
            QStringLiteral("Kein Züchter des Flugs hat eine Entfernung zum Auflaßort."));

    OrdnerAnlegen(ordner);
    Transaktion transaktion(db);
    // Removes the sheets of the previous run but keeps the summary pages, which the fancier list
    // replaces itself.
    db.Ausführen(QStringLiteral("DELETE FROM Züchterzettel WHERE Kopf1<>?"),
                 {QStringLiteral("Züchterliste")});
    for (int i = 0; !züchter.Ende(); züchter.ZumNächsten(), ++i) {
        fortschritt.Schritt(i + 1, anzahl);
        const Zettel zettel = schreiber.Bilden(züchter);
        // Adds the row inside the transaction, while the file waits under its passing name.
        schreiber.Speichern(zettel, QDir(ordner).filePath(Dateiname(züchter)));
    }
    // Rows first, files second: if a sheet fails in the loop, neither the old rows nor any old
    // file has been replaced.
    transaktion.Bestätigen();
    schreiber.Einsetzen();
    fortschritt.Ende();
}
