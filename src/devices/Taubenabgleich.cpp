/*
 * Merges pigeons read from a device into the `Tauben` table by running the same steps twice.
 * Vormerken runs them with `m_planen` set: lookups see the database overlaid with the rows in
 * `m_vorgemerkt`, changes go into that overlay, and the user's answers are stored under the
 * pigeon's position in `m_tauben`. Schreiben empties the overlay and replays the list in the same
 * order, now changing the database and fetching the stored answers instead of asking. A step that
 * behaves differently in the two passes would therefore look for answers that were never given.
 */
#include "Taubenabgleich.h"

#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "MsgBox.h"
#include "Plovaantworten.h"
#include "Ringnummern.h"
#include "Texthelfer.h"
#include "ZuechterNummerText.h"

#include <algorithm>

namespace {

// The ring key as the database compares it (`Land` without regard to case).
QString Schlüsseltext(const Ringschlüssel& s)
{
    // Country "d", year 23, federation 12 and number 345 give "D|23|12|345"; the bars keep
    // neighbouring numbers from running together into the same key.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(s.land.toUpper())
        .arg(s.jahrgang)
        .arg(s.verband)
        .arg(s.lfdNr);
}

bool GleicherRing(const QVariant& wert, const QString& eRing)
{
    // A null ring matches nothing, not even an empty text.
    return !wert.isNull() && wert.toString().compare(eRing, Qt::CaseInsensitive) == 0;
}

// A pigeon's ring number as RingnummerText reads it.
class Ringfelder : public Feldzugriff
{
public:
    Ringfelder(const Ringschlüssel& schlüssel, QVariant geschlecht)
        : m_schlüssel(schlüssel), m_geschlecht(std::move(geschlecht))
    {
    }

    QVariant Wert(const QString& feld) const override
    {
        if (feld == QLatin1String("Land"))
            return m_schlüssel.land;
        if (feld == QLatin1String("Jahrgang"))
            return m_schlüssel.jahrgang;
        if (feld == QLatin1String("Verband"))
            return m_schlüssel.verband;
        if (feld == QLatin1String("LfdNr"))
            return m_schlüssel.lfdNr;
        return feld == QLatin1String("Geschlecht") ? m_geschlecht : QVariant();
    }

private:
    // Held by reference, so the key must outlive this object; the callers build it from a row that
    // lives through the whole expression.
    const Ringschlüssel& m_schlüssel;
    QVariant m_geschlecht;
};

} // namespace

void NichtMehrAktuell(const QString& was)
{
    throw Rekonstruktionsstopp{was +
                               QStringLiteral(" nicht mehr aktuell!\nVorgang wird abgebrochen.")};
}

Gerätetaube Tabelleneintrag(const QByteArray& eintrag)
{
    const Plovaantworten::Zuordnungseintrag e = Plovaantworten::ZuordnungseintragLesen(eintrag);
    // The braces fill Gerätetaube by position, so this order has to follow the declaration of its
    // fields.
    return {{e.land, e.jahrgang, e.verband, e.lfdNr}, e.geschlecht, e.eRing, e.ringtext};
}

// The highest stored ID is read once, here; the first pass counts its provisional IDs up from it.
Taubenabgleich::Taubenabgleich(Datenbankverbindung& db, qint32 züchterID, QString züchtertext,
                               bool leereRinginfo)
    : m_db(db), m_züchter(züchterID), m_züchtertext(std::move(züchtertext)),
      m_leereRinginfo(leereRinginfo),
      m_letzteID(db.Einzelwert(QStringLiteral("SELECT MAX(ID) FROM Tauben")).toLongLong())
{
}

void Taubenabgleich::Vormerken(const Gerätetaube& taube)
{
    // The size before the append is the index this pigeon is about to get, which is the number
    // Schreiben gives it again when it looks up the answers.
    m_nummer = m_tauben.size();
    m_tauben.append(taube);
    Übernehmen(taube);
}

