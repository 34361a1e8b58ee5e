#include "Taubendatei.h"

#include "Austauschlauf.h"
#include "Bedienzeichen.h"
#include "Codepage.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlerfalle.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "Ringnummern.h"
#include "Satzbeschreibung.h"
#include "Testeingriffe.h"
#include "Texthelfer.h"
#include "Vorpruefung.h"
#include "ZuechterNummerText.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace {

// The pigeon record "0", columns of the line trimmed of blanks at both ends. Its last fields are
// texts: a line without electronic ring, or without sex and ring, ends earlier once its blanks
// are trimmed; another program writes its rings shorter.
namespace Taubenstammsatz {
constexpr Feld Schlüssel{2, 6}; // the fancier's club and number
constexpr Feld VNr{2, 3};
constexpr Feld ZNr{4, 6};
constexpr Feld Ring{7, 19}; // as written, with the sex
constexpr Feld Kennung{7, 8};
constexpr Feld Jahrgang{9, 10};
constexpr Feld Verband{11, 14};
constexpr Feld LfdNr{15, 18};
constexpr Feld LfdNrOhneVerband{11, 18};
constexpr Feld Geschlecht{19, 19};
constexpr Feld ERing{20, 29}; // right-aligned
} // namespace Taubenstammsatz
using namespace Taubenstammsatz;

QString Text(QByteArrayView zeile, const Feld& feld);

// The kind of file is told by lines of about a pigeon's length.
constexpr int LängsteZeile = ERing.bis + 3;

// The pigeon record in the shape of its ring, with a federation number (the marker
// right-aligned, blanks for a German ring) or without (the country left-aligned): a line
// without electronic ring, or without sex and ring, ends after the sex or the running number;
// the writer right-aligns the electronic ring, another may leave blanks after it, which the
// trimming takes.
const Satzbeschreibung& Taubenbeschreibung(bool mitVerband)
{
    const auto beschreibung = [](QList<Feld> nummer, Schreibweise kennung) {
        QList<Satzfeld> felder{Satzart("0"), Zahlfeld(VNr, Feldinhalt::Zahl),
                               Zahlfeld(ZNr, Feldinhalt::Zahl),
                               Inhaltsfeld(Kennung, Feldinhalt::Kennung, kennung),
                               Zahlfeld(Jahrgang, Feldinhalt::Zahl)};
        for (const Feld& feld : nummer)
            felder << Zahlfeld(feld, Feldinhalt::Zahl);
        felder.back().ende = true;
        Satzfeld ring = Inhaltsfeld(ERing, Feldinhalt::Ring, Schreibweise::Rechts);
        ring.offen = true;
        felder << Inhaltsfeld(Geschlecht, Feldinhalt::Geschlecht, Schreibweise::Rechts, true)
               << ring;
        return Satzbeschreibung(felder);
    };
    static const Satzbeschreibung mit = beschreibung({Verband, LfdNr}, Schreibweise::Rechts);
    static const Satzbeschreibung ohne =
        beschreibung({LfdNrOhneVerband}, Schreibweise::Ausgerichtet);
    return mitVerband ? mit : ohne;
}

// The record of a trimmed line by the shape of its ring; a line of another type is one the
// reader reports as unknown.
const Satzbeschreibung* Beschreibung(QByteArrayView zeile)
{
    if (!zeile.startsWith('0'))
        return &Freizeile();
    return &Taubenbeschreibung(RingMitVerband(Text(zeile, Kennung).toUpper()));
}

void Status(const QString& text)
{
    if (Hauptfenster* fenster = HauptfensterHolen())
        fenster->StatusTextSetzen(text);
}

// A pigeon's line: shape 1 with a federation number, shape 2 without. The numbers of the ring
// and the owner are expected to be filled; Null writes zeros.
Satz Taubensatz(const Datensatzgruppe& taube)
{
    const QVariant land = taube.Wert("Land");
    const qint64 verband = taube.Zahl("Verband");
    const bool deutsch = verband != 0 && NullZuLeer(land).trimmed() == QLatin1String("D");
    return Taubenbeschreibung(verband != 0)
        .Schreiben({{VNr, taube.Zahl("VNr")},
                    {ZNr, taube.Zahl("ZNr")},
                    {Kennung, deutsch ? QVariant(QString(Kennung.Stellen(), u' ')) : land},
                    {Jahrgang, taube.Zahl("Jahrgang")},
                    {Verband, verband},
                    {verband != 0 ? LfdNr : LfdNrOhneVerband, taube.Zahl("LfdNr")},
                    {Geschlecht, taube.Wert("Geschlecht")},
                    {ERing, taube.Wert("ERing")}});
}

