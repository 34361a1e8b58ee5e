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
        QList<Satzfeld> felder{Satzart("0"), Zahlfeld(VNr, Feldinhalt::Ziffern),
                               Zahlfeld(ZNr, Feldinhalt::Ziffern),
                               Inhaltsfeld(Kennung, Feldinhalt::Kennung, kennung),
                               Zahlfeld(Jahrgang, Feldinhalt::Ziffern)};
        for (const Feld& feld : nummer)
            felder << Zahlfeld(feld, Feldinhalt::Ziffern);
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

// One run of the import: its mode, the two checks the user may switch off, the fancier of
// the last line's key, and the fanciers, the pigeons by ring number and by electronic ring,
// read once: a lookup per line would cost more than the line's own writes.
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
            const auto taube =
                m_tauben.insert({tauben.Wert("Land").toString(), tauben.Zahl("Jahrgang"),
                                 tauben.Zahl("Verband"), tauben.Zahl("LfdNr")},
                                {tauben.Zahl("ID"), tauben.Zahl("ZüchterID"), {}});
            RingSetzen(*taube, tauben.Wert("ERing").toString());
        }
    }

    void Zeile(QByteArrayView zeile);

private:
    // A pigeon of the database, and the electronic ring (upper case) it was given last, ""
    // for none. A pigeon whose ring was taken from it keeps it here but is no longer listed
    // among the ring's holders.
    struct Bestand
    {
        qint64 id;
        qint64 züchter;
        QString ring;
    };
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
    bool Bewegen(const Taubenzeile& t, Bestand& taube);
    // The electronic ring the pigeon gets, taken from its holders after the question; the
    // first holder's ring information lands in `ringInfo`.
    QString RingÜbernehmen(qint64 taube, const QString& ring, QString& ringInfo);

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

bool Taubenimport::Bewegen(const Taubenzeile& t, Bestand& taube)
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
    m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ZüchterID=? WHERE ID=?"),
                   {*m_züchter, taube.id});
    taube.züchter = *m_züchter;
    return true;
}

QString Taubenimport::RingÜbernehmen(qint64 taube, const QString& ring, QString& ringInfo)
{
    Datensatzgruppe halter = m_db.Abfrage(
        QStringLiteral("SELECT * FROM Tauben WHERE ERing=? AND ID<>? ORDER BY ID"), {ring, taube});
    if (m_ringPrüfen) {
        Datensatzgruppe diese =
            m_db.Abfrage(QStringLiteral("SELECT * FROM Tauben WHERE ID=?"), {taube});
        const int antwort = MsgBox(
            QStringLiteral("Ring %1 ist bereits der Taube %2\r\nvom Züchter %3 zugeordnet!\r\n"
                           "Soll dieser Ring jetzt der Taube %4\r\nvom Zücher %5 zugeordnet "
                           "werden?\r\n\r\nDrücken Sie auf <Nein> , um die Taube mit Ring "
                           "FFFFFFFFFF zu übernehmen.\r\nDrücken Sie auf <Abbrechen> um diese "
                           "Kontrolle auszuschalten,\r\nund somit alle Ringzuordnungen aus der "
                           "Import-Datei zu übernehmen.")
                .arg(ring, RingnummerText(halter), Züchtertext(halter.Wert("ZüchterID")),
                     RingnummerText(diese), Züchtertext(*m_züchter)),
            vbYesNoCancel | vbExclamation);
        if (antwort == vbNo)
            return KeinERing;
        if (antwort == vbCancel)
            m_ringPrüfen = false;
    }
    if (!NullZuLeer(halter.Wert("RingInfo")).isEmpty())
        ringInfo = halter.Wert("RingInfo").toString();
    m_db.Ausführen(
        QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF', RingInfo='' WHERE ERing=?"), {ring});
    m_ringe.remove(ring.toUpper());
    return ring;
}

void Taubenimport::Zeile(QByteArrayView zeile)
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
    if (taube != m_tauben.end() && !Bewegen(t, *taube))
        return;
    const bool vergeben =
        t.eRing != KeinERing && Vergeben(t.eRing, taube == m_tauben.end() ? -1 : taube->id);
    if (taube == m_tauben.end()) {
        // A new pigeon whose ring others hold is stored first: the question names it.
        const QString ring = vergeben ? KeinERing : t.eRing;
        m_db.Ausführen(QStringLiteral("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, "
                                      "LfdNr, Geschlecht, ERing) VALUES (?,?,?,?,?,?,?)"),
                       {*m_züchter, t.land, t.jahrgang, t.verband, t.lfdNr, t.geschlecht, ring});
        const qint64 id = m_db.LetzteEingefügteID();
        taube = m_tauben.insert(schlüssel, {id, *m_züchter, {}});
        RingSetzen(*taube, ring);
        if (!vergeben)
            return;
    }
    QString ringInfo;
    const QString ring = vergeben ? RingÜbernehmen(taube->id, t.eRing, ringInfo) : t.eRing;
    if (ringInfo.isEmpty())
        m_db.Ausführen(QStringLiteral("UPDATE Tauben SET Geschlecht=?, ERing=? WHERE ID=?"),
                       {t.geschlecht, ring, taube->id});
    else
        m_db.Ausführen(
            QStringLiteral("UPDATE Tauben SET Geschlecht=?, ERing=?, RingInfo=? WHERE ID=?"),
            {t.geschlecht, ring, ringInfo, taube->id});
    RingSetzen(*taube, ring);
}

} // namespace

const Dateiart& Taubendatei()
{
    static const Dateiart art{.bezeichnung = QStringLiteral("Tauben-Stammdatendatei"),
                              .istSatz =
                                  [](const QByteArray& zeile) {
                                      return zeile.startsWith('0') && zeile.size() >= LfdNr.bis &&
                                             zeile.size() <= LängsteZeile;
                                  },
                              .sätze = JeZeile(Beschreibung)};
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
    Taubenimport import(db, *fremd ? std::optional(NummernImNamen(datei->name)) : std::nullopt,
                        datei->zeilen.zeilen.size());
    return Importieren(db, QStringLiteral("ImportT"), [&] {
        const auto& zeilen = datei->zeilen.zeilen;
        Lesefortschritt fortschritt(datei->name + QStringLiteral(" wird übernommen..."),
                                    zeilen.size());
        Sanduhr sanduhr;
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            fortschritt.Zeile(i + 1);
            import.Zeile(GetrimmteAnsicht(zeilen[i]));
            Status(QStringLiteral("Tauben übernommen: %1").arg(i + 1));
        }
    });
}
