/*
 * Rebuilds the table Auswertung for one race and works out the clock difference, flying seconds
 * and speed of its rows. AuswertungstabelleBerechnen holds both phases in one transaction: Füllen
 * inserts the rows with one joined statement, then Geschwindigkeiten reads them into memory,
 * passes each to Rechnen and writes the results back by rowid. Rechnen chains the four public
 * formulas, which touch no database and throw on values they cannot use. Geschwindigkeiten adds
 * fancier and pigeon to such an error and throws it on, past the commit.
 */
#include "Auswertungstabelle.h"

#include "Auswertungsfehler.h"
#include "Datenbankverbindung.h"
#include "Ergebnisspalten.h"
#include "Fehler.h"
#include "Fortschritt.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "Ringnummern.h"
#include "RundenGerade.h"
#include "Wanduhr.h"
#include "Wertungsflug.h"
#include "Zeilenabbild.h"
#include "ZuechterNummerText.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The selected columns by name into the fields of the same names; Rang and UD as a new row
// has them, whatever default an older file gives.
const QString füllen = QStringLiteral(
    "INSERT INTO Auswertung (ZüchterID, Land, Jahrgang, Verband, LfdNr, Geschlecht, "
    "Benennungen, AktionSK, Ankunft, Gestellt, Faktor, KV, RV, VNr, ZNr, Name, FremdVerein, "
    "Entfernung, UhrNummer, UD, Rang) "
    "SELECT Taubenflugdaten.ZüchterID, Tauben.Land, Tauben.Jahrgang, Tauben.Verband, "
    "Tauben.LfdNr, Tauben.Geschlecht, Taubenflugdaten.Benennungen, Taubenflugdaten.AktionSK, "
    "Taubenflugdaten.Ankunft, Uhren.Gestellt, Uhren.Faktor, Züchter.KV, Züchter.RV, "
    "Züchter.VNr, Züchter.ZNr, Züchter.Name, Züchter.FremdVerein, "
    "ZüchterEntfernungen.Entfernung, Uhren.Uhrnummer, 0, 10000 "
    "FROM Taubenflugdaten "
    "JOIN Uhren ON Uhren.Flugnummer=Taubenflugdaten.Flugnummer "
    "AND Uhren.ZüchterID=Taubenflugdaten.ZüchterID AND Uhren.Uhrnummer=Taubenflugdaten.Uhrnummer "
    "JOIN ZüchterEntfernungen ON ZüchterEntfernungen.ZüchterID=Taubenflugdaten.ZüchterID "
    "AND ZüchterEntfernungen.OrtID=? "
    "JOIN Tauben ON Tauben.ID=Taubenflugdaten.TaubenID "
    "JOIN Züchter ON Züchter.ID=Tauben.ZüchterID "
    "WHERE Taubenflugdaten.Flugnummer=? AND Taubenflugdaten.Uhrnummer<>0 "
    // A fixed order for the rows, which decides the order of pigeons of equal speed.
    "ORDER BY Taubenflugdaten.ZüchterID, Taubenflugdaten.Ankunft, Taubenflugdaten.TaubenID");

// Fills the table; false when no row qualifies.
bool Füllen(Datenbankverbindung& db, const Wertungsflug& flug)
{
    // Declared outside the block, because the count is judged only after the status object is
    // gone.
    int zeilen = 0;
    {
        Statustext status(QStringLiteral("Auswertung wird vorbereitet...   "));
        // Rows of the previous run must go first, or they would be calculated again along with the
        // new ones.
        db.Ausführen(QStringLiteral("DELETE FROM Auswertung"));
        // The values follow the order of the placeholders: the site stands in the join, ahead of
        // the race number in the WHERE clause.
        zeilen = db.Ausführen(füllen, {flug.ortID, flug.nummer});
    }
    if (zeilen == 0)
        return false;
    // The old engine counted the rows in a 16-bit number.
    if (zeilen > std::numeric_limits<qint16>::max())
        throw Fehler(Fehlernummer::Überlauf);
    return true;
}

// What the calculation gives for one row, in the order in which the UPDATE writes it.
struct Ergebnis
{
    double ud = 0;
    double flugsekunden = 0;
    double geschwindigkeit = 0;
    QVariant zeitverrechnung; // Null unless the time allowance applies
};

