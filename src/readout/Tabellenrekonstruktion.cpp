/*
 * Rebuilds the pigeons' electronic rings in `Tauben` from the assignment table of a control unit.
 * A device reply and a club-striking line enter by their own functions, which turn failures away,
 * strip the framing and hand the bare table to `Rekonstruieren`. That cuts it into entries and
 * gives the complete ones to `Anwendung`, which finds or creates the pigeon and takes the ring
 * from its other holders. All entries of a table are written in one transaction. The switches
 * decide whether a table with damaged entries is refused or applied in part, and whether ring
 * information moves along.
 */
#include "Tabellenrekonstruktion.h"

#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Fehler.h"
#include "Fehlernummern.h"
#include "Geraetebefehl.h"
#include "Leseanzeige.h"
#include "MsgBox.h"
#include "Plovaantworten.h"
#include "Plovabefehle.h"
#include "Texthelfer.h"

#include <cmath>

namespace Tabellenrekonstruktion {

namespace {

// Twenty characters of content and a 21st that closes the entry.
constexpr qsizetype Eintragslänge = 21;
// Stands for "no ring"; any number of pigeons may hold it, so it is never looked up or taken from
// anyone.
const QString KeinRing = QStringLiteral("FFFFFFFFFF");
const QString Lesefehler =
    QStringLiteral("Beim Lesen der Zuordnungstabelle ist ein Fehler aufgetreten!");

// Applies single entries for one fancier; it opens no transaction itself, so the caller must hold
// one around all the calls.
class Anwendung
{
public:
    Anwendung(Datenbankverbindung& db, qint32 züchterID, const Schalter& schalter)
        : m_db(db), m_züchterID(züchterID), m_schalter(schalter)
    {
    }

    void Eintrag(const Plovaantworten::Zuordnungseintrag& e)
    {
        // Country, year, association and number identify the pigeon; the fancier is left out, so a
        // pigeon listed under another one is moved to this one.
        Datensatzgruppe taube = m_db.Abfrage(
            QStringLiteral("SELECT ID,ERing,RingInfo FROM Tauben WHERE Land=? AND Jahrgang=? "
                           "AND Verband=? AND LfdNr=?"),
            {e.land, e.jahrgang, e.verband, e.lfdNr});
        if (taube.Ende()) {
            taube.Schließen();
            // The ring is freed before the INSERT, so that it is not held twice; a new pigeon has
            // no ID to exclude.
            const QString info = RingÜbernehmen(e.eRing, std::nullopt).value_or(QString());
            m_db.Ausführen(QStringLiteral("INSERT INTO Tauben (ZüchterID,Land,Jahrgang,Verband,"
                                          "LfdNr,Geschlecht,ERing,RingInfo) "
                                          "VALUES (?,?,?,?,?,?,?,?)"),
                           {m_züchterID, e.land, e.jahrgang, e.verband, e.lfdNr, e.geschlecht,
                            e.eRing, Eingabetext(info)});
            return;
        }
        const qint64 id = taube.Zahl("ID");
        // Its own ring kept, a pigeon keeps its ring information.
        const bool behält = e.eRing != KeinRing && taube.Wert("ERing").toString() == e.eRing;
        const QString eigene = behält ? taube.Wert("RingInfo").toString() : QString();
        taube.Schließen();
        // Information coming from another holder wins over the pigeon's own; without either, the
        // field is emptied.
        const QString info = RingÜbernehmen(e.eRing, id).value_or(eigene);
        m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ZüchterID=?,Geschlecht=?,ERing=?,"
                                      "RingInfo=? WHERE ID=?"),
                       {m_züchterID, e.geschlecht, e.eRing, Eingabetext(info), id});
    }

private:
    // Takes the electronic ring from every other pigeon that holds it; the first holder's ring
    // information when it has one and it moves with the ring, else nothing.
    std::optional<QString> RingÜbernehmen(const QString& ering, std::optional<qint64> ohne)
    {
        if (ering == KeinRing)
            return std::nullopt;
        const QString andere = ohne ? QStringLiteral(" AND ID<>?") : QString();
        // Both statements share these values: for ring R and `ohne` 7 the SELECT binds R, 7 and
        // the UPDATE "FFFFFFFFFF", R, 7. The order must match the placeholders.
        QVariantList werte{ering};
        if (ohne)
            werte << *ohne;
        Datensatzgruppe halter =
            m_db.Abfrage(QStringLiteral("SELECT RingInfo FROM Tauben WHERE ERing=?") + andere +
                             QStringLiteral(" ORDER BY ID LIMIT 1"),
                         werte);
        if (halter.Ende())
            return std::nullopt;
        // Must be read before the UPDATE, which clears the information of all the other holders,
        // even where it is not taken along.
        const QString info = halter.Wert("RingInfo").toString();
        halter.Schließen();
        m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing=?,RingInfo='' WHERE ERing=?") +
                           andere,
                       QVariantList{KeinRing} + werte);
        if (m_schalter.ringInfoMitnehmen && !info.isEmpty())
            return info;
        return std::nullopt;
    }

    Datenbankverbindung& m_db;
    const qint32 m_züchterID;
    const Schalter m_schalter;
};

} // namespace

