#include "Uebernahme.h"

#include "Ausleseprotokoll.h"
#include "Datenbankverbindung.h"
#include "Fehleranzeige.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Uebernahmeschritte.h"
#include "ZuechterNummerText.h"
#include "Zwischendaten.h"

#include <utility>
#include <vector>

namespace Uebernahme {

Variante PlovaSammeln()
{
    return {.quelle = Quelle::Bediengerät,
            .status = Zwischendaten::StatusBediengerät,
            .uhren = Uhrenwahl::Behalten,
            .uhrnummer = Uhrnummernwahl::Transponder,
            .geheimzahlTitel = QStringLiteral("Abweichende Geheimzahl!"),
            .berichtEingerückt = false,
            .dreiAntworten = true,
            .endeFürVerschwundene = true,
            .grenzprüfungProtokoll = true};
}

Variante PlovaEchtzeit()
{
    Variante variante = PlovaSammeln();
    variante.uhren = Uhrenwahl::Neubauen;
    variante.grenzprüfungProtokoll = false;
    return variante;
}

Variante TaurisSammeln()
{
    return {.quelle = Quelle::Terminal,
            .status = {},
            .uhren = Uhrenwahl::Terminal,
            .uhrnummer = Uhrnummernwahl::Terminal,
            .geheimzahlTitel = QStringLiteral("Falsche Ringcodierung!"),
            .berichtEingerückt = false,
            .dreiAntworten = false,
            .endeFürVerschwundene = false,
            .grenzprüfungProtokoll = true};
}

Variante TaurisEchtzeit()
{
    Variante variante = TaurisSammeln();
    variante.berichtEingerückt = true;
    variante.grenzprüfungProtokoll = false;
    return variante;
}

Variante Basisgerät()
{
    return {.quelle = Quelle::Bediengerät,
            .status = Zwischendaten::StatusBasisgerät,
            .uhren = Uhrenwahl::NurEins,
            .uhrnummer = Uhrnummernwahl::Eins,
            .geheimzahlTitel = QStringLiteral("Abweichende Geheimzahl!"),
            .berichtEingerückt = true,
            .dreiAntworten = false,
            .endeFürVerschwundene = true,
            .grenzprüfungProtokoll = false};
}

namespace {

// Ends the run after Abbrechen (or the OK of the OK-only question).
struct Abbruch
{
};

// The error trap: the protocol line and the question. The three-answer form writes the line
// first; the OK-only form (also `nurOk`) after the message, and always ends the run.
Fehlerantwort Fehlerfalle(Lauf& lauf, const Fehler& fehler, bool nurOk = false)
{
    const QString zeile =
        QStringLiteral("Laufzeitfehler %1: %2").arg(fehler.Nummer()).arg(fehler.Beschreibung());
    const QString text = Fehlertext(fehler);
    if (lauf.variante.dreiAntworten && !nurOk) {
        lauf.fenster.Protokoll(zeile);
        return lauf.fenster.Fehlerfrage(text, true);
    }
    lauf.fenster.Fehlerfrage(text, false);
    lauf.fenster.Protokoll(zeile);
    return Fehlerantwort::Abbrechen;
}

// Runs `vorgang` under the error trap: Wiederholen runs it again, Ignorieren returns false,
// Abbrechen throws Abbruch.
template <typename Vorgang> bool MitFehlerfalle(Lauf& lauf, Vorgang&& vorgang)
{
    for (;;) {
        try {
            vorgang();
            return true;
        } catch (const Fehler& fehler) {
            switch (Fehlerfalle(lauf, fehler)) {
            case Fehlerantwort::Wiederholen:
                continue;
            case Fehlerantwort::Ignorieren:
                return false;
            case Fehlerantwort::Abbrechen:
                throw Abbruch{};
            }
        }
    }
}

// The changed PINs of a committed step: each question, and its report, under a trap of its own,
// so that a failure there (a printer failing) repeats only the question or the report, and
// neither runs the committed step again nor takes back its counts.
void GeheimzahlenMelden(Lauf& lauf)
{
    for (const Geheimzahlfund& fund : std::exchange(lauf.geheimzahlfunde, {})) {
        bool drucken = false;
        if (MitFehlerfalle(lauf, [&] { drucken = GeheimzahlFragen(lauf, fund); }) && drucken)
            MitFehlerfalle(lauf, [&] { GeheimzahlberichtDrucken(lauf, fund); });
    }
}

// Runs one step in a transaction of its own, committed before anything asks the clerk: a
// question waiting inside it would keep every other program from writing. A failure undoes the
// step and its counts and asks: Wiederholen runs it again, Ignorieren returns false, Abbrechen
// throws Abbruch. A changed PIN that the step found is asked about after its commit
// (GeheimzahlenMelden). A step that asks between its own writes (`eigeneTransaktion` off) runs
// without one.
template <typename Schritt>
bool Ausführen(Lauf& lauf, Schritt&& schritt, bool eigeneTransaktion = true)
{
    const bool ausgeführt = MitFehlerfalle(lauf, [&] {
        const Zähler vorher = lauf.zähler;
        try {
            if (eigeneTransaktion) {
                Transaktion transaktion(lauf.db);
                schritt();
                // The fancier's race record counts the pigeons new to the race in the step
                // that adds them: what is committed always holds its count.
                TGesetztErhöhen(lauf, lauf.züchter, lauf.zähler.tauben - vorher.tauben);
                transaktion.Bestätigen();
            } else {
                schritt();
            }
        } catch (const Fehler&) {
            lauf.zähler = vorher;
            lauf.geheimzahlfunde.clear();
            throw;
        }
    });
    if (ausgeführt)
        GeheimzahlenMelden(lauf);
    return ausgeführt;
}

std::vector<Bediengerätezeile> BediengerätezeilenLesen(Lauf& lauf, std::optional<qint32> züchter)
{
    QStringList bedingungen;
    QVariantList parameter;
    if (lauf.argument != Alle) {
        // Rows staged without a site code form the group of the empty code.
        if (lauf.argument.isEmpty()) {
            bedingungen << QStringLiteral("IFNULL(OrtsID, '')=''");
        } else {
            bedingungen << QStringLiteral("OrtsID=?");
            parameter << lauf.argument;
        }
    }
    if (züchter) {
        bedingungen << QStringLiteral("ZüchterID=?");
        parameter << *züchter;
    }
    QString sql = QStringLiteral("SELECT ZüchterID, Ring, Uhrzeit, Tag, Wettdaten, Status, "
                                 "transponder FROM PlovaDaten");
    if (!bedingungen.isEmpty())
        sql += QStringLiteral(" WHERE ") + bedingungen.join(QStringLiteral(" AND "));
    Datensatzgruppe rs =
        lauf.db.Abfrage(sql + QStringLiteral(" ORDER BY ZüchterID, rowid"), parameter);
    std::vector<Bediengerätezeile> zeilen;
    for (; !rs.Ende(); rs.ZumNächsten())
        zeilen.push_back({static_cast<qint32>(rs.Zahl("ZüchterID")), rs.Wert("Ring"),
                          rs.Wert("Uhrzeit"), rs.Wert("Tag"), rs.Wert("Wettdaten"),
                          rs.Wert("Status"), rs.Wert("transponder")});
    return zeilen;
}

std::vector<Terminalzeile> TerminalzeilenLesen(Lauf& lauf)
{
    Datensatzgruppe rs = lauf.db.Abfrage(
        QStringLiteral("SELECT ZüchterID, UhrNr, Gestellt, Kontrolle, Kontrollschlag, "
                       "Taubenflugdaten, Version FROM TaurisDaten ORDER BY ZüchterID, rowid"));
    std::vector<Terminalzeile> zeilen;
    for (; !rs.Ende(); rs.ZumNächsten())
        zeilen.push_back({static_cast<qint32>(rs.Zahl("ZüchterID")),
                          static_cast<int>(rs.Zahl("UhrNr")), rs.Wert("Gestellt"),
                          rs.Wert("Kontrolle"), rs.Wert("Kontrollschlag"),
                          rs.Wert("Taubenflugdaten").toByteArray(), rs.Wert("Version").toString()});
    return zeilen;
}

void Prozent(Lauf& lauf, size_t position, size_t anzahl)
{
    lauf.fenster.AnzeigeProzent(static_cast<int>((position + 1) * 100 / anzahl));
}

// The fancier change up to his rows: heading, the test, and for a missing fancier the message,
// the line and the deletion of his staged rows. True when he exists; a test passed over after
// a failure takes none of his rows and deletes nothing.
bool ZüchterBeginnen(Lauf& lauf, qint32 züchterID)
{
    lauf.züchter = züchterID;
    lauf.zähler = {};
    lauf.fenster.Protokoll(QStringLiteral("Flugdaten des Züchters: ") +
                           ZuechterNummerText(lauf.db, züchterID, true));
    bool vorhanden = false;
    if (!Ausführen(lauf, [&] { vorhanden = ZüchterVorhanden(lauf, züchterID); }))
        return false;
    if (vorhanden)
        return true;
    lauf.fenster.Meldung(QStringLiteral("Flugdaten von nicht mehr existierenden Züchtern "
                                        "gefunden!\nDiese Daten werden gelöscht!"),
                         vbCritical);
    lauf.fenster.Protokoll(
        QStringLiteral("Fehler: Flugdaten von nicht mehr existierenden Züchtern gefunden!"));
    Ausführen(lauf, [&] { StagingLöschen(lauf, züchterID); });
    return false;
}

void ZüchterBeenden(Lauf& lauf, qint32 züchterID)
{
    // The limit check asks between its writes.
    Ausführen(
        lauf, [&] { Grenzprüfung(lauf, züchterID); }, false);
    lauf.fenster.Protokoll(QStringLiteral("Übernommen: %1 Tauben, davon %2 konstatiert.")
                               .arg(lauf.zähler.tauben)
                               .arg(lauf.zähler.konstatiert));
    lauf.fenster.Protokoll(QString(130, QLatin1Char('-')));
}

// The control units' rows, one fancier after the other.
void BediengeräteUebernehmen(Lauf& lauf, const std::vector<Bediengerätezeile>& zeilen)
{
    for (size_t i = 0; i < zeilen.size();) {
        const qint32 züchterID = zeilen[i].züchterID;
        Prozent(lauf, i, zeilen.size());
        const bool vorhanden = ZüchterBeginnen(lauf, züchterID);
        if (vorhanden)
            Ausführen(lauf, [&] {
                Zuechterflugdaten_anlegen(lauf, züchterID);
                Uhren_uebernehmen(lauf, züchterID);
            });
        for (bool erste = true; i < zeilen.size() && zeilen[i].züchterID == züchterID;
             ++i, erste = false) {
            if (!erste)
                Prozent(lauf, i, zeilen.size());
            const Bediengerätezeile& zeile = zeilen[i];
            if (vorhanden && lauf.variante.status.contains(zeile.status.toString()))
                Ausführen(lauf, [&] { ZeileUebernehmen(lauf, zeile); });
        }
        if (vorhanden || lauf.variante.endeFürVerschwundene)
            ZüchterBeenden(lauf, züchterID);
    }
}

// The terminal read-outs, one after the other.
void TerminalsUebernehmen(Lauf& lauf, const std::vector<Terminalzeile>& zeilen)
{
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const Terminalzeile& zeile = zeilen[i];
        Prozent(lauf, i, zeilen.size());
        if (!ZüchterBeginnen(lauf, zeile.züchterID)) {
            if (lauf.variante.endeFürVerschwundene)
                ZüchterBeenden(lauf, zeile.züchterID);
            continue;
        }
        Ausführen(lauf, [&] {
            Zuechterflugdaten_anlegen(lauf, zeile.züchterID);
            TaurisUhr_uebernehmen(lauf, zeile);
        });
        const int länge = Zwischendaten::SatzformAusVersion(zeile.version).länge;
        for (qsizetype stelle = 0; stelle < zeile.sätze.size(); stelle += länge) {
            const QByteArray satz = zeile.sätze.mid(stelle, länge);
            Ausführen(lauf, [&] { SatzUebernehmen(lauf, zeile, satz); });
        }
        ZüchterBeenden(lauf, zeile.züchterID);
    }
}

// Runs `teil` up to the user's Abbrechen: false when it came.
template <typename Teil> bool OhneAbbruch(Teil&& teil)
{
    try {
        teil();
        return true;
    } catch (const Abbruch&) {
        return false;
    }
}

// Reads the race and the selection; false when the run is to end.
template <typename Zeilen> bool Vorbereiten(Lauf& lauf, Zeilen&& lesen)
{
    try {
        return Ausführen(lauf, [&] {
            Einrichten(lauf);
            lesen();
        });
    } catch (const Abbruch&) {
        return false;
    }
}

// The window busy for the run; its progress panel off and the pointer normal however the run
// ends, an error that leaves it included.
class Beschäftigung
{
public:
    explicit Beschäftigung(Uebernahmefenster& fenster) : m_fenster(fenster)
    {
        m_fenster.Beschäftigt(true);
    }
    ~Beschäftigung()
    {
        m_fenster.AnzeigeAus();
        m_fenster.Beschäftigt(false);
    }
    Beschäftigung(const Beschäftigung&) = delete;
    Beschäftigung& operator=(const Beschäftigung&) = delete;

private:
    Uebernahmefenster& m_fenster;
};

} // namespace

