#include "Rekonstruktion.h"

#include "Codepage.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Fehleranzeige.h"
#include "Fortschritt.h"
#include "Geraetebefehl.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Plovaantworten.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Ringnummern.h"
#include "RundenGerade.h"
#include "TaurisRingcode.h"
#include "Taurisverbindung.h"
#include "Texthelfer.h"
#include "ZuechterNummerText.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <optional>

using namespace Plova;
using namespace Plovaantworten;

namespace {

const QString Rekonstruiert = QStringLiteral("Rekonstruiert");
const QString Tabellenstatus = QStringLiteral("Zuordnungstabelle wird rekonstruiert...  ");

const Schrittangaben NameSchritt{
    QStringLiteral("Züchtername wird abgefragt...  "),
    QStringLiteral("Beim Lesen des Züchternamen ist ein Fehler aufgetreten!"),
    QStringLiteral("Zeitüberschreitung beim Lesen des Züchternamen!")};
const Schrittangaben SerienSchritt{
    QStringLiteral("Seriennummer wird abgefragt...  "),
    QStringLiteral("Beim Lesen der Seriennummer ist ein Fehler aufgetreten!"),
    QStringLiteral("Zeitüberschreitung beim Lesen der Seriennummer!")};
const Schrittangaben KoordinatenSchritt{
    QStringLiteral("Schlagkoordinaten werden abgefragt...  "),
    QStringLiteral("Beim Lesen der Schlagkoordinaten ist ein Fehler aufgetreten!"),
    QStringLiteral("Zeitüberschreitung beim Lesen der Schlagkoordinaten!")};
const Schrittangaben TabellenSchritt{
    QStringLiteral("Zuordnungstabelle wird abgefragt...  "),
    QStringLiteral("Beim Lesen der Zuordnungstabelle ist ein Fehler aufgetreten!"),
    QStringLiteral("Zeitüberschreitung beim Lesen der Zuordnungstabelle!")};

void Melden(const QString& text)
{
    MsgBox(text, vbExclamation);
}

// The rebuild stopped after writing: its transaction is not committed.
struct Verworfen
{
};

void NichtMehrAktuell(const QString& was)
{
    Melden(was + QStringLiteral(" nicht mehr aktuell!\nVorgang wird abgebrochen."));
    throw Verworfen{};
}

// The main list reloaded in its view with the fancier selected (or none when he is gone).
void ListeZeigen(qint32 züchterID)
{
    HauptTagSetzen(QString::number(züchterID));
    if (Hauptfenster* fenster = HauptfensterHolen())
        fenster->Liste_laden();
}

// The owner's four numbers as the device holds them.
struct Züchternummern
{
    qint64 kv = 0;
    qint64 rv = 0;
    qint64 verein = 0;
    qint64 zNr = 0;
};

// The fancier of the numbers, his club the club or his foreign club.
std::optional<qint32> ZüchterFinden(Datenbankverbindung& db, const Züchternummern& n)
{
    const QVariant id = db.Einzelwert(
        QStringLiteral("SELECT ID FROM Züchter WHERE KV=? AND RV=? AND (VNr=? OR FremdVerein=?) "
                       "AND ZNr=?"),
        {n.kv, n.rv, n.verein, n.verein, n.zNr});
    if (id.isNull())
        return std::nullopt;
    return id.toInt();
}

// The update question for a known fancier; true for Yes.
bool Aktualisieren(Datenbankverbindung& db, qint32 id, const QString& gerät)
{
    return MsgBox(QStringLiteral("Züchter %1, dem das %2 gehört, ist bereits in Stammdaten "
                                 "vorhanden.\nWollen Sie die Daten dieses Züchters aktualisieren?")
                      .arg(ZuechterNummerText(db, id, true), gerät),
                  vbYesNo | vbExclamation | vbDefaultButton2) == vbYes;
}

// A new fancier with the fields given: of the own association in his club (created as
// "Rekonstruiert" when it is missing), of another one in the pseudo club 100 with his club as
// `FremdVerein`. Found again afterwards; the stop "... nicht mehr aktuell!" when he is not.
qint32 ZüchterAnlegen(Datenbankverbindung& db, const Züchternummern& n,
                      const QList<std::pair<QString, QVariant>>& felder, const QString& stopp)
{
    const Datensatzgruppe verband = db.Abfrage(QStringLiteral("SELECT * FROM RV"));
    const bool fremd =
        verband.Wert("KVNr").toLongLong() != n.kv || verband.Wert("RVNr").toLongLong() != n.rv;
    if (!fremd &&
        db.Einzelwert(QStringLiteral("SELECT VNr FROM Vereine WHERE VNr=?"), {n.verein}).isNull())
        db.Ausführen(QStringLiteral("INSERT INTO Vereine (VNr,Name) VALUES (?,?)"),
                     {n.verein, Rekonstruiert});
    QString namen = QStringLiteral("KV,RV,VNr,FremdVerein,ZNr");
    QString platz = QStringLiteral("?,?,?,?,?");
    QVariantList werte{n.kv, n.rv, fremd ? 100 : n.verein, fremd ? n.verein : 0, n.zNr};
    for (const auto& [name, wert] : felder) {
        namen += QLatin1Char(',') + name;
        platz += QStringLiteral(",?");
        werte.append(wert);
    }
    db.Ausführen(QStringLiteral("INSERT INTO Züchter (%1) VALUES (%2)").arg(namen, platz), werte);
    const auto id = ZüchterFinden(db, n);
    if (!id)
        NichtMehrAktuell(stopp);
    return *id;
}

// The ring key of a pigeon.
struct Ringschlüssel
{
    QString land;
    int jahrgang = 0;
    int verband = 0;
    qint32 lfdNr = 0;
};

// The pigeons of one rebuild for one fancier: each found by its ring key or added, with the
// owner and ring questions and their switches for the rest of the run.
class Taubenabgleich
{
public:
    // `leereRinginfo`: an empty `RingInfo` of the pigeon that gives up a ring is taken over as
    // well (the control unit's rebuild), not only one that holds text (the terminal's).
    Taubenabgleich(Datenbankverbindung& db, qint32 züchterID, bool leereRinginfo)
        : m_db(db), m_züchter(züchterID), m_leereRinginfo(leereRinginfo)
    {
    }