// Runs the step; a failure asks with Abort, Retry and Ignore. False for Abort.
bool Wiederholbar(const std::function<void()>& schritt)
{
    for (;;) {
        try {
            schritt();
            return true;
        } catch (const Fehler& fehler) {
            const int antwort =
                MsgBox(QStringLiteral("Fehler %1 ist in der Prozedur 'ExportT' aufgetreten!\n%2")
                           .arg(fehler.Nummer())
                           .arg(fehler.Beschreibung()),
                       vbAbortRetryIgnore | vbExclamation);
            if (antwort == vbIgnore)
                return true;
            if (antwort != vbRetry)
                return false;
        }
    }
}

void Schreiben(Datenbankverbindung& db, bool nurJungtauben, const QString& pfad)
{
    Exportdatei datei(QStringLiteral("Tauben werden geschrieben..."));
    const QString auswahl =
        QStringLiteral("FROM Tauben INNER JOIN Züchter ON (Tauben.ZüchterID=Züchter.ID AND "
                       "Züchter.VNr<>100) %1")
            .arg(nurJungtauben ? QStringLiteral("WHERE Jahrgang=AktuellerJahrgang() ") : QString());
    // Counted apart: the count of the recordset would read every row into memory first.
    const int anzahl = db.Einzelwert(QStringLiteral("SELECT Count(*) ") + auswahl).toInt();
    Datensatzgruppe tauben =
        db.Abfrage(QStringLiteral("SELECT Land,Jahrgang,Verband,LfdNr,Geschlecht,ERing,VNr,ZNr ") +
                   auswahl + QStringLiteral("ORDER BY VNr,ZNr,Land,LfdNr"));
    if (anzahl == 0) {
        MsgBox(QStringLiteral("Taubenstamm ist leer!"), vbExclamation);
        return;
    }
    if (!Wiederholbar([&] { datei.Öffnen(pfad); }))
        return;
    for (int k = 1; !tauben.Ende(); tauben.ZumNächsten(), ++k) {
        datei.Schritt(k, anzahl);
        const bool weiter = Wiederholbar([&] {
            Eingriff(QStringLiteral("Taube schreiben"), QString::number(k));
            datei.Schreiben(Taubensatz(tauben));
        });
        if (!weiter)
            return;
        Status(QStringLiteral("Tauben geschrieben: %1").arg(k));
    }
    Wiederholbar([&] { datei.Schließen(); });
}

// The parts of a pigeon line's ring and the values the file gives it.
struct Taubenzeile
{
    QByteArrayView zeile; // for the ring as written, which only a question shows
    QString land;
    qint64 jahrgang = 0;
    qint64 verband = 0;
    qint64 lfdNr = 0;
    QString geschlecht;
    QString eRing;
};

QString Text(QByteArrayView zeile, const Feld& feld)
{
    return Spaltentext(zeile, feld.von, feld.bis);
}

Taubenzeile Lesen(QByteArrayView zeile)
{
    Taubenzeile t;
    t.zeile = zeile;
    t.jahrgang = Ganzzahl(zeile, Jahrgang);
    t.land = Text(zeile, Kennung).toUpper();
    if (RingMitVerband(t.land)) {
        if (t.land != QLatin1String("A"))
            t.land = QStringLiteral("D");
        t.verband = Ganzzahl(zeile, Verband);
        t.lfdNr = Ganzzahl(zeile, LfdNr);
    } else {
        t.lfdNr = Ganzzahl(zeile, LfdNrOhneVerband);
    }
    t.geschlecht = Eingabetext(Text(zeile, Geschlecht).toLower());
    t.eRing = Text(zeile, ERing).toUpper();
    if (t.eRing.isEmpty() || t.eRing == QLatin1String("00000000") || t.eRing == NullERing ||
        t.eRing.startsWith(QLatin1String("40")))
        t.eRing = KeinERing;
    return t;
}

