/*
 * Computes a correction factor for each clock of a race from its deviation at the control strike
 * and stores it in Uhren. UhrenBereinigen resets the factors, reads the clocks into memory, passes
 * each to Uhrfaktor and writes the results other than 0. Uhrfaktor works on the times and the
 * limit alone, without the database. A missing time raises an error that gains the fancier and the
 * clock on its way out, before the transaction is confirmed.
 */
#include "Uhrenbereinigung.h"

#include "Auswertungsfehler.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fortschritt.h"
#include "Wanduhr.h"
#include "Wertungsflug.h"
#include "ZuechterNummerText.h"

#include <vector>

namespace {

constexpr qint64 tag = 86400;

void Vorhanden(const QDateTime& zeit, const char* feld)
{
    if (!zeit.isValid())
        throw FehlerMitZusatz(Fehlernummer::NullUnzulässig,
                              QStringLiteral("Die Zeit '%1' fehlt.").arg(QString::fromUtf8(feld)));
}

// Seconds since midnight in whole minutes: the running time drops the seconds.
qint64 Minutensekunden(const QDateTime& zeit)
{
    return Wanduhr::Tageszeit(zeit) / 60 * 60;
}

struct Uhrsatz
{
    qint64 zeile;
    qint32 züchter;
    int uhr;
    QDateTime gestellt, kontrolle, kontrollschlag;
};

} // namespace

double Uhrfaktor(const QDateTime& gestellt, const QDateTime& kontrolle,
                 const QDateTime& kontrollschlag, std::optional<double> uhrendifferung)
{
    Vorhanden(gestellt, "Gestellt");
    Vorhanden(kontrolle, "Kontrolle");
    Vorhanden(kontrollschlag, "Kontrollschlag");
    qint64 abweichung = Wanduhr::Tageszeit(kontrollschlag) - Wanduhr::Tageszeit(kontrolle);
    // Taken as it stands, a strike just after midnight against a check just before it would
    // be a deviation of almost a day, added to every flying time of that clock.
    qint64 schlagtag = Wanduhr::Tag(kontrolle);
    // Brings the deviation into the range above -43,200 up to 43,200. For a check at 23:59:50 and
    // a strike at 00:00:10, 10 - 86,390 = -86,380 becomes 20 seconds, and the strike moves to the
    // following day.
    if (abweichung > tag / 2) {
        abweichung -= tag;
        --schlagtag;
    } else if (abweichung <= -tag / 2) {
        abweichung += tag;
        ++schlagtag;
    }
    // The day comes from the check, corrected above; the date in kontrollschlag is not used. Set
    // on day 1 at 18:00 and struck on day 3 at 18:00, the clock ran 172,800 seconds.
    const qint64 laufzeit = qAbs((schlagtag - Wanduhr::Tag(gestellt)) * tag +
                                 Minutensekunden(kontrollschlag) - Minutensekunden(gestellt));
    if (abweichung == 0 || laufzeit == 0)
        return 0;
    const double a = static_cast<double>(abweichung);
    const double l = static_cast<double>(laufzeit);
    const double proTag = a / l * 86400.0;
    // A deviation of 20 seconds in 172,800 is 10 a day. Within the limit, or without one, the
    // result is the rate 20 / 172,800. With a limit of 5 it is the whole 20 seconds, and for -20
    // it is 0. Exactly at the limit the rate still applies.
    if (uhrendifferung && proTag > *uhrendifferung)
        return a;
    if (uhrendifferung && proTag < -*uhrendifferung)
        return 0;
    return a / l;
}

void UhrenBereinigen(Datenbankverbindung& db, const Wertungsflug& flug)
{
    Transaktion transaktion(db);
    Fortschritt fortschritt(QStringLiteral("Bereinigungsfaktor der Uhren wird berechnet...   "));
    db.Ausführen(QStringLiteral("UPDATE Uhren SET Faktor=0 WHERE Flugnummer=?"), {flug.nummer});
    std::vector<Uhrsatz> sätze;
    {
        // The recordset ends with this block, so Uhren is no longer being read when the updates
        // below write to it.
        Datensatzgruppe rs = db.Abfrage(
            QStringLiteral("SELECT rowid AS Zeile, ZüchterID, Uhrnummer, Gestellt, Kontrolle, "
                           "Kontrollschlag FROM Uhren WHERE Flugnummer=? ORDER BY ZüchterID, "
                           "Uhrnummer"),
            {flug.nummer});
        for (; !rs.Ende(); rs.ZumNächsten())
            sätze.push_back({rs.Wert(0).toLongLong(), rs.Wert(1).toInt(), rs.Wert(2).toInt(),
                             rs.Wert(3).toDateTime(), rs.Wert(4).toDateTime(),
                             rs.Wert(5).toDateTime()});
    }
    const auto anzahl = static_cast<double>(sätze.size());
    for (size_t i = 0; i < sätze.size(); ++i) {
        const Uhrsatz& satz = sätze[i];
        fortschritt.Schritt(static_cast<double>(i + 1), anzahl);
        double faktor = 0;
        try {
            faktor = Uhrfaktor(satz.gestellt, satz.kontrolle, satz.kontrollschlag,
                               flug.rv.uhrendifferung);
        } catch (const Fehler& fehler) {
            throw Fehler(fehler.Nummer(),
                         QStringLiteral("%1\nZüchter: %2\nUhr: %3")
                             .arg(fehler.Beschreibung(), ZuechterNummerText(db, satz.züchter, true))
                             .arg(satz.uhr));
        }
        // A factor of 0 needs no write, since the reset above already stored it.
        if (faktor != 0)
            db.Ausführen(QStringLiteral("UPDATE Uhren SET Faktor=? WHERE rowid=?"),
                         {faktor, satz.zeile});
    }
    transaktion.Bestätigen();
    fortschritt.Ende();
}