    void Übernehmen(const Ringschlüssel& schlüssel, const QString& geschlecht, QString eRing,
                    const QString& ringtext)
    {
        qint64 id = 0;
        const Datensatzgruppe gefunden = m_db.Abfrage(
            QStringLiteral("SELECT ID, ZüchterID FROM Tauben WHERE Land=? AND Jahrgang=? AND "
                           "Verband=? AND LfdNr=?"),
            {schlüssel.land, schlüssel.jahrgang, schlüssel.verband, schlüssel.lfdNr});
        if (gefunden.Ende()) {
            m_db.Ausführen(QStringLiteral("INSERT INTO Tauben (ZüchterID,Land,Jahrgang,Verband,"
                                          "LfdNr) VALUES (?,?,?,?,?)"),
                           {m_züchter, schlüssel.land, schlüssel.jahrgang, schlüssel.verband,
                            schlüssel.lfdNr});
            id = m_db.LetzteEingefügteID();
        } else {
            id = gefunden.Zahl("ID");
            const qint64 besitzer = gefunden.Zahl("ZüchterID");
            if (besitzer != m_züchter && !Umhängen(besitzer, ringtext))
                return;
        }
        m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ZüchterID=?, Geschlecht=? WHERE ID=?"),
                       {m_züchter, Eingabetext(geschlecht), id});
        QVariant ringinfo;
        if (eRing != KeinERing && !RingÜbernehmen(eRing, id, ringinfo))
            eRing = KeinERing;
        if (ringinfo.isNull())
            m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing=? WHERE ID=?"), {eRing, id});
        else
            m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing=?, RingInfo=? WHERE ID=?"),
                           {eRing, ringinfo, id});
    }