// The unique ring number of a pigeon as one key, its country without regard to case as the
// old engine sought it.
struct Ringnummer
{
    QString land; // upper case
    qint64 jahrgang = 0;
    qint64 verband = 0;
    qint64 lfdNr = 0;

    Ringnummer(const QString& land, qint64 jahrgang, qint64 verband, qint64 lfdNr)
        : land(land.toUpper()), jahrgang(jahrgang), verband(verband), lfdNr(lfdNr)
    {
    }
    bool operator==(const Ringnummer&) const = default;
};

size_t qHash(const Ringnummer& r, size_t seed = 0)
{
    return qHashMulti(seed, r.lfdNr, r.verband, r.jahrgang, r.land);
}

// A pigeon as the first reading knows it, by its ring number: its ID (for one that the file
// creates, the number the first reading gives it, above every ID of the database), its owner,
// and the electronic ring (upper case) it was given last, "" for none. A pigeon whose ring was
// taken from it keeps it here but is no longer listed among the ring's holders.
struct Bestand
{
    qint64 id;
    qint64 züchter;
    QString ring;
};

// A write that the first reading planned for a line, made in the transaction.
struct Schritt
{
    enum class Art : quint8 {
        Bewegen, // the pigeon to the fancier
        Anlegen, // a new pigeon with its ring parts, sex and electronic ring
        Setzen,  // sex and electronic ring, the ring taken from its holders first (`nehmen`)
    };
    Art art = Art::Setzen;
    qsizetype zeile = 0;
    qint64 taube = 0;
    qint64 züchter = 0;
    // The ring parts of a new pigeon, the sex, and the electronic ring it gets.
    Taubenzeile werte;
    bool nehmen = false;
};

// A pigeon's ring number as RingnummerText reads it.
struct Taubenfelder : Feldzugriff
{
    Taubenfelder(QVariant land, QVariant jahrgang, QVariant verband, QVariant lfdNr,
                 QVariant geschlecht)
        : land(std::move(land)), jahrgang(std::move(jahrgang)), verband(std::move(verband)),
          lfdNr(std::move(lfdNr)), geschlecht(std::move(geschlecht))
    {
    }

    QVariant land, jahrgang, verband, lfdNr, geschlecht;

    QVariant Wert(const QString& feld) const override
    {
        if (feld == QLatin1String("Land"))
            return land;
        if (feld == QLatin1String("Jahrgang"))
            return jahrgang;
        if (feld == QLatin1String("Verband"))
            return verband;
        if (feld == QLatin1String("LfdNr"))
            return lfdNr;
        return feld == QLatin1String("Geschlecht") ? geschlecht : QVariant();
    }
};

// One run of the import in two passes. The first reading, before the transaction, finds each
// line's fancier and pigeon, tells the line's messages, asks the owner and ring questions, and
// plans the writes. The second pass makes the writes in the transaction. The first
// reading keeps the run's mode, the two checks the user may switch off, the fancier of the last
// line's key, and the fanciers, the pigeons by ring number and by electronic ring, read once: a
// lookup per line would cost more than the line's own writes.
class Taubenimport
{
public:
    Taubenimport(Datenbankverbindung& db, std::optional<Namensnummern> fremd, qsizetype zeilen)
        : m_db(db)
    {
        ZüchterLesen(fremd);
        // Room for every line's pigeon: growing rehashes every key.
        const qsizetype platz =
            db.Einzelwert(QStringLiteral("SELECT Count(*) FROM Tauben")).toLongLong() + zeilen;
        Datensatzgruppe tauben = db.Abfrage(QStringLiteral(
            "SELECT ID, ZüchterID, Land, Jahrgang, Verband, LfdNr, ERing FROM Tauben"));
        m_tauben.reserve(platz);
        m_ringe.reserve(platz);
        for (; !tauben.Ende(); tauben.ZumNächsten()) {
            const qint64 id = tauben.Zahl("ID");
            const auto taube =
                m_tauben.insert({tauben.Wert("Land").toString(), tauben.Zahl("Jahrgang"),
                                 tauben.Zahl("Verband"), tauben.Zahl("LfdNr")},
                                {id, tauben.Zahl("ZüchterID"), {}});
            RingSetzen(*taube, tauben.Wert("ERing").toString());
            m_größteID = std::max(m_größteID, id);
        }
        m_letzteID = m_größteID;
        m_schritte.reserve(static_cast<size_t>(zeilen));
    }