// The positions of the fields that the calculation reads, found once for all rows.
struct Spalten
{
    explicit Spalten(const Zeilenabbild::Namen& namen)
        : zeile(namen.Index(QStringLiteral("Zeile"))),
          züchter(namen.Index(QStringLiteral("ZüchterID"))),
          ankunft(namen.Index(QStringLiteral("Ankunft"))),
          gestellt(namen.Index(QStringLiteral("Gestellt"))),
          faktor(namen.Index(QStringLiteral("Faktor"))),
          entfernung(namen.Index(QStringLiteral("Entfernung")))
    {
    }
    // Valid for every row, because all row images are built on the same list of names.
    int zeile, züchter, ankunft, gestellt, faktor, entfernung;
};

// The order is fixed: the flying seconds contain the clock difference, and the speed divides by
// the flying seconds. With a minimum of 500, a mean of 300 km, a loft at 290,000 m and 40,000
// flying seconds the speed is 435, so it becomes 0, the flying seconds become 41,200 and, with a
// clock difference of 5, the arrival moves by 1,195 seconds.
Ergebnis Rechnen(const Zeilenabbild& zeile, const Spalten& spalten, const Wertungsflug& flug)
{
    const QDateTime ankunft = zeile.Wert(spalten.ankunft).toDateTime();
    Ergebnis e;
    e.ud = Uhrdifferenz(zeile.Wert(spalten.faktor).toDouble(),
                        zeile.Wert(spalten.gestellt).toDateTime(), ankunft);
    e.flugsekunden = Flugsekunden(flug.auflaß, ankunft, flug.rv.nachtSekunden, e.ud);
    const double entfernung = zeile.Wert(spalten.entfernung).toDouble();
    e.geschwindigkeit = Geschwindigkeit(entfernung, e.flugsekunden);
    const auto& mindest = flug.rv.zeitverrechnung;
    // Without a minimum speed there is no allowance, and a pigeon exactly at the minimum keeps its
    // speed.
    if (mindest && e.geschwindigkeit < *mindest) {
        e.geschwindigkeit = 0;
        const double zuschlag = Zeitzuschlag(*mindest, flug.rvEntfernung, entfernung);
        // The allowance is whole, but a flat clock correction may have decimals, which is why the
        // moved arrival below is rounded once more: 1,200 less 2.5 gives 1,198.
        e.flugsekunden += zuschlag;
        // The flying seconds add the clock difference; the moved arrival takes it off.
        e.zeitverrechnung = Wanduhr::Zeitpunkt(Wanduhr::Sekunden(ankunft) +
                                               static_cast<qint64>(RundenGerade(zuschlag - e.ud)));
    }
    return e;
}

// Loads all rows before the first update, so that the query is closed by the time the table it
// reads is changed.
void Geschwindigkeiten(Datenbankverbindung& db, const Wertungsflug& flug)
{
    Fortschritt fortschritt(QStringLiteral("Geschwindigkeiten werden berechnet...   "));
    std::vector<Zeilenabbild> zeilen;
    std::shared_ptr<const Zeilenabbild::Namen> namen;
    {
        // The calculation does not use Land, Jahrgang, Verband, LfdNr and Geschlecht; they are
        // there for the ring number in the error text.
        Datensatzgruppe rs = db.Abfrage(QStringLiteral(
            "SELECT rowid AS Zeile, ZüchterID, Land, Jahrgang, Verband, LfdNr, Geschlecht, "
            "Ankunft, Gestellt, Faktor, Entfernung FROM Auswertung ORDER BY rowid"));
        namen = Zeilenabbild::NamenVon(rs);
        for (; !rs.Ende(); rs.ZumNächsten())
            zeilen.emplace_back(rs, namen);
    }
    const Spalten spalten(*namen);
    const auto anzahl = static_cast<double>(zeilen.size());
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const Zeilenabbild& zeile = zeilen[i];
        fortschritt.Schritt(static_cast<double>(i + 1), anzahl);
        Ergebnis e;
        // Only the calculation is covered: an error of the UPDATE below passes on without fancier
        // and pigeon.
        try {
            e = Rechnen(zeile, spalten, flug);
        } catch (const Fehler& fehler) {
            // The number is kept, so that callers still see the original kind of error; only the
            // text grows.
            throw Fehler(
                fehler.Nummer(),
                QStringLiteral("%1\nZüchter: %2\nTaube: %3")
                    .arg(fehler.Beschreibung(),
                         ZuechterNummerText(db, zeile.Wert(spalten.züchter).toLongLong(), true),
                         RingnummerText(OhneNullGeschlecht(zeile)).trimmed()));
        }
        // A row without the allowance writes its null variant, leaving Zeitverrechnung NULL.
        db.Ausführen(QStringLiteral("UPDATE Auswertung SET UD=?, Flugsekunden=?, "
                                    "Geschwindigkeit=?, Zeitverrechnung=? WHERE rowid=?"),
                     {e.ud, e.flugsekunden, e.geschwindigkeit, e.zeitverrechnung,
                      zeile.Wert(spalten.zeile).toLongLong()});
    }
    fortschritt.Ende();
}

} // namespace