private:
    // Another fancier's pigeon: true when it moves to this one (Yes, Cancel, or the question
    // switched off).
    bool Umhängen(qint64 besitzer, const QString& ringtext)
    {
        if (m_besitzfrageAus)
            return true;
        const int antwort = MsgBox(
            QStringLiteral("Taube %1 gehört bereits dem Züchter %2\nSoll diese Taube jetzt dem "
                           "Züchter %3 gehören?\n\nDrücken Sie auf <Abbrechen> um diese Kontrolle "
                           "auszuschalten,\nund somit alle Tauben aus dem Gerät zu übernehmen.")
                .arg(ringtext, ZuechterNummerText(m_db, besitzer, true),
                     ZuechterNummerText(m_db, m_züchter, true)),
            vbYesNoCancel | vbExclamation);
        if (antwort == vbCancel)
            m_besitzfrageAus = true;
        return antwort != vbNo;
    }

    // The ring held by other pigeons: false when this pigeon goes without it (No); otherwise
    // the others give it up, and `ringinfo` takes the first one's ring information.
    bool RingÜbernehmen(const QString& eRing, qint64 id, QVariant& ringinfo)
    {
        const Datensatzgruppe andere =
            m_db.Abfrage(QStringLiteral("SELECT * FROM Tauben WHERE ERing=? AND ID<>? ORDER BY ID"),
                         {eRing, id});
        if (andere.Ende())
            return true;
        if (!m_ringfrageAus) {
            const Datensatzgruppe diese =
                m_db.Abfrage(QStringLiteral("SELECT * FROM Tauben WHERE ID=?"), {id});
            const int antwort = MsgBox(
                QStringLiteral(
                    "Ring %1 ist bereits der Taube %2\nvom Züchter %3 zugeordnet!\nSoll dieser "
                    "Ring jetzt der Taube %4\nvom Zücher %5 zugeordnet werden?\n\nDrücken Sie auf "
                    "<Nein> , um die Taube mit Ring FFFFFFFFFF zu übernehmen.\nDrücken Sie auf "
                    "<Abbrechen> um diese Kontrolle auszuschalten,\nund somit alle "
                    "Ringzuordnungen aus dem Gerät zu übernehmen.")
                    .arg(eRing, RingnummerText(andere),
                         ZuechterNummerText(m_db, andere.Zahl("ZüchterID"), true),
                         RingnummerText(diese), ZuechterNummerText(m_db, m_züchter, true)),
                vbYesNoCancel | vbExclamation);
            if (antwort == vbNo)
                return false;
            if (antwort == vbCancel)
                m_ringfrageAus = true;
        }
        const QVariant info = andere.Wert("RingInfo");
        if (!info.isNull() && (m_leereRinginfo || !info.toString().isEmpty()))
            ringinfo = info;
        m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF',RingInfo='' "
                                      "WHERE ERing=? AND ID<>?"),
                       {eRing, id});
        return true;
    }

    Datenbankverbindung& m_db;
    const qint32 m_züchter;
    const bool m_leereRinginfo;
    bool m_besitzfrageAus = false;
    bool m_ringfrageAus = false;
};

// What a run-time failure shows: the database was rolled back, the list shows it so.
void Fehlschlag(const Fehler& fehler)
{
    ListeZeigen(AktZüchterID);
    MsgBox(Fehlertext(fehler) + QStringLiteral("\nDie Datenbank bleibt unverändert."),
           vbExclamation);
}

// ---- the control unit ----

// What the unit told, read before anything is written.
struct Einheit
{
    Züchternummern nummern;
    Versionsantwort version;
    QString name;
    QString seriennummer;
    Koordinaten koordinaten;
    // The table's entries; nothing when the fancier alone is written (an empty table, Abort).
    std::optional<QList<QByteArray>> tabelle;
};