    // The first reading of the trimmed line `nummer`.
    void Vorlesen(QByteArrayView zeile, qsizetype nummer);
    // The writes planned for the line `nummer`.
    void Schreiben(qsizetype nummer);

private:
    using Halter = QVarLengthArray<qint64, 1>; // mostly one: no allocation of its own

    // True when a pigeon other than `id` holds the ring.
    bool Vergeben(const QString& ring, qint64 id) const
    {
        const auto halter = m_ringe.constFind(ring.toUpper());
        return halter != m_ringe.cend() &&
               std::any_of(halter->begin(), halter->end(), [&](qint64 h) { return h != id; });
    }
    // The pigeon's ring as stored now; pigeons without one are not kept by ring.
    void RingSetzen(Bestand& taube, const QString& ring)
    {
        if (!taube.ring.isEmpty()) {
            const auto halter = m_ringe.find(taube.ring);
            if (halter != m_ringe.end() && halter->removeOne(taube.id) && halter->isEmpty())
                m_ringe.erase(halter);
        }
        taube.ring = ring.toUpper();
        if (taube.ring == KeinERing)
            taube.ring.clear();
        if (!taube.ring.isEmpty())
            m_ringe[taube.ring].append(taube.id);
    }

    // The fanciers the lines may name, by club (in foreign mode the foreign club) and number,
    // the first by ID where several share them; in foreign mode only those of the file name's
    // regional and association numbers.
    void ZüchterLesen(const std::optional<Namensnummern>& fremd)
    {
        Datensatzgruppe züchter =
            fremd ? m_db.Abfrage(QStringLiteral("SELECT ID, FremdVerein AS Verein, ZNr FROM "
                                                "Züchter WHERE VNr=100 AND KV=? AND RV=? "
                                                "ORDER BY ID"),
                                 {fremd->kv, fremd->rv})
                  : m_db.Abfrage(
                        QStringLiteral("SELECT ID, VNr AS Verein, ZNr FROM Züchter ORDER BY ID"));
        for (; !züchter.Ende(); züchter.ZumNächsten()) {
            const QVariant verein = züchter.Wert("Verein");
            const QVariant znr = züchter.Wert("ZNr");
            // Null equals nothing in SQL.
            if (verein.isNull() || znr.isNull())
                continue;
            const std::pair schlüssel(verein.toLongLong(), znr.toLongLong());
            if (!m_züchterliste.contains(schlüssel))
                m_züchterliste.insert(schlüssel, züchter.Zahl("ID"));
        }
    }
    bool ZüchterSuchen(QByteArrayView zeile);
    // False when the owner question keeps the pigeon with its fancier.
    bool Bewegen(const Taubenzeile& t, Bestand& taube, qsizetype nummer);
    // The electronic ring the pigeon gets: its holders' after the question, or none.
    QString RingFragen(const Bestand& taube, const QString& ring);
    // The ring number text of the pigeon `id` as the lines before have left it: sought through
    // the database and the steps, as only a question needs it.
    QString Ringtext(qint64 id) const;
    // A new step of the line `nummer`.
    Schritt& Planen(Schritt::Art art, qsizetype nummer, qint64 taube)
    {
        Schritt& schritt = m_schritte.emplace_back();
        schritt.art = art;
        schritt.zeile = nummer;
        schritt.taube = taube;
        return schritt;
    }
    // The ID of a pigeon of the database, or of one that the transaction has created.
    qint64 Gespeichert(qint64 id) const
    {
        return id > m_größteID ? m_angelegt[id - m_größteID - 1] : id;
    }

    QString Züchtertext(const QVariant& id)
    {
        return ZuechterNummerText(m_db, id.toLongLong(), true);
    }