void Taubenabgleich::Schreiben(qint32 züchterID)
{
    m_planen = false;
    m_züchter = züchterID;
    // The switches start off again because the replayed Cancel sets them at the same pigeon as in
    // the first pass; left on, they would also skip the answers given before that Cancel,
    // including a No.
    m_besitzfrageAus = false;
    m_ringfrageAus = false;
    // With both maps empty, Suchen, Halter and Lesen see nothing but the database.
    m_vorgemerkt.clear();
    m_neu.clear();
    for (m_nummer = 0; m_nummer < m_tauben.size(); ++m_nummer)
        Übernehmen(m_tauben[m_nummer]);
}

// Finds or adds the row, then sets owner and sex, then settles the ring. Declining the change of
// owner leaves the pigeon entirely untouched, whereas declining the ring still takes the pigeon
// over, only without a ring.
void Taubenabgleich::Übernehmen(const Gerätetaube& taube)
{
    qint64 id = 0;
    if (const auto gefunden = Suchen(taube.schlüssel)) {
        id = gefunden->first;
        if (gefunden->second != m_züchter && !Umhängen(gefunden->second, taube.ringtext))
            return;
    } else {
        id = Anlegen(taube.schlüssel);
    }
    // Comes before the ring step, so that the ring question, which reads this row through Lesen,
    // names the pigeon with its new sex.
    Setzen(id, taube.geschlecht);
    QString eRing = taube.eRing;
    QVariant ringinfo;
    // The value for "no ring" may stand in many rows at once, so it is neither looked up nor taken
    // away from others.
    if (eRing != KeinERing && !RingÜbernehmen(eRing, id, ringinfo))
        eRing = KeinERing;
    RingSetzen(id, eRing, ringinfo);
}

bool Taubenabgleich::Umhängen(qint64 besitzer, const QString& ringtext)
{
    if (m_besitzfrageAus)
        return true;
    const int antwort = Antwort(m_besitzantworten, [&] {
        return QStringLiteral("Taube %1 gehört bereits dem Züchter %2\nSoll diese Taube jetzt dem "
                              "Züchter %3 gehören?\n\nDrücken Sie auf <Abbrechen> um diese "
                              "Kontrolle auszuschalten,\nund somit alle Tauben aus dem Gerät zu "
                              "übernehmen.")
            .arg(ringtext, Züchtertext(besitzer), Züchtertext(m_züchter));
    });
    if (antwort == vbCancel)
        m_besitzfrageAus = true;
    // Yes and Cancel both take the pigeon over; Cancel also silences the question for the pigeons
    // after it.
    return antwort != vbNo;
}

// Returns whether the pigeon may have the ring. `ringinfo` stays null unless there is information
// to carry over, and RingSetzen then leaves the stored `RingInfo` alone.
bool Taubenabgleich::RingÜbernehmen(const QString& eRing, qint64 id, QVariant& ringinfo)
{
    const QList<qint64> halter = Halter(eRing, id);
    if (halter.isEmpty())
        return true;
    // The holder with the lowest ID is named in the question and supplies the ring information. It
    // is read before Freigeben, which blanks that information.
    const Zeile erster = Lesen(halter.first());
    if (!m_ringfrageAus) {
        const int antwort = Antwort(m_ringantworten, [&] {
            const Zeile diese = Lesen(id);
            return QStringLiteral(
                       "Ring %1 ist bereits der Taube %2\nvom Züchter %3 zugeordnet!\nSoll dieser "
                       "Ring jetzt der Taube %4\nvom Zücher %5 zugeordnet werden?\n\nDrücken Sie "
                       "auf <Nein> , um die Taube mit Ring FFFFFFFFFF zu übernehmen.\nDrücken Sie "
                       "auf <Abbrechen> um diese Kontrolle auszuschalten,\nund somit alle "
                       "Ringzuordnungen aus dem Gerät zu übernehmen.")
                .arg(eRing, RingnummerText(Ringfelder(erster.schlüssel, erster.geschlecht)),
                     Züchtertext(erster.züchter),
                     RingnummerText(Ringfelder(diese.schlüssel, diese.geschlecht)),
                     Züchtertext(m_züchter));
        });
        if (antwort == vbNo)
            return false;
        if (antwort == vbCancel)
            m_ringfrageAus = true;
    }
    if (!erster.ringInfo.isNull() && (m_leereRinginfo || !erster.ringInfo.toString().isEmpty()))
        ringinfo = erster.ringInfo;
    Freigeben(eRing, id);
    return true;
}