// A status command with both standard messages: the reply on success, an empty text after a
// refusal (shown); nothing after a time-out or an empty reply, which stop the run.
std::optional<QByteArray> Statusbefehl(Plovaverbindung& verbindung, quint8 befehl,
                                       const Schrittangaben& schritt)
{
    const QByteArray antwort = BefehlImSchritt(verbindung, befehl, schritt);
    if (AntwortEinordnen(antwort) == Antwortart::Fehler) {
        SchrittfehlerMelden(schritt);
        return QByteArray();
    }
    if (!AntwortMelden(antwort, schritt))
        return std::nullopt;
    return antwort;
}

// The version and, for a recognised one, name, serial number and coordinates; false when a
// query stopped the run.
bool EinzelheitenLesen(Plovaverbindung& verbindung, Einheit& einheit)
{
    QByteArray version;
    {
        const Geräteschritt schritt(Versionsabfrage.status);
        version = VersionAbfragen(verbindung);
    }
    // A refusal is silent and leaves the version unrecognised.
    if (AntwortEinordnen(version) != Antwortart::Fehler && !AntwortMelden(version, Versionsabfrage))
        return false;
    einheit.version = VersionsantwortLesen(version);
    const QByteArray serie = verbindung.PlovaBefehl(BefehlSeriennummer);
    einheit.seriennummer = QString::fromLatin1(SeriennummerLesen(serie).value_or(QByteArray()));
    if (!einheit.version.erkannt)
        return true;

    const auto name = Statusbefehl(verbindung, BefehlZuechtername, NameSchritt);
    if (!name)
        return false;
    einheit.name = name->isEmpty() ? QString() : NameLesen(*name);
    const auto seriennummer = Statusbefehl(verbindung, BefehlSeriennummer, SerienSchritt);
    if (!seriennummer)
        return false;
    einheit.seriennummer = QString::fromLatin1(SeriennummerLesen(*seriennummer).value_or(""));
    const auto koordinaten = Statusbefehl(verbindung, BefehlKoordinaten, KoordinatenSchritt);
    if (!koordinaten)
        return false;
    if (!koordinaten->isEmpty())
        einheit.koordinaten = KoordinatenLesen(*koordinaten);
    return true;
}

// The assignment table, asked again on Retry; false when a query stopped the run.
bool TabelleLesen(Plovaverbindung& verbindung, Einheit& einheit)
{
    while (true) {
        QByteArray antwort;
        {
            const Geräteschritt schritt(TabellenSchritt.status);
            // The count of entries received shows as text while the bar is off.
            Hauptfenster* fenster = HauptfensterHolen();
            if (fenster)
                fenster->LaufbalkeFüllartSetzen(0);
            const auto zurück = qScopeGuard([fenster] {
                if (fenster) {
                    fenster->LaufbalkeTextSetzen(QString());
                    fenster->LaufbalkeFüllartSetzen(1);
                }
            });
            antwort = verbindung.PlovaBefehl(BefehlZuordnungstabelle);
        }
        // A refusal reads as a table not properly read.
        if (AntwortEinordnen(antwort) == Antwortart::Fehler)
            SchrittfehlerMelden(TabellenSchritt);
        else if (!AntwortMelden(antwort, TabellenSchritt))
            return false;
        const Zuordnungsantwort tabelle = ZuordnungsantwortLesen(antwort);
        switch (tabelle.befund) {
        case Zuordnungsantwort::Befund::Leer:
            MsgBox(QStringLiteral("Zuordnungstabelle im Bediengerät ist leer."), vbInformation);
            return true;
        case Zuordnungsantwort::Befund::Ordentlich:
            einheit.tabelle = tabelle.Einträge();
            return true;
        case Zuordnungsantwort::Befund::NichtOrdentlich:
            break;
        }
        const int antwortFrage =
            MsgBox(QStringLiteral("Zuordnungstabelle wurde nicht ordnungsgemäß ausgelesen!\n"
                                  "Vorgang muß evtl. wiederholt werden."),
                   vbAbortRetryIgnore | vbExclamation);
        if (antwortFrage == vbRetry)
            continue;
        if (antwortFrage == vbIgnore) {
            Melden(QStringLiteral("Zuordnungen des Züchters mussen manuell kontrolliert werden!"));
            // A damaged entry would give a pigeon a wrong ring or make one that does not exist.
            einheit.tabelle = tabelle.VollständigeEinträge();
        }
        return true;
    }
}