// The size of the factor decides its meaning: -3 is a flat three seconds off, while 0.0001 is a
// rate that gives 5 seconds over 50,000 seconds.
double Uhrdifferenz(double faktor, const QDateTime& gestellt, const QDateTime& ankunft)
{
    if (std::abs(faktor) >= 1)
        return faktor;
    if (faktor == 0)
        return 0;
    // The two times are tested only here, since a flat or zero correction does not need them.
    if (!gestellt.isValid())
        throw FehlerMitZusatz(Fehlernummer::NullUnzulässig,
                              QStringLiteral("Die Zeit 'Gestellt' der Uhr fehlt."));
    if (!ankunft.isValid())
        throw FehlerMitZusatz(Fehlernummer::NullUnzulässig,
                              QStringLiteral("Die Ankunftszeit fehlt."));
    const auto sekunden =
        static_cast<double>(Wanduhr::Sekunden(ankunft) - Wanduhr::Sekunden(gestellt));
    return RundenGerade(faktor * sekunden);
}

// Release at 8:00, arrival at 9:00 the next day, a night of 28,800 seconds and a clock difference
// of 4 give 90,000 - 28,800 + 4 = 61,204.
double Flugsekunden(const QDateTime& auflaß, const QDateTime& ankunft, qint64 nachtSekunden,
                    double uhrdifferenz)
{
    // Not covered by Uhrdifferenz, which returns before its own test when the correction is flat
    // or zero.
    if (!ankunft.isValid())
        throw FehlerMitZusatz(Fehlernummer::NullUnzulässig,
                              QStringLiteral("Die Ankunftszeit fehlt."));
    // Calendar days count, not spans of 24 hours: from 23:00 to 1:00 is already one night.
    const qint64 nächte = Wanduhr::Tag(ankunft) - Wanduhr::Tag(auflaß);
    const qint64 sekunden = Wanduhr::Sekunden(ankunft) - Wanduhr::Sekunden(auflaß);
    return static_cast<double>(sekunden - nächte * nachtSekunden) + uhrdifferenz;
}

// The factor 1000 moves three decimals in front of the point for the rounding: 100,000 m in 5,400
// seconds give 1,111,111.1, rounded and divided 1111.111.
double Geschwindigkeit(double entfernung, double flugsekunden)
{
    if (flugsekunden == 0)
        throw FehlerMitZusatz(Fehlernummer::DivisionDurchNull,
                              QStringLiteral("Die Flugzeit ist 0 Sekunden."));
    if (flugsekunden < 0)
        throw FehlerMitZusatz(Fehlernummer::UngültigerAufruf,
                              QStringLiteral("Die Flugzeit ist kleiner als 0 Sekunden (%1).")
                                  .arg(flugsekunden, 0, 'f', 0));
    return RundenGerade(entfernung / flugsekunden * 60.0 * 1000.0) / 1000.0;
}

// The mean comes in kilometres, the loft's distance in metres. At a minimum of 500 and a mean of
// 300 km, a loft at 290,000 m gets 60 / 500 * 10,000 = 1,200 seconds, one at 310,000 m gets
// -1,200.
double Zeitzuschlag(double mindestgeschwindigkeit, int rvEntfernung, double entfernung)
{
    if (mindestgeschwindigkeit == 0)
        throw Fehler(Fehlernummer::DivisionDurchNull);
    return RundenGerade(60.0 / mindestgeschwindigkeit * (rvEntfernung * 1000.0 - entfernung));
}

bool AuswertungstabelleBerechnen(Datenbankverbindung& db, const Wertungsflug& flug)
{
    // Opened before the table is emptied, so that a throw from either phase brings the old rows
    // back.
    Transaktion transaktion(db);
    if (!Füllen(db, flug)) {
        // The emptied table is committed before the message waits for the clerk.
        transaktion.Bestätigen();
        MsgBox(QStringLiteral("Im Flug sind keine konstatierte Tauben vorhanden!"),
               vbOKOnly | vbExclamation);
        return false;
    }
    Geschwindigkeiten(db, flug);
    transaktion.Bestätigen();
    return true;
}
