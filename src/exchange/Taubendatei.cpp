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
#include "Testeingriffe.h"
#include "Texthelfer.h"
#include "Vorpruefung.h"
#include "ZuechterNummerText.h"

#include <QHash>

namespace {

constexpr int KürzesterSatz = 18;
constexpr int LängsterSatz = 32;

void Status(const QString& text)
{
    if (Hauptfenster* fenster = HauptfensterHolen())
        fenster->StatusTextSetzen(text);
}

// A pigeon's line: shape 1 with a federation number, shape 2 without.
Satz Taubensatz(const Datensatzgruppe& taube)
{
    // The numbers of the ring and the owner are expected to be filled; Null writes zeros.
    Satz satz;
    satz.Fest("0").Zahl(taube.Zahl("VNr"), 2).Zahl(taube.Zahl("ZNr"), 3);
    const QVariant land = taube.Wert("Land");
    const qint64 verband = taube.Zahl("Verband");
    if (verband != 0) {
        const bool deutsch = NullZuLeer(land).trimmed() == QLatin1String("D");
        satz.Text(deutsch ? QStringLiteral("  ") : TextAusrichten(land, 2, false))
            .Zahl(taube.Zahl("Jahrgang"), 2)
            .Zahl(verband, 4)
            .Zahl(taube.Zahl("LfdNr"), 4);
    } else {
        satz.Text(TextAusrichten(land, 2))
            .Zahl(taube.Zahl("Jahrgang"), 2)
            .Zahl(taube.Zahl("LfdNr"), 8);
    }
    satz.Text(TextAusrichten(taube.Wert("Geschlecht"), 1, false))
        .Text(TextAusrichten(taube.Wert("ERing"), 10, false));
    return satz;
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
    QString ring; // the 13 characters as written, for the question
    QString land;
    qint64 jahrgang = 0;
    qint64 verband = 0;
    qint64 lfdNr = 0;
    QString geschlecht;
    QString eRing;
};

Taubenzeile Lesen(const QByteArray& zeile)
{
    const auto zahl = [&](int von, int bis) {
        return static_cast<qint64>(Zahlwert(Spalten(zeile, von, bis)));
    };
    Taubenzeile t;
    t.ring = Codepage::AusAnsi(Spalten(zeile, 7, 19));
    t.jahrgang = zahl(9, 10);
    t.land = Spaltentext(zeile, 7, 8).toUpper();
    static const QStringList deutsch = {"", "D", "0", "X", "D0", "00", "X0"};
    if (deutsch.contains(t.land) || t.land == QLatin1String("A")) {
        if (t.land != QLatin1String("A"))
            t.land = QStringLiteral("D");
        t.verband = zahl(11, 14);
        t.lfdNr = zahl(15, 18);
    } else {
        t.lfdNr = zahl(11, 18);
    }
    t.geschlecht = Eingabetext(Spaltentext(zeile, 19, 19).toLower());
    t.eRing = Spaltentext(zeile, 20, 29).toUpper();
    if (t.eRing.isEmpty() || t.eRing == QLatin1String("00000000") || t.eRing == NullERing ||
        t.eRing.startsWith(QLatin1String("40")))
        t.eRing = KeinERing;
    return t;
}

// The unique ring number of a pigeon as one key, its country without regard to case as the
// old engine sought it.
QString Ringschlüssel(const QString& land, qint64 jahrgang, qint64 verband, qint64 lfdNr)
{
    return QString::number(lfdNr) + u'|' + QString::number(verband) + u'|' +
           QString::number(jahrgang) + u'|' + land.toUpper();
}

// One run of the import: its mode, the two checks the user may switch off, the fancier of
// the last line's key, and the pigeons by ring number and by electronic ring, read once: a
// lookup per line would cost more than the line's own writes.
class Taubenimport
{
public:
    Taubenimport(Datenbankverbindung& db, std::optional<Namensnummern> fremd)
        : m_db(db), m_fremd(fremd)
    {
        Datensatzgruppe tauben = db.Abfrage(QStringLiteral(
            "SELECT ID, ZüchterID, Land, Jahrgang, Verband, LfdNr, ERing FROM Tauben"));
        for (; !tauben.Ende(); tauben.ZumNächsten()) {
            const qint64 id = tauben.Zahl("ID");
            m_tauben.insert(Ringschlüssel(tauben.Wert("Land").toString(), tauben.Zahl("Jahrgang"),
                                          tauben.Zahl("Verband"), tauben.Zahl("LfdNr")),
                            {id, tauben.Zahl("ZüchterID")});
            RingSetzen(id, tauben.Wert("ERing").toString());
        }
    }