// The unit read from the owner's number to the table; nothing when it stopped the run.
// `vorhanden` becomes the known fancier the user chose to update.
std::optional<Einheit> EinheitLesen(Datenbankverbindung& db, Plovaverbindung& verbindung,
                                    std::optional<qint32>& vorhanden)
{
    const auto besitzer =
        BesitzerAuswerten(BefehlImSchritt(verbindung, BefehlZuechternummer, Besitzerabfrage));
    if (!besitzer)
        return std::nullopt;
    if (besitzer->leer) {
        Melden(QStringLiteral("Das angeschlossene Bediengerät enthält keine Züchterdaten!"));
        return std::nullopt;
    }
    Einheit einheit;
    einheit.nummern = {ZahlLesen(besitzer->kv()), ZahlLesen(besitzer->rv()),
                       ZahlLesen(besitzer->verein()), ZahlLesen(besitzer->znr())};
    vorhanden = ZüchterFinden(db, einheit.nummern);
    if (vorhanden) {
        if (!Aktualisieren(db, *vorhanden, QStringLiteral("Bediengerät")))
            return std::nullopt;
        AktZüchterID = *vorhanden;
    } else if (einheit.nummern.verein == 0 || einheit.nummern.zNr == 0) {
        Melden(QStringLiteral("Vereins- oder Züchternummer im Bediengerät ist gleich Null !!!\n"
                              "Gerät kann nicht rekonstruiert werden."));
        return std::nullopt;
    } else {
        AktZüchterID = -1;
    }
    if (!EinzelheitenLesen(verbindung, einheit) || !TabelleLesen(verbindung, einheit))
        return std::nullopt;
    return einheit;
}

// The existing fancier's name, serial number and coordinates where the unit gave another
// value; a field without a value counts as different. A value the unit did not give (an empty
// name or serial number, a coordinate 0) leaves the stored one.
void ZüchterAktualisieren(Datenbankverbindung& db, qint32 id, const Einheit& einheit)
{
    Datensatzgruppe züchter =
        db.Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE ID=?"), {id}, Zugriff::Ändern);
    if (züchter.Ende())
        NichtMehrAktuell(QStringLiteral("Daten sind"));
    züchter.Bearbeiten();
    const auto setzen = [&züchter](const char* feld, const QVariant& wert, bool gegeben) {
        const QVariant alt = züchter.Wert(feld);
        if (gegeben && (alt.isNull() || alt.toString() != wert.toString()))
            züchter.Setzen(feld, wert);
    };
    setzen("Name", einheit.name, !einheit.name.isEmpty());
    setzen("Länge", einheit.koordinaten.länge, einheit.koordinaten.länge != 0);
    setzen("Breite", einheit.koordinaten.breite, einheit.koordinaten.breite != 0);
    setzen("Seriennummer", einheit.seriennummer, !einheit.seriennummer.isEmpty());
    züchter.Speichern();
}

// The base device's transponder row with its version text.
void TransponderSchreiben(Datenbankverbindung& db, qint32 id, const Versionsantwort& version)
{
    const QString transponder = QString::fromLatin1(version.transponder);
    Datensatzgruppe zeile = db.Abfrage(
        QStringLiteral("SELECT * FROM BGTransponder WHERE ZID=? AND Transponder=? ORDER BY ZID"),
        {id, transponder}, Zugriff::Ändern);
    if (zeile.Ende()) {
        zeile.Hinzufügen();
        zeile.Setzen("ZID", id);
        zeile.Setzen("Transponder", transponder);
    } else {
        zeile.Bearbeiten();
    }
    zeile.Setzen("Version", QString::fromLatin1(version.versionstext));
    zeile.Speichern();
}

