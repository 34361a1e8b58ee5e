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
#include "Taubenabgleich.h"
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
// `FremdVerein`. Planned before the questions, which name him, and created in the transaction.
class NeuerZüchter : public Feldzugriff
{
public:
    NeuerZüchter(Datenbankverbindung& db, const Züchternummern& n,
                 const QList<std::pair<QString, QVariant>>& felder)
        : m_nummern(n)
    {
        const Datensatzgruppe verband = db.Abfrage(QStringLiteral("SELECT * FROM RV"));
        m_fremd =
            verband.Wert("KVNr").toLongLong() != n.kv || verband.Wert("RVNr").toLongLong() != n.rv;
        m_felder = {{QStringLiteral("KV"), n.kv},
                    {QStringLiteral("RV"), n.rv},
                    {QStringLiteral("VNr"), m_fremd ? 100 : n.verein},
                    {QStringLiteral("FremdVerein"), m_fremd ? n.verein : 0},
                    {QStringLiteral("ZNr"), n.zNr}};
        m_felder += felder;
    }

    QVariant Wert(const QString& feld) const override
    {
        for (const auto& [name, wert] : m_felder)
            if (name.compare(feld, Qt::CaseInsensitive) == 0)
                return wert;
        return {};
    }

    // Found again afterwards; the stop "`stopp` nicht mehr aktuell!" when he is not.
    qint32 Anlegen(Datenbankverbindung& db, const QString& stopp) const
    {
        if (!m_fremd &&
            db.Einzelwert(QStringLiteral("SELECT VNr FROM Vereine WHERE VNr=?"), {m_nummern.verein})
                .isNull())
            db.Ausführen(QStringLiteral("INSERT INTO Vereine (VNr,Name) VALUES (?,?)"),
                         {m_nummern.verein, Rekonstruiert});
        QStringList namen;
        QStringList platz;
        QVariantList werte;
        for (const auto& [name, wert] : m_felder) {
            namen.append(name);
            platz.append(QStringLiteral("?"));
            werte.append(wert);
        }
        db.Ausführen(QStringLiteral("INSERT INTO Züchter (%1) VALUES (%2)")
                         .arg(namen.join(u','), platz.join(u',')),
                     werte);
        const auto id = ZüchterFinden(db, m_nummern);
        if (!id)
            NichtMehrAktuell(stopp);
        return *id;
    }

private:
    Züchternummern m_nummern;
    bool m_fremd = false;
    QList<std::pair<QString, QVariant>> m_felder;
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

// The questions on the table's pigeons, with progress, before anything is written.
void TabelleVormerken(Taubenabgleich& abgleich, const QList<QByteArray>& einträge)
{
    Fortschritt lauf(Tabellenstatus);
    const double n = double(einträge.size());
    for (qsizetype i = 1; i <= einträge.size(); ++i) {
        lauf.Zeigen(static_cast<int>(RundenGerade(double(i) / (n / 99))));
        abgleich.Vormerken(Tabelleneintrag(einträge[i - 1]));
    }
}

// How the questions name the fancier: as stored, or as he will be created.
QString Züchtertext(Datenbankverbindung& db, std::optional<qint32> vorhanden,
                    const std::optional<NeuerZüchter>& neu)
{
    return vorhanden ? ZuechterNummerText(db, *vorhanden, true) : ZuechterNummerText(*neu, true);
}

// Writes what the unit told: the fancier (created or updated), his transponder, his pigeons,
// in one transaction after every question on the pigeons; the list and the closing message
// follow the commit.
void EinheitSchreiben(Datenbankverbindung& db, const Einheit& einheit,
                      std::optional<qint32> vorhanden)
{
    std::optional<NeuerZüchter> neu;
    if (!vorhanden) {
        const Koordinaten& k = einheit.koordinaten;
        neu.emplace(db, einheit.nummern,
                    QList<std::pair<QString, QVariant>>{
                        {QStringLiteral("Name"),
                         einheit.version.erkannt ? Eingabetext(einheit.name) : Rekonstruiert},
                        {QStringLiteral("Länge"), k.länge},
                        {QStringLiteral("Breite"), k.breite},
                        {QStringLiteral("Seriennummer"), Eingabetext(einheit.seriennummer)}});
    }
    std::optional<Taubenabgleich> abgleich;
    if (einheit.tabelle) {
        abgleich.emplace(db, vorhanden.value_or(-1), Züchtertext(db, vorhanden, neu), true);
        TabelleVormerken(*abgleich, *einheit.tabelle);
    }
    qint32 id = 0;
    {
        Sanduhr sanduhr;
        Transaktion transaktion(db);
        if (vorhanden) {
            id = *vorhanden;
            if (einheit.version.erkannt)
                ZüchterAktualisieren(db, id, einheit);
        } else {
            id = neu->Anlegen(db, QStringLiteral("Daten sind"));
        }
        if (einheit.version.mitUhrenzeiten)
            TransponderSchreiben(db, id, einheit.version);
        if (abgleich)
            abgleich->Schreiben(id);
        transaktion.Bestätigen();
    }
    AktZüchterID = id;
    ListeZeigen(id);
    if (einheit.tabelle)
        MsgBox(QStringLiteral("Züchterdaten und Taubenzuordnungen wurden rekonstruiert."),
               vbInformation);
}

// ---- the terminal ----

// The owner's questions and the records' questions before anything is written, then the
// owner (when he is new) and the pigeons in one transaction; the list and the closing message
// follow the commit.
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

    std::optional<qint32> id = ZüchterFinden(db, n);
    std::optional<NeuerZüchter> neu;
    if (id) {
        if (!Aktualisieren(db, *id, QStringLiteral("Terminal")))
            return;
    } else if (n.kv == 0 || n.rv == 0 || n.verein == 0 || n.zNr == 0) {
        Melden(QStringLiteral("KV-, RV-, Vereins- oder Züchternummer ist gleich Null !!!\n"
                              "Terminaldaten kann nicht rekonstruiert werden."));
        return;
    } else {
        neu.emplace(db, n,
                    QList<std::pair<QString, QVariant>>{{QStringLiteral("Name"), Rekonstruiert},
                                                        {QStringLiteral("Aktiv"), false}});
    }

    int fehler = 0;
    bool abgebrochen = false;
    Taubenabgleich abgleich(db, id.value_or(-1), Züchtertext(db, id, neu), false);
    {
        Fortschritt lauf(Tabellenstatus);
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
            abgleich.Vormerken({{ring.land.trimmed(), ring.jahrgang, ring.verband, ring.lfdNr},
                                ring.geschlecht,
                                ring.eRing,
                                ringtext});
        }
    }
    {
        Sanduhr sanduhr;
        Transaktion transaktion(db);
        if (neu)
            id = neu->Anlegen(db, QStringLiteral("Züchterdaten sind"));
        abgleich.Schreiben(*id);
        transaktion.Bestätigen();
    }
    AktZüchterID = *id;
    ListeZeigen(*id);
    QCoreApplication::processEvents();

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

// The stop's message once its transaction is undone, and the list as the database holds it.
void Gestoppt(const Rekonstruktionsstopp& stopp)
{
    Melden(stopp.meldung);
    ListeZeigen(AktZüchterID);
}

} // namespace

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
    } catch (const Rekonstruktionsstopp& stopp) {
        Gestoppt(stopp);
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
    } catch (const Rekonstruktionsstopp& stopp) {
        Gestoppt(stopp);
    } catch (const Fehler& fehler) {
        Fehlschlag(fehler);
    }
    return terminal;
}