    void Zeile(const QByteArray& zeile);

private:
    struct Bestand
    {
        qint64 id;
        qint64 züchter;
    };

    // True when a pigeon other than `id` holds the ring.
    bool Vergeben(const QString& ring, qint64 id) const
    {
        const auto halter = m_ringe.equal_range(ring.toUpper());
        for (auto h = halter.first; h != halter.second; ++h)
            if (*h != id)
                return true;
        return false;
    }
    // The pigeon's ring as stored now; pigeons without one are not kept by ring.
    void RingSetzen(qint64 id, const QString& ring)
    {
        const QString vorher = m_ringVon.take(id);
        if (!vorher.isEmpty())
            m_ringe.remove(vorher, id);
        const QString neu = ring.toUpper();
        if (neu.isEmpty() || neu == KeinERing)
            return;
        m_ringVon.insert(id, neu);
        m_ringe.insert(neu, id);
    }

    bool ZüchterSuchen(const QByteArray& zeile);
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
    std::optional<Namensnummern> m_fremd; // the file name's numbers in foreign mode
    bool m_besitzPrüfen = true;
    bool m_ringPrüfen = true;
    std::optional<QByteArray> m_schlüssel;
    std::optional<qint64> m_züchter;
    QHash<QString, Bestand> m_tauben;
    QMultiHash<QString, qint64> m_ringe; // electronic ring (upper case) -> its holders
    QHash<qint64, QString> m_ringVon;    // and back
};

bool Taubenimport::ZüchterSuchen(const QByteArray& zeile)
{
    const QByteArray schlüssel = Spalten(zeile, 2, 6);
    if (m_schlüssel == schlüssel)
        return m_züchter.has_value();
    m_schlüssel = schlüssel;
    const qint64 vnr = static_cast<qint64>(Zahlwert(Spalten(zeile, 2, 3)));
    const qint64 znr = static_cast<qint64>(Zahlwert(Spalten(zeile, 4, 6)));
    const QVariant id =
        m_fremd ? m_db.Einzelwert(QStringLiteral("SELECT ID FROM Züchter WHERE VNr=100 AND "
                                                 "FremdVerein=? AND ZNr=? AND KV=? AND RV=? "
                                                 "ORDER BY ID"),
                                  {vnr, znr, m_fremd->kv, m_fremd->rv})
                : m_db.Einzelwert(
                      QStringLiteral("SELECT ID FROM Züchter WHERE VNr=? AND ZNr=? ORDER BY ID"),
                      {vnr, znr});
    m_züchter = id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong());
    if (!m_züchter)
        MsgBox(QStringLiteral("Züchter VNr.:%1 ZNr.:%2 ist nicht im Stamm vorhanden!!!\r\n"
                              "Tauben dieses Züchters werden nicht übernommen.")
                   .arg(Codepage::AusAnsi(Spalten(zeile, 2, 3)),
                        Codepage::AusAnsi(Spalten(zeile, 4, 6))),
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
                .arg(t.ring, Züchtertext(taube.züchter), Züchtertext(*m_züchter)),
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
    for (const qint64 halter : m_ringe.values(ring.toUpper()))
        RingSetzen(halter, KeinERing);
    return ring;
}

void Taubenimport::Zeile(const QByteArray& zeile)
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
    const QString schlüssel = Ringschlüssel(t.land, t.jahrgang, t.verband, t.lfdNr);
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
        taube = m_tauben.insert(schlüssel, {id, *m_züchter});
        RingSetzen(id, ring);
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
    RingSetzen(taube->id, ring);
}

} // namespace

const Dateiart& Taubendatei()
{
    static const Dateiart art{QStringLiteral("Tauben-Stammdatendatei"),
                              [](const QByteArray& zeile) {
                                  return zeile.startsWith('0') && zeile.size() >= KürzesterSatz &&
                                         zeile.size() <= LängsterSatz;
                              },
                              [](const QByteArray& zeile) { return zeile.size() < KürzesterSatz; },
                              {}};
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
    Taubenimport import(db, *fremd ? std::optional(NummernImNamen(datei->name)) : std::nullopt);
    return Importieren(db, QStringLiteral("ImportT"), [&] {
        const auto& zeilen = datei->zeilen.zeilen;
        Lesefortschritt fortschritt(datei->name + QStringLiteral(" wird übernommen..."),
                                    zeilen.size());
        Sanduhr sanduhr;
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            fortschritt.Zeile(i + 1);
            import.Zeile(Getrimmt(zeilen[i]));
            Status(QStringLiteral("Tauben übernommen: %1").arg(i + 1));
        }
    });
}