// Writes what the unit told: the fancier (created or updated), his transponder, his pigeons.
void EinheitSchreiben(Datenbankverbindung& db, const Einheit& einheit,
                      std::optional<qint32> vorhanden)
{
    Transaktion transaktion(db);
    qint32 id = 0;
    {
        Sanduhr sanduhr;
        if (vorhanden) {
            id = *vorhanden;
            if (einheit.version.erkannt)
                ZüchterAktualisieren(db, id, einheit);
        } else {
            const Koordinaten& k = einheit.koordinaten;
            id = ZüchterAnlegen(
                db, einheit.nummern,
                {{QStringLiteral("Name"),
                  einheit.version.erkannt ? Eingabetext(einheit.name) : Rekonstruiert},
                 {QStringLiteral("Länge"), k.länge},
                 {QStringLiteral("Breite"), k.breite},
                 {QStringLiteral("Seriennummer"), Eingabetext(einheit.seriennummer)}},
                QStringLiteral("Daten sind"));
        }
        AktZüchterID = id;
        if (einheit.version.mitUhrenzeiten)
            TransponderSchreiben(db, id, einheit.version);
    }
    ListeZeigen(id);
    if (!einheit.tabelle) {
        transaktion.Bestätigen();
        return;
    }
    ZuordnungenÜbernehmen(db, id, *einheit.tabelle);
    transaktion.Bestätigen();
    MsgBox(QStringLiteral("Züchterdaten und Taubenzuordnungen wurden rekonstruiert."),
           vbInformation);
}

// ---- the terminal ----

void TerminalSchreiben(Datenbankverbindung& db, const QByteArray& antwort)
{
    const auto byte = [&antwort](int i) { return qint64(quint8(antwort[i])); };
    // Positions, the regional number and the count are 16-bit signed numbers.
    AlsInteger(double(antwort.size() - 1));
    const qint16 anzahl = AlsInteger(double(byte(6) * 256 + byte(7)));
    if (double(antwort.size() - 9) / 15 != anzahl) {
        Melden(QStringLiteral("Daten vom TauRIS-System wurden nicht ordnungsgemäß übertragen!\n"
                              "Sie müssen den Vorgang eventuell erneut durchgeführen."));
        return;
    }
    const Züchternummern n{AlsInteger(double(byte(1) * 256 + byte(2))), byte(3), byte(4), byte(5)};

    Transaktion transaktion(db);
    std::optional<qint32> id = ZüchterFinden(db, n);
    if (id) {
        if (!Aktualisieren(db, *id, QStringLiteral("Terminal")))
            return;
    } else if (n.kv == 0 || n.rv == 0 || n.verein == 0 || n.zNr == 0) {
        Melden(QStringLiteral("KV-, RV-, Vereins- oder Züchternummer ist gleich Null !!!\n"
                              "Terminaldaten kann nicht rekonstruiert werden."));
        return;
    } else {
        id = ZüchterAnlegen(
            db, n, {{QStringLiteral("Name"), Rekonstruiert}, {QStringLiteral("Aktiv"), false}},
            QStringLiteral("Züchterdaten sind"));
    }
    AktZüchterID = *id;
    ListeZeigen(*id);
    QCoreApplication::processEvents();

    int fehler = 0;
    bool abgebrochen = false;
    {
        Fortschritt lauf(Tabellenstatus);
        Taubenabgleich abgleich(db, *id, false);
        for (int k = 0; k < anzahl; ++k) {
            const int anfang = 8 + k * ZuordnungssatzLänge;
            for (int position = anfang; position < anfang + ZuordnungssatzLänge; ++position)
                lauf.Zeigen(static_cast<int>(
                    RundenGerade(double(position) * 99 / double(antwort.size() - 1))));
            Terminalring ring;
            if (!TaurisRingDekodieren(antwort.mid(anfang, ZuordnungssatzLänge), ring)) {
                const bool weiter =
                    MsgBox(QStringLiteral("Fehler beim Ermitteln der Verbandsnummer oder el. "
                                          "Ringnummer!\nSoll der Vorgang fortgesetzt werden?"),
                           vbYesNo | vbExclamation) == vbYes;
                if (weiter) {
                    ++fehler;
                    continue;
                }
                // This record and every later one are not rebuilt.
                fehler += anzahl - k;
                abgebrochen = true;
                break;
            }
            const QString jahr = QStringLiteral(" %1 ").arg(ring.jahrgang, 2, 10, QLatin1Char('0'));
            const QString ringtext =
                (ring.verband == 0 ? ring.land.left(3).leftJustified(3, QLatin1Char(' '))
                                   : QStringLiteral("0") +
                                         QString::number(ring.verband).rightJustified(4, u'0')) +
                jahr + QString::number(ring.lfdNr) + ring.geschlecht;
            // The country code whole and trimmed, as it is sought the next time.
            abgleich.Übernehmen({ring.land.trimmed(), ring.jahrgang, ring.verband, ring.lfdNr},
                                ring.geschlecht, ring.eRing, ringtext);
        }
        transaktion.Bestätigen();
    }
    const QString zahl =
        QStringLiteral("%1 Taubenzuordnungen konnten nicht rekonstruiert werden!").arg(fehler);
    if (abgebrochen)
        Melden(QStringLiteral("Vorgang wurde abgebrochen.\n") + zahl);
    else if (fehler > 0)
        Melden(QStringLiteral("Vorgang ist abgeschlossen.\n") + zahl);
    else
        MsgBox(QStringLiteral("Züchterdaten und Taubenzuordnungen wurden erfolgreich "
                              "rekonstruiert."),
               vbInformation);
}

} // namespace