// `frage` is called in the first pass only, so the second builds no text and does no reads for it.
int Taubenabgleich::Antwort(QHash<qsizetype, int>& antworten, const std::function<QString()>& frage)
{
    if (m_planen) {
        const int antwort = MsgBox(frage(), vbYesNoCancel | vbExclamation);
        antworten.insert(m_nummer, antwort);
        return antwort;
    }
    const auto gegeben = antworten.constFind(m_nummer);
    if (gegeben == antworten.cend())
        NichtMehrAktuell(QStringLiteral("Daten sind"));
    return *gegeben;
}

QString Taubenabgleich::Züchtertext(qint64 id)
{
    return id == m_züchter ? m_züchtertext : ZuechterNummerText(m_db, id, true);
}

std::optional<std::pair<qint64, qint64>> Taubenabgleich::Suchen(const Ringschlüssel& schlüssel)
{
    // Pigeons added in the first pass are not in the database yet; without this lookup, a ring key
    // listed twice would be added twice.
    const auto neu = m_neu.constFind(Schlüsseltext(schlüssel));
    if (neu != m_neu.cend())
        return std::pair(*neu, m_vorgemerkt.at(*neu).züchter);
    const Datensatzgruppe gefunden = m_db.Abfrage(
        QStringLiteral("SELECT ID, ZüchterID FROM Tauben WHERE Land=? AND Jahrgang=? AND "
                       "Verband=? AND LfdNr=?"),
        {schlüssel.land, schlüssel.jahrgang, schlüssel.verband, schlüssel.lfdNr});
    if (gefunden.Ende())
        return std::nullopt;
    const qint64 id = gefunden.Zahl("ID");
    // A row already moved in this pass reports its new owner, so a repeated pigeon does not raise
    // the owner question again.
    const auto vorgemerkt = m_vorgemerkt.find(id);
    return std::pair(id, vorgemerkt != m_vorgemerkt.end() ? vorgemerkt->second.züchter
                                                          : gefunden.Zahl("ZüchterID"));
}

// The ID is provisional in the first pass: with 40 as the highest stored ID, the first new pigeon
// gets 41. The second pass uses the ID the database assigns, which may differ, so nothing keyed by
// ID is carried between the passes.
qint64 Taubenabgleich::Anlegen(const Ringschlüssel& schlüssel)
{
    if (m_planen) {
        const qint64 id = ++m_letzteID;
        m_vorgemerkt[id] = {id, m_züchter, schlüssel, {}, {}, {}};
        m_neu.insert(Schlüsseltext(schlüssel), id);
        return id;
    }
    m_db.Ausführen(
        QStringLiteral("INSERT INTO Tauben (ZüchterID,Land,Jahrgang,Verband,LfdNr) "
                       "VALUES (?,?,?,?,?)"),
        {m_züchter, schlüssel.land, schlüssel.jahrgang, schlüssel.verband, schlüssel.lfdNr});
    return m_db.LetzteEingefügteID();
}

void Taubenabgleich::Setzen(qint64 id, const QString& geschlecht)
{
    if (m_planen) {
        Zeile& zeile = Vorgemerkt(id);
        zeile.züchter = m_züchter;
        zeile.geschlecht = Eingabetext(geschlecht);
        return;
    }
    m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ZüchterID=?, Geschlecht=? WHERE ID=?"),
                   {m_züchter, Eingabetext(geschlecht), id});
}