    Datenbankverbindung& m_db;
    QHash<std::pair<qint64, qint64>, qint64> m_züchterliste;
    bool m_besitzPrüfen = true;
    bool m_ringPrüfen = true;
    std::optional<QByteArray> m_schlüssel;
    std::optional<qint64> m_züchter;
    QHash<Ringnummer, Bestand> m_tauben;
    QHash<QString, Halter> m_ringe; // electronic ring (upper case) -> its holders
    qint64 m_größteID = 0;          // of the database's pigeons
    qint64 m_letzteID = 0;          // given to a pigeon of the file
    std::vector<Schritt> m_schritte;
    size_t m_geschrieben = 0;
    QList<qint64> m_angelegt; // the IDs of the new pigeons in the order the first reading gave them
};

bool Taubenimport::ZüchterSuchen(QByteArrayView zeile)
{
    const QByteArrayView schlüssel = Spaltenansicht(zeile, Schlüssel.von, Schlüssel.bis);
    if (m_schlüssel && *m_schlüssel == schlüssel)
        return m_züchter.has_value();
    m_schlüssel = schlüssel.toByteArray();
    const qint64 vnr = Ganzzahl(zeile, VNr);
    const qint64 znr = Ganzzahl(zeile, ZNr);
    const auto id = m_züchterliste.constFind({vnr, znr});
    m_züchter = id == m_züchterliste.cend() ? std::nullopt : std::optional<qint64>(*id);
    if (!m_züchter)
        MsgBox(QStringLiteral("Züchter VNr.:%1 ZNr.:%2 ist nicht im Stamm vorhanden!!!\r\n"
                              "Tauben dieses Züchters werden nicht übernommen.")
                   .arg(Codepage::AusAnsi(Spalten(zeile, VNr.von, VNr.bis)),
                        Codepage::AusAnsi(Spalten(zeile, ZNr.von, ZNr.bis))),
               vbExclamation);
    return m_züchter.has_value();
}

bool Taubenimport::Bewegen(const Taubenzeile& t, Bestand& taube, qsizetype nummer)
{
    if (taube.züchter == *m_züchter)
        return true;
    if (m_besitzPrüfen) {
        const int antwort = MsgBox(
            QStringLiteral("Taube %1 gehört bereits dem Züchter %2\r\nSoll diese Taube jetzt dem "
                           "Züchter %3 gehören?\r\n\r\nDrücken Sie auf <Abbrechen> um diese "
                           "Kontrolle auszuschalten,\r\nund somit alle Taubenzuordnungen aus der "
                           "Import-Datei zu übernehmen.")
                .arg(Codepage::AusAnsi(Spalten(t.zeile, Ring.von, Ring.bis)),
                     Züchtertext(taube.züchter), Züchtertext(*m_züchter)),
            vbYesNoCancel | vbExclamation);
        if (antwort == vbNo)
            return false;
        if (antwort == vbCancel)
            m_besitzPrüfen = false;
    }
    // Only the owner changes; the pigeon's flight data stay as they are.
    Planen(Schritt::Art::Bewegen, nummer, taube.id).züchter = *m_züchter;
    taube.züchter = *m_züchter;
    return true;
}

QString Taubenimport::Ringtext(qint64 id) const
{
    Taubenfelder felder = [&] {
        if (id > m_größteID) {
            // Its first step creates it.
            const Schritt& neu = *std::find_if(m_schritte.cbegin(), m_schritte.cend(),
                                               [id](const Schritt& s) { return s.taube == id; });
            return Taubenfelder(neu.werte.land, neu.werte.jahrgang, neu.werte.verband,
                                neu.werte.lfdNr, neu.werte.geschlecht);
        }
        const Datensatzgruppe taube = m_db.Abfrage(
            QStringLiteral("SELECT Land, Jahrgang, Verband, LfdNr, Geschlecht FROM Tauben WHERE "
                           "ID=?"),
            {id});
        return Taubenfelder(taube.Wert("Land"), taube.Wert("Jahrgang"), taube.Wert("Verband"),
                            taube.Wert("LfdNr"), taube.Wert("Geschlecht"));
    }();
    const auto gesetzt =
        std::find_if(m_schritte.crbegin(), m_schritte.crend(), [id](const Schritt& s) {
            return s.taube == id && s.art == Schritt::Art::Setzen;
        });
    if (gesetzt != m_schritte.crend())
        felder.geschlecht = gesetzt->werte.geschlecht;
    return RingnummerText(felder);
}