void ZuordnungenÜbernehmen(Datenbankverbindung& db, qint32 züchterID,
                           const QList<QByteArray>& einträge)
{
    Fortschritt lauf(Tabellenstatus);
    Taubenabgleich abgleich(db, züchterID, true);
    const double n = double(einträge.size());
    for (qsizetype i = 1; i <= einträge.size(); ++i) {
        lauf.Zeigen(static_cast<int>(RundenGerade(double(i) / (n / 99))));
        const Zuordnungseintrag e = ZuordnungseintragLesen(einträge[i - 1]);
        abgleich.Übernehmen({e.land, e.jahrgang, e.verband, e.lfdNr}, e.geschlecht, e.eRing,
                            e.ringtext);
    }
}

bool Rekonstruieren(Datenbankverbindung& db, Plovaverbindung& verbindung)
{
    bool erkannt = false;
    try {
        std::optional<Einheit> einheit;
        std::optional<qint32> vorhanden;
        {
            const Portschluss schluss(verbindung);
            if (!PlovaErkennen(verbindung))
                return false;
            erkannt = true;
            einheit = EinheitLesen(db, verbindung, vorhanden);
        }
        if (einheit)
            EinheitSchreiben(db, *einheit, vorhanden);
    } catch (const Verworfen&) {
        ListeZeigen(AktZüchterID);
    } catch (const Fehler& fehler) {
        Fehlschlag(fehler);
    }
    return erkannt;
}

bool TaurisRekonstruieren(Datenbankverbindung& db)
{
    bool terminal = false;
    try {
        // The line is closed however the run ends, the error trap included.
        const auto schließen = qScopeGuard([] { TaurisPortSchließen(); });
        if (!TaurisPortOeffnen())
            return false;
        QByteArray antwort;
        {
            const Geräteschritt schritt(QStringLiteral("Systemerkennung..."));
            antwort = TaurisAbfrage(TaurisErkennung);
            TaurisPortSchließen();
        }
        if (antwort.size() < 9)
            return false;
        terminal = true;
        TerminalSchreiben(db, antwort);
    } catch (const Verworfen&) {
        ListeZeigen(AktZüchterID);
    } catch (const Fehler& fehler) {
        Fehlschlag(fehler);
    }
    return terminal;
}
