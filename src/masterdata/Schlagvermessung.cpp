/*
 * Measures the distance between fanciers and release sites and stores one row per pair in
 * ZüchterEntfernungen, plus a mean per site in Orte. Both entry points go through Abgesichert,
 * which turns a Fehler into a message, to Messen. Messen reads all points, collects the distances
 * in memory and then replaces the old rows in one transaction. The distances are a flat list,
 * fancier by fancier, whose order alone tells which pair a value belongs to.
 */
#include "Schlagvermessung.h"

#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlernummern.h"
#include "Hauptfenster.h"
#include "Koordinaten.h"
#include "MsgBox.h"
#include "RundenGerade.h"
#include "ZuechterNummerText.h"

#include <optional>
#include <vector>

namespace {

// `gültig` is worked out once on reading, so the loop over the pairs only has to test a flag.
struct Punkt
{
    qint32 id;
    qint32 länge;
    qint32 breite;
    QString name;
    bool gültig;
};

// A coordinate or name field that must have a value.
QVariant Pflichtwert(const Datensatzgruppe& rs, const char* feld)
{
    QVariant wert = rs.Wert(feld);
    if (wert.isNull())
        throw Fehler(Fehlernummer::NullUnzulässig);
    return wert;
}

// A missing coordinate always throws. A missing name throws only with `nameNötig`, as for the
// sites; for the fanciers it becomes an empty text.
std::vector<Punkt> Lesen(Datenbankverbindung& db, const QString& sql, const QVariantList& parameter,
                         bool nameNötig)
{
    std::vector<Punkt> punkte;
    Datensatzgruppe rs = db.Abfrage(sql, parameter);
    for (; !rs.Ende(); rs.ZumNächsten()) {
        Punkt p;
        p.id = rs.Wert("ID").toInt();
        p.länge = Pflichtwert(rs, "Länge").toInt();
        p.breite = Pflichtwert(rs, "Breite").toInt();
        p.name = nameNötig ? Pflichtwert(rs, "Name").toString() : rs.Wert("Name").toString();
        p.gültig = KoordinatenGueltig(p.länge, p.breite);
        punkte.push_back(std::move(p));
    }
    return punkte;
}

QString Fehlertext(const QString& züchter, const QString& ort)
{
    return QStringLiteral("Fehler bei der Entfernungsberechnung zwischen dem Züchter %1 und dem "
                          "Ort %2 !!!\nKoordinaten des Züchters oder des Ortes sind falsch!\n"
                          "Prüfen Sie beide Koordinaten in Stammdaten.")
        .arg(züchter, ort);
}

// Stores the pairs in statements of many rows: one statement per pair would be most of the run.
void PaareSpeichern(Datenbankverbindung& db, const std::vector<Punkt>& züchter,
                    const std::vector<Punkt>& orte, const std::vector<qint32>& entfernungen)
{
    // A full block binds 750 values, three for each row.
    constexpr qsizetype blockgröße = 250;
    const QString einfügen = QStringLiteral(
        "INSERT INTO ZüchterEntfernungen (ZüchterID,OrtID,Entfernung) VALUES (?,?,?)");
    QVariantList werte;
    const auto schreiben = [&] {
        if (werte.isEmpty())
            return;
        QString sql = einfügen;
        const auto zeilen = werte.size() / 3;
        sql.reserve(sql.size() + zeilen * 8);
        // The base statement already holds the first row, so counting starts at 1: three rows
        // append ",(?,?,?)" twice. Each addition is 8 characters long, which is what the reserve
        // above counts on.
        for (qsizetype i = 1; i < zeilen; ++i)
            sql += QStringLiteral(",(?,?,?)");
        db.Ausführen(sql, werte);
        werte.clear();
    };
    for (size_t i = 0; i < entfernungen.size(); ++i) {
        // Recovers the pair from the position in the list: with 3 sites, index 7 is fancier 7 / 3
        // = 2 and site 7 % 3 = 1, both counted from 0. This holds only while Messen runs through
        // the sites in its inner loop.
        werte << züchter[i / orte.size()].id << orte[i % orte.size()].id << entfernungen[i];
        if (werte.size() >= 3 * blockgröße)
            schreiben();
    }
    // Writes the last, partly filled block; with nothing left over it does nothing.
    schreiben();
}

// One run over fanciers x sites; `ortID` empty measures every site. True when it ran to the
// end. The distances are computed first, with the progress and the question about a failed
// one, and written afterwards in one transaction: no transaction waits for the user.
bool Messen(Datenbankverbindung& db, std::optional<qint32> ortID)
{
    const bool alle = !ortID;
    const std::vector<Punkt> züchter = Lesen(
        db, QStringLiteral("SELECT ID, Länge, Breite, Name FROM Züchter ORDER BY ID"), {}, false);
    const std::vector<Punkt> orte =
        alle ? Lesen(db, QStringLiteral("SELECT ID, Länge, Breite, Name FROM Orte ORDER BY ID"), {},
                     true)
             : Lesen(db, QStringLiteral("SELECT ID, Länge, Breite, Name FROM Orte WHERE ID=?"),
                     {*ortID}, true);
    // The pairs before a stop are stored, the old ones deleted all the same; the site means only
    // after a run to the end.
    const auto speichern = [&](const std::vector<qint32>& entfernungen, bool ganz) {
        // Deleting, inserting and the means belong to one transaction, so a failure on the way
        // does not leave the old distances deleted without their replacements.
        Transaktion transaktion(db);
        if (alle)
            db.Ausführen(QStringLiteral("DELETE FROM ZüchterEntfernungen"));
        else
            db.Ausführen(QStringLiteral("DELETE FROM ZüchterEntfernungen WHERE OrtID=?"), {*ortID});
        PaareSpeichern(db, züchter, orte, entfernungen);
        if (ganz) {
            // The mean over all fanciers, also those whose pair was skipped with 0.
            const auto anzahl = static_cast<double>(züchter.size());
            for (const Punkt& o : orte) {
                const QVariant summe = db.Einzelwert(
                    QStringLiteral("SELECT SUM(Entfernung) FROM ZüchterEntfernungen WHERE OrtID=? "
                                   "AND Entfernung<>0"),
                    {o.id});
                // A sum of 1500000 over 3 fanciers gives 1500000 / 3 / 1000 = 500. Without any
                // distance other than 0 the sum is NULL and the mean 0.
                const qint64 mittel =
                    summe.isNull()
                        ? 0
                        : static_cast<qint64>(RundenGerade(summe.toDouble() / anzahl / 1000.0));
                db.Ausführen(QStringLiteral("UPDATE Orte SET RVEntfernung=? WHERE ID=?"),
                             {mittel, o.id});
            }
        }
        transaktion.Bestätigen();
    };
    const auto paare = static_cast<qint64>(züchter.size() * orte.size());
    if (paare == 0) {
        // Even without pairs the old rows go. Passing false skips the means, which would otherwise
        // divide by zero when there are no fanciers.
        speichern({}, false);
        MsgBox(alle ? QStringLiteral("Es wurden keine aktive Züchter oder keine Auflaßorte in "
                                     "Stammdaten gefunden !")
                    : QStringLiteral("Es wurden keine aktive Züchter in Stammdaten gefunden !"),
               vbOKOnly | vbExclamation);
        return false;
    }
    Sanduhr sanduhr;
    LaufMelden(0, QStringLiteral("Schlagvermessung wird durchgeführt..."));
    std::vector<qint32> entfernungen;
    entfernungen.reserve(static_cast<size_t>(paare));
    // Stores what has been measured so far and closes the progress display before any message
    // opens. It returns false so that a caller can pass the result straight on.
    const auto abbrechen = [&] {
        speichern(entfernungen, false);
        sanduhr.Freigeben();
        LaufMelden(100);
        return false;
    };
    // Leaves room below 100 for the saving that follows: the last pair reports 95 + 1 = 96 for all
    // sites and 98 + 1 = 99 for a single one.
    const double faktor = alle ? 95.0 : 98.0;
    int balke = 0;
    qint64 position = 0;
    for (const Punkt& z : züchter) {
        for (const Punkt& o : orte) {
            const int prozent = static_cast<int>(RundenGerade(++position * faktor / paare)) + 1;
            // With a single site only a changed percentage is reported, with all sites every pair.
            if (alle || prozent != balke) {
                LaufMelden(prozent);
                balke = prozent;
            }
            // Tested before the calculation, so Entfernung_berechnen only gets coordinates that
            // passed KoordinatenGueltig. One invalid point ends the run, for all sites as well.
            if (!o.gültig || !z.gültig) {
                // Both checks show their messages, the site's first.
                abbrechen();
                KoordinatenPruefen(o.länge, o.breite, QStringLiteral("Ort: %1\n").arg(o.name));
                KoordinatenPruefen(
                    z.länge, z.breite,
                    QStringLiteral("Züchter: %1\n").arg(ZuechterNummerText(db, z.id, true)));
                return false;
            }
            qint32 entfernung = Entfernung_berechnen(z.länge, z.breite, o.länge, o.breite);
            // A negative result stands for a failed calculation. A single site then stops at once,
            // while a run over all sites lets the user decide whether to go on.
            if (entfernung < 0) {
                if (!alle) {
                    abbrechen();
                    MsgBox(Fehlertext(z.name, o.name), vbOKOnly | vbExclamation);
                    return false;
                }
                if (MsgBox(Fehlertext(z.name, o.name) +
                               QStringLiteral("\n\nSoll die Schlagvermessung, ohne die "
                                              "fehlerhafte Einfernung zu berücksichtigen, "
                                              "weiter durchgeführt werden?"),
                           vbYesNo | vbCritical) != vbYes)
                    return abbrechen();
                // The skipped pair still takes its place in the list as 0; leaving it out would
                // shift every later distance to the wrong pair.
                entfernung = 0;
            }
            entfernungen.push_back(entfernung);
        }
    }
    speichern(entfernungen, true);
    LaufMelden(100);
    return true;
}

// Returns true only for a run that reached its end; a stop, an empty table and a caught Fehler all
// give false. Other exception types pass through to the caller.
bool Abgesichert(Datenbankverbindung& db, std::optional<qint32> ortID)
{
    try {
        return Messen(db, ortID);
    } catch (const Fehler& fehler) {
        MsgBox(QStringLiteral("Fehler %1 ist in der Prozedur 'Schlagvermessung' aufgetreten !\n%2")
                   .arg(fehler.Nummer())
                   .arg(fehler.Beschreibung()),
               vbOKOnly | vbExclamation);
        // Ends the progress display, which Messen may have left at a lower value when the
        // exception came.
        LaufMelden(100);
        return false;
    }
}

} // namespace

// The outcome is dropped here, as the user has already seen any message; SchlagvermessungOrt hands
// it to its caller.
void Schlagvermessung(Datenbankverbindung& db)
{
    Abgesichert(db, std::nullopt);
}

bool SchlagvermessungOrt(Datenbankverbindung& db, qint32 ortID)
{
    return Abgesichert(db, ortID);
}