QString Taubenimport::RingFragen(const Bestand& taube, const QString& ring)
{
    if (m_ringPrüfen) {
        // The first holder by ID, as the database orders them.
        qint64 erster = std::numeric_limits<qint64>::max();
        for (const qint64 h : *m_ringe.constFind(ring.toUpper()))
            if (h != taube.id)
                erster = std::min(erster, h);
        const qint64 besitzer =
            std::find_if(m_tauben.cbegin(), m_tauben.cend(), [erster](const Bestand& b) {
                return b.id == erster;
            })->züchter;
        const int antwort = MsgBox(
            QStringLiteral("Ring %1 ist bereits der Taube %2\r\nvom Züchter %3 zugeordnet!\r\n"
                           "Soll dieser Ring jetzt der Taube %4\r\nvom Zücher %5 zugeordnet "
                           "werden?\r\n\r\nDrücken Sie auf <Nein> , um die Taube mit Ring "
                           "FFFFFFFFFF zu übernehmen.\r\nDrücken Sie auf <Abbrechen> um diese "
                           "Kontrolle auszuschalten,\r\nund somit alle Ringzuordnungen aus der "
                           "Import-Datei zu übernehmen.")
                .arg(ring, Ringtext(erster), Züchtertext(besitzer), Ringtext(taube.id),
                     Züchtertext(*m_züchter)),
            vbYesNoCancel | vbExclamation);
        if (antwort == vbNo)
            return KeinERing;
        if (antwort == vbCancel)
            m_ringPrüfen = false;
    }
    m_ringe.remove(ring.toUpper());
    return ring;
}

void Taubenimport::Vorlesen(QByteArrayView zeile, qsizetype nummer)
{
    if (zeile.isEmpty())
        return;
    if (zeile.at(0) != '0') {
        MsgBox(QStringLiteral("Unbekannter Datensatz!"), vbExclamation);
        return;
    }
    if (!ZüchterSuchen(zeile))
        return;
    const Taubenzeile t = Lesen(zeile);
    const Ringnummer schlüssel(t.land, t.jahrgang, t.verband, t.lfdNr);
    auto taube = m_tauben.find(schlüssel);
    if (taube != m_tauben.end() && !Bewegen(t, *taube, nummer))
        return;
    const bool vergeben =
        t.eRing != KeinERing && Vergeben(t.eRing, taube == m_tauben.end() ? -1 : taube->id);
    if (taube == m_tauben.end()) {
        // A new pigeon whose ring others hold is stored first: the question names it.
        const QString ring = vergeben ? KeinERing : t.eRing;
        taube = m_tauben.insert(schlüssel, {++m_letzteID, *m_züchter, {}});
        RingSetzen(*taube, ring);
        Schritt& neu = Planen(Schritt::Art::Anlegen, nummer, m_letzteID);
        neu.züchter = *m_züchter;
        neu.werte = t;
        neu.werte.eRing = ring;
        if (!vergeben)
            return;
    }
    const QString ring = vergeben ? RingFragen(*taube, t.eRing) : t.eRing;
    RingSetzen(*taube, ring);
    Schritt& setzen = Planen(Schritt::Art::Setzen, nummer, taube->id);
    setzen.werte.geschlecht = t.geschlecht;
    setzen.werte.eRing = ring;
    setzen.nehmen = vergeben && ring != KeinERing;
}