namespace {

// True when every 21-character piece of the working text is a complete entry.
bool AlleVollständig(const QByteArray& arbeit)
{
    for (qsizetype anfang = 0; anfang < arbeit.size(); anfang += Eintragslänge) {
        // The 21st character is left out of the check; a shorter last piece is passed on as it is.
        if (!Plovaantworten::ZuordnungseintragVollständig(arbeit.mid(anfang, Eintragslänge - 1)))
            return false;
    }
    return true;
}

// The failure of a reply, or a dump's line, that holds no table: "Fehler", "TimeOut", empty.
std::optional<Ergebnis> KeineTabelle(const QByteArray& antwort, Leseanzeige& anzeige)
{
    {
        const Sanduhr sanduhr;
        anzeige.AnzeigeSetzen({});
    }
    switch (AntwortEinordnen(antwort)) {
    case Antwortart::Fehler:
        return Ergebnis{Ausgang::Fehler, Lesefehler};
    case Antwortart::Zeitüberschreitung:
        return Ergebnis{Ausgang::Fehler,
                        QStringLiteral("Zeitüberschreitung beim Lesen der Zuordnungstabelle!\n"
                                       "Prüfen Sie die Kommunikation zum Bediengerät.")};
    case Antwortart::Leer:
        return Ergebnis{Ausgang::Fehler,
                        QStringLiteral("Kommunikationsfehler beim Rekonstruieren!")};
    case Antwortart::Erfolg:
        break;
    }
    return std::nullopt;
}

} // namespace

Ergebnis AusAntwort(Datenbankverbindung& db, qint32 züchterID, const QByteArray& antwort,
                    Leseanzeige& anzeige, const Schalter& schalter)
{
    if (auto fehler = KeineTabelle(antwort, anzeige))
        return *fehler;
    // Drops the first and last character of the reply: 43 characters leave 41, which the TAB added
    // in `Rekonstruieren` brings to 42, two entries.
    return Rekonstruieren(db, züchterID, antwort.mid(1, antwort.size() - 2), anzeige, schalter);
}

Ergebnis ClubZuordnungstabelle_rekonstruieren(Datenbankverbindung& db, qint32 züchterID,
                                              const QByteArray& zeile, Leseanzeige& anzeige)
{
    if (auto fehler = KeineTabelle(zeile, anzeige))
        return *fehler;
    // The line's entries carry their 21st character, the last one too: without the last, it
    // is the table as text.
    return Rekonstruieren(db, züchterID, zeile.chopped(1), anzeige, Klubabschlag);
}

Ergebnis Rekonstruieren(Datenbankverbindung& db, qint32 züchterID, const QByteArray& tabelle,
                        Leseanzeige& anzeige, const Schalter& schalter)
{
    // The table's last entry comes without its closing character; the TAB supplies it, so an empty
    // table is exactly one character long.
    QByteArray arbeit = tabelle + Plova::TAB;
    if (arbeit.size() == 1) {
        anzeige.Meldung(schalter.vorsatz +
                            QStringLiteral("Zuordnungstabelle im Bediengerät ist leer!\n"
                                           "Flugdaten werden nicht übernommen!"),
                        vbCritical);
        // Only this fancier's staged rows go, and at once, outside the transaction used further
        // down.
        db.Ausführen(QStringLiteral("DELETE FROM PlovaDaten WHERE ZüchterID=?"), {züchterID});
        return {Ausgang::Leer, {}};
    }
    const bool vollständig = arbeit.size() % Eintragslänge == 0;
    // Without `vollständigeAnwenden` the whole table is checked before anything is written, so one
    // damaged entry refuses it all.
    if (!schalter.vollständigeAnwenden && !(vollständig && AlleVollständig(arbeit)))
        return {Ausgang::Fehler, Lesefehler};
    // Rounded: a last entry cut short by more than half its length is counted, and fails.
    const qsizetype anzahl =
        std::lround(static_cast<double>(arbeit.size()) / static_cast<double>(Eintragslänge));
    bool ausgelassen = false;
    anzeige.BalkenZeigen(true);
    anzeige.BalkenSetzen(0);
    try {
        // Lives inside the try block: an error leaves it unconfirmed, and the entries applied
        // before are undone too.
        Transaktion transaktion(db);
        Anwendung anwendung(db, züchterID, schalter);
        for (qsizetype i = 1; i <= anzahl; ++i) {
            // Stops at 99: three entries show 33, 66 and 99.
            anzeige.BalkenSetzen(static_cast<int>(i * 99 / anzahl));
            if (arbeit.size() < Eintragslänge)
                throw Fehler(Fehlernummer::UngültigerAufruf);
            const QByteArray stück = arbeit.left(Eintragslänge);
            arbeit.remove(0, Eintragslänge);
            // A damaged entry would give a pigeon a wrong ring or make one that does not exist.
            if (!Plovaantworten::ZuordnungseintragVollständig(stück.left(Eintragslänge - 1))) {
                ausgelassen = true;
                continue;
            }
            anwendung.Eintrag(Plovaantworten::ZuordnungseintragLesen(stück));
        }
        transaktion.Bestätigen();
    } catch (const Fehler& fehler) {
        anzeige.BalkenZeigen(false);
        return {Ausgang::Fehler, QStringLiteral("Laufzeitfehler %1: %2")
                                     .arg(fehler.Nummer())
                                     .arg(fehler.Beschreibung())};
    }
    anzeige.BalkenZeigen(false);
    // Reached after the commit: the complete entries stay applied although the result reports the
    // reading error.
    if (!vollständig || ausgelassen)
        return {Ausgang::Fehler, Lesefehler};
    return {Ausgang::Rekonstruiert, {}};
}

} // namespace Tabellenrekonstruktion