QList<qint64> Taubenabgleich::Halter(const QString& eRing, qint64 id)
{
    QList<qint64> halter;
    Datensatzgruppe gefunden = m_db.Abfrage(
        QStringLiteral("SELECT ID FROM Tauben WHERE ERing=? AND ID<>? ORDER BY ID"), {eRing, id});
    for (; !gefunden.Ende(); gefunden.ZumNächsten()) {
        // A stored holder counts only if the first pass has not changed its row or has left it
        // this same ring.
        const auto vorgemerkt = m_vorgemerkt.find(gefunden.Zahl("ID"));
        if (vorgemerkt == m_vorgemerkt.end() || GleicherRing(vorgemerkt->second.eRing, eRing))
            halter.append(gefunden.Zahl("ID"));
    }
    // Rows the first pass gave the ring.
    for (const auto& [vorgemerkteID, zeile] : m_vorgemerkt)
        if (vorgemerkteID != id && GleicherRing(zeile.eRing, eRing) &&
            !halter.contains(vorgemerkteID))
            halter.append(vorgemerkteID);
    // The two sources are appended one after the other; sorting restores ID order, on which the
    // choice of the first holder rests.
    std::sort(halter.begin(), halter.end());
    return halter;
}

void Taubenabgleich::Freigeben(const QString& eRing, qint64 id)
{
    if (m_planen) {
        // Halter returns a finished list, so Vorgemerkt may insert rows into the map while this
        // loop runs.
        for (const qint64 h : Halter(eRing, id)) {
            Zeile& zeile = Vorgemerkt(h);
            zeile.eRing = KeinERing;
            zeile.ringInfo = QString();
        }
        return;
    }
    m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF',RingInfo='' "
                                  "WHERE ERing=? AND ID<>?"),
                   {eRing, id});
}

void Taubenabgleich::RingSetzen(qint64 id, const QString& eRing, const QVariant& ringinfo)
{
    if (m_planen) {
        Zeile& zeile = Vorgemerkt(id);
        zeile.eRing = eRing;
        // A null here means "keep what the row has", matching the UPDATE below that leaves out
        // `RingInfo`.
        if (!ringinfo.isNull())
            zeile.ringInfo = ringinfo;
        return;
    }
    if (ringinfo.isNull())
        m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing=? WHERE ID=?"), {eRing, id});
    else
        m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing=?, RingInfo=? WHERE ID=?"),
                       {eRing, ringinfo, id});
}

Taubenabgleich::Zeile Taubenabgleich::Lesen(qint64 id)
{
    const auto vorgemerkt = m_vorgemerkt.find(id);
    if (vorgemerkt != m_vorgemerkt.end())
        return vorgemerkt->second;
    const Datensatzgruppe taube = m_db.Abfrage(
        QStringLiteral("SELECT ZüchterID, Land, Jahrgang, Verband, LfdNr, Geschlecht, ERing, "
                       "RingInfo FROM Tauben WHERE ID=?"),
        {id});
    // A row that is gone yields its ID with owner 0 and empty fields instead of an error.
    if (taube.Ende())
        return {id, 0, {}, {}, {}, {}};
    return {id,
            taube.Zahl("ZüchterID"),
            {taube.Wert("Land").toString(), int(taube.Zahl("Jahrgang")), int(taube.Zahl("Verband")),
             qint32(taube.Zahl("LfdNr"))},
            taube.Wert("Geschlecht"),
            taube.Wert("ERing"),
            taube.Wert("RingInfo")};
}

Taubenabgleich::Zeile& Taubenabgleich::Vorgemerkt(qint64 id)
{
    const auto vorgemerkt = m_vorgemerkt.find(id);
    if (vorgemerkt != m_vorgemerkt.end())
        return vorgemerkt->second;
    // The right side is evaluated first (C++17), so Lesen still finds no entry and goes to the
    // database. Were the entry created beforehand, Lesen would return that blank row. The returned
    // reference survives later inserts because std::map does not move its elements.
    return m_vorgemerkt[id] = Lesen(id);
}