void Uebernehmen(Datenbankverbindung& db, const Variante& variante, const QString& argument,
                 Uebernahmefenster& fenster, std::optional<qint32> züchter)
{
    Lauf lauf{db, variante, fenster, argument};
    const bool terminal = variante.quelle == Quelle::Terminal;
    const Beschäftigung beschäftigung(fenster);
    fenster.Status(
        (terminal ? QStringLiteral("TauRIS") : QStringLiteral("PLOVA")) +
        QStringLiteral("-Flugdaten für den Flug %1 werden übernommen...").arg(AktFlugnummer));
    std::vector<Bediengerätezeile> bediengeräte;
    std::vector<Terminalzeile> terminals;
    const bool bereit = Vorbereiten(lauf, [&] {
        if (terminal)
            terminals = TerminalzeilenLesen(lauf);
        else
            bediengeräte = BediengerätezeilenLesen(lauf, züchter);
    });
    if (bereit) {
        // The log stays confirmed whatever follows.
        AusleseProtokoll_bestaetigen(db);
        fenster.AnzeigeEin();
        try {
            // Each step is committed as it ends: after Abbrechen the steps done before stay.
            OhneAbbruch([&] {
                if (terminal)
                    TerminalsUebernehmen(lauf, terminals);
                else
                    BediengeräteUebernehmen(lauf, bediengeräte);
            });
        } catch (const Fehler& fehler) {
            // A failure outside the steps (reading a fancier's name): nothing to repeat.
            Fehlerfalle(lauf, fehler, true);
        }
    }
}

} // namespace Uebernahme