void Taubenimport::Schreiben(qsizetype nummer)
{
    for (; m_geschrieben < m_schritte.size() && m_schritte[m_geschrieben].zeile == nummer;
         ++m_geschrieben) {
        const Schritt& s = m_schritte[m_geschrieben];
        const Taubenzeile& w = s.werte;
        switch (s.art) {
        case Schritt::Art::Bewegen:
            m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ZüchterID=? WHERE ID=?"),
                           {s.züchter, Gespeichert(s.taube)});
            break;
        case Schritt::Art::Anlegen:
            m_db.Ausführen(
                QStringLiteral("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, "
                               "Verband, LfdNr, Geschlecht, ERing) VALUES "
                               "(?,?,?,?,?,?,?)"),
                {s.züchter, w.land, w.jahrgang, w.verband, w.lfdNr, w.geschlecht, w.eRing});
            m_angelegt.append(m_db.LetzteEingefügteID());
            break;
        case Schritt::Art::Setzen: {
            const qint64 id = Gespeichert(s.taube);
            // Taken: the first holder's ring information goes with the ring.
            QString ringInfo;
            if (s.nehmen) {
                ringInfo = NullZuLeer(m_db.Einzelwert(
                    QStringLiteral("SELECT RingInfo FROM Tauben WHERE ERing=? AND ID<>? ORDER BY "
                                   "ID"),
                    {w.eRing, id}));
                m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF', RingInfo='' "
                                              "WHERE ERing=?"),
                               {w.eRing});
            }
            if (ringInfo.isEmpty())
                m_db.Ausführen(QStringLiteral("UPDATE Tauben SET Geschlecht=?, ERing=? WHERE ID=?"),
                               {w.geschlecht, w.eRing, id});
            else
                m_db.Ausführen(QStringLiteral("UPDATE Tauben SET Geschlecht=?, ERing=?, "
                                              "RingInfo=? WHERE ID=?"),
                               {w.geschlecht, w.eRing, ringInfo, id});
            break;
        }
        }
    }
}

} // namespace

const Dateiart& Taubendatei()
{
    static const Dateiart art{.bezeichnung = QStringLiteral("Tauben-Stammdatendatei"),
                              // A longer line when a note follows the record.
                              .istSatz =
                                  [](const QByteArray& zeile) {
                                      return zeile.startsWith('0') && zeile.size() >= LfdNr.bis &&
                                             (zeile.size() <= LängsteZeile ||
                                              !Beschreibung(zeile)->Fehler(zeile));
                                  },
                              .lesarten = JeZeile(Beschreibung)};
    return art;
}

void ExportT(Datenbankverbindung& db, bool nurJungtauben, const std::optional<QString>& pfad)
{
    MitFehlerfalle(QStringLiteral("ExportT"), [&] {
        if (pfad) {
            Schreiben(db, nurJungtauben, MitFlugartpraefix(*pfad, u'T', AktuelleFlugart(db)));
            return;
        }
        const QString gewählt = ExportdateiWählen(
            QStringLiteral("Tauben-Stammdatendatei speichern unter"), Austauschname(db, u'T'),
            Austauschfilter(QStringLiteral("Tauben-Stammdaten"), QStringLiteral("t?????.*")));
        if (!gewählt.isEmpty())
            Schreiben(db, nurJungtauben, gewählt);
    });
}

bool ImportT(Datenbankverbindung& db)
{
    const auto datei = ImportdateiÖffnen(
        QStringLiteral("Daten aus der Tauben-Stammdatendatei importieren"),
        Austauschfilter(QStringLiteral("Tauben-Stammdaten"), QStringLiteral("t*.*")), Taubendatei(),
        LeereStammdatendatei);
    if (!datei)
        return false;
    const auto fremd = Fremdmodus(
        db, datei->name,
        QStringLiteral("Es handel sich möglicherweise um Taubenstamm einer anderen RV!\r\n"
                       "Möchten Sie die Tauben der Fremdzüchter importieren?"));
    if (!fremd)
        return false;
    const auto& zeilen = datei->zeilen.zeilen;
    Taubenimport import(db, *fremd ? std::optional(NummernImNamen(datei->name)) : std::nullopt,
                        zeilen.size());
    // Every question before the transaction, from a first reading of the file and the
    // database, with the lines' messages in their order.
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        import.Vorlesen(GetrimmteAnsicht(zeilen[i]), i);
    return Importieren(db, QStringLiteral("ImportT"), [&] {
        Lesefortschritt fortschritt(datei->name + QStringLiteral(" wird übernommen..."),
                                    zeilen.size());
        Sanduhr sanduhr;
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            fortschritt.Zeile(i + 1);
            import.Schreiben(i);
            Status(QStringLiteral("Tauben übernommen: %1").arg(i + 1));
        }
    });
}
