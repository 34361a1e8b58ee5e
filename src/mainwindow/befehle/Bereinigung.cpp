/*
 * Deletes pigeons, flight data and ring assignments, and works out the matching list rows and
 * status text. Methods that change many rows confirm their transaction after the last statement.
 * RingLöschen opens none itself, so RingeLöschen can call it for each row inside its own.
 */
#include "Bereinigung.h"

#include "Datenbankverbindung.h"
#include "FuehrendeZahl.h"
#include "Hauptliste.h"
#include "Hauptlistenspalten.h"
#include "Ringnummern.h"
#include "RundenGerade.h"

#include <QPair>

namespace {

// The young-bird condition; AktuellerJahrgang() is registered on every connection.
QString jungtaubenBedingung(bool nurJungtauben)
{
    // Begins with AND, so it can only follow an existing WHERE condition.
    return nurJungtauben ? QStringLiteral(" AND Jahrgang=AktuellerJahrgang()") : QString();
}

} // namespace

namespace Bereinigung {

// Moves a release date into another year and drops its time of day: 29 February 2024 moved to 2025
// becomes 28 February 2025, midnight UTC. An invalid date stays invalid.
QDateTime AuflaßImJahr(const QDateTime& auflaß, int jahr)
{
    if (!auflaß.isValid())
        return {};
    const QDate alt = auflaß.date();
    QDate neu(jahr, alt.month(), alt.day());
    if (!neu.isValid()) // 29 February in a common year
        neu = QDate(jahr, alt.month(), 28);
    return QDateTime(neu, QTime(0, 0), Qt::UTC);
}

void AlleFlügeZurücksetzen(Datenbankverbindung& db, int jahr)
{
    Transaktion transaktion(db);
    db.Ausführen(QStringLiteral("DELETE FROM Züchterflugdaten"));
    // The dates are formed here rather than in SQL: a text date of 29 February in a common
    // year names no day, and the old statement failed with the flight data already gone.
    QList<QPair<qint64, QDateTime>> neu;
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT rowid AS Zeile, Auflaß FROM Flüge"));
    for (; !rs.Ende(); rs.ZumNächsten()) {
        const QVariant auflaß = rs.Wert("Auflaß");
        if (!auflaß.isNull())
            neu.append({rs.Zahl("Zeile"), AuflaßImJahr(auflaß.toDateTime(), jahr)});
    }
    // The query is closed before the updates, so the table is not changed while it is still being
    // read. Flights without a date were not collected and stay as they are.
    rs.Schließen();
    for (const auto& [zeile, auflaß] : neu)
        db.Ausführen(QStringLiteral("UPDATE Flüge SET Auflaß=? WHERE rowid=?"), {auflaß, zeile});
    transaktion.Bestätigen();
}

void AlleTaubenLöschen(Datenbankverbindung& db, bool nurJungtauben)
{
    Transaktion transaktion(db);
    db.Ausführen(nurJungtauben
                     ? QStringLiteral("DELETE FROM Tauben WHERE Jahrgang=AktuellerJahrgang()")
                     : QStringLiteral("DELETE FROM Tauben"));
    transaktion.Bestätigen();
}

bool Flug99Vorhanden(Datenbankverbindung& db)
{
    return db.Einzelwert(QStringLiteral("SELECT Count(*) FROM Taubenflugdaten WHERE Flugnummer=?"),
                         {Flug99})
               .toInt() > 0;
}

// Removes pigeons without an entry in Flug99, but only for fanciers who have at least one there.
// With pigeons 1, 2 and 3 and entries for 1 and 3, pigeon 2 goes. Without the first condition a
// fancier with no entries would lose all pigeons.
void Flug99Abgleichen(Datenbankverbindung& db)
{
    Transaktion transaktion(db);
    db.Ausführen(
        QStringLiteral("DELETE FROM Tauben WHERE EXISTS (SELECT 1 FROM Taubenflugdaten AS f "
                       "WHERE f.Flugnummer=? AND f.ZüchterID=Tauben.ZüchterID) "
                       "AND NOT EXISTS (SELECT 1 FROM Taubenflugdaten AS f "
                       "WHERE f.Flugnummer=? AND f.ZüchterID=Tauben.ZüchterID "
                       "AND f.TaubenID=Tauben.ID)"),
        {Flug99, Flug99});
    transaktion.Bestätigen();
}

void UnberingteLöschen(Datenbankverbindung& db, qint32 züchterID, bool nurJungtauben)
{
    Transaktion transaktion(db);
    db.Ausführen(QStringLiteral("DELETE FROM Tauben WHERE ERing=? AND ZüchterID=?") +
                     jungtaubenBedingung(nurJungtauben),
                 {KeinERing, züchterID});
    transaktion.Bestätigen();
}

void FlugZurücksetzen(Datenbankverbindung& db, int flugnummer)
{
    Transaktion transaktion(db);
    db.Ausführen(QStringLiteral("DELETE FROM Züchterflugdaten WHERE Flugnummer=?"), {flugnummer});
    transaktion.Bestätigen();
}

void RingLöschen(Datenbankverbindung& db, qint32 taubenID)
{
    db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing=?,RingInfo='' WHERE ID=?"),
                 {KeinERing, taubenID});
}

// Works from the last row to the first, so the returned indices descend and a caller can remove
// rows in that order without shifting those still to come. The ring test uses the row's text, not
// the database.
QList<int> RingeLöschen(Datenbankverbindung& db, const QList<Ringzeile>& zeilen,
                        const std::function<void(int prozent)>& lauf)
{
    QList<int> entfernt;
    Transaktion transaktion(db);
    const int n = static_cast<int>(zeilen.size());
    for (int i = n - 1; i >= 0; --i) {
        lauf(Zeilenfortschritt(i, n));
        const Ringzeile& zeile = zeilen[i];
        if (zeile.markiert && ZeileHatRing(zeile.text)) {
            RingLöschen(db, zeile.schlüssel);
            entfernt.append(i);
        }
    }
    transaktion.Bestätigen();
    return entfernt;
}

bool ZeileHatRing(const QString& zeile)
{
    return Beringt(Hauptlistenspalten::ERing.Text(zeile).trimmed());
}

QString ZeileOhneRing(const QString& zeile)
{
    return ZeileMitRing(zeile, KeinERing, {});
}

QString ZeileMitRing(const QString& zeile, const QString& ering, const QString& ringInfo)
{
    using namespace Hauptlistenspalten;
    // The two ring columns end the row, so they are cut off and written anew; the minimum keeps
    // chopped() valid for short rows. ering is appended as it is and must already fill its column.
    return zeile.chopped(std::min(ERing.breite + RingInfo.breite, zeile.size())) + ering +
           NummerMaske(ringInfo, RingInfo.breite);
}

// Rises as i counts down: with n = 95, i = 94 gives 6 and i = 0 gives 100. n must not be 0.
int Zeilenfortschritt(int i, int n)
{
    return static_cast<int>(RundenGerade(100.0 - i / (n / 95.0)));
}

QString BeringtVermindern(const QString& statustext, int entfernt)
{
    const qsizetype p = statustext.indexOf(QLatin1String("Beringt"));
    if (p < 0)
        return statustext;
    // 9 is the length of "Beringt: ". "Beringt: 12" with 3 removed becomes "Beringt: 9"; text
    // after the number is dropped.
    const double beringt = FührendeZahl(statustext.mid(p + 9)) - entfernt;
    return statustext.left(p) + QStringLiteral("Beringt: ") + QString::number(beringt, 'g', 15);
}

} // namespace Bereinigung
