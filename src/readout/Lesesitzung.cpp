#include "Lesesitzung.h"

#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Echtzeitlauf.h"
#include "Fehler.h"
#include "Globale.h"
#include "Klubabschlaglesen.h"
#include "Plovaverbindung.h"
#include "Portumschaltung.h"
#include "Portzuordnung.h"
#include "Programmschnittstelle.h"
#include "SerielleSchnittstelle.h"
#include "Taurisverbindung.h"
#include "Terminallesen.h"
#include "Verbindungsaufbau.h"
#include "Zeitdienst.h"

#include <QCoreApplication>
#include <QDebug>
#include <QScopeGuard>
#include <optional>

namespace {

// ">5" and the reply listened for on the terminal's open port; the busy pointer only while a
// reply comes in. However the reply ends, the pointer is normal and then the port closed.
// Nothing when the terminal's line went away meanwhile (error 57 out of the line itself).
std::optional<QByteArray> Terminalantwort(Leseanzeige& anzeige)
{
    const auto schließen = qScopeGuard([] { TaurisPortSchließen(); });
    std::optional<Sanduhr> sanduhr;
    try {
        return TaurisAbfrage(TaurisAuslesen, false, [&](const QByteArray& bisher) {
            if (bisher.size() <= 4 || sanduhr)
                return;
            sanduhr.emplace();
            anzeige.VerbindungZeigen(Leseanzeige::Verbindung::TerminalLiest);
            anzeige.StatusSetzen(Echtzeitlauf::Terminalstatus(bisher));
            anzeige.Neuzeichnen();
        });
    } catch (const Fehler& fehler) {
        const SerielleSchnittstelle* comm = CommHolen();
        if (fehler.Nummer() != Fehlernummer::Gerätefehler || !comm || !comm->Getrennt())
            throw;
        return std::nullopt;
    }
}

// The fancier a reader found becomes the current one; without one it stays as it was.
void ZüchterMerken(std::optional<qint32> züchter)
{
    if (züchter)
        AktZüchterID = *züchter;
}

} // namespace

Lesesitzung::Lesesitzung(Fenster& fenster, Uhrreferenz& referenz, Regeln regeln)
    : m_fenster(fenster), m_referenz(referenz), m_regeln(regeln)
{
}

void Lesesitzung::Bewacht(Fenster& fenster, const std::function<void()>& sitzung)
{
    try {
        sitzung();
    } catch (const std::exception& ausnahme) {
        AusnahmeProtokollierenAbweisungZeigen(ausnahme);
        fenster.Entladen();
    }
}

void Lesesitzung::Pause(int millisekunden)
{
    // Short steps, so that a stop ends it soon; between events the process sleeps.
    const Zeitdienst::Frist frist(millisekunden);
    while (!frist.Abgelaufen() && !m_fenster.Angehalten())
        Zeitdienst::Ruhen(20);
}

QString Lesesitzung::Getrennttext(int port)
{
    return QStringLiteral("Leitung COM%1 getrennt. Warte auf erneutes Anschließen...").arg(port);
}

bool Lesesitzung::Verbinden()
{
    if (m_regeln.klubabschlag && m_fenster.Modus() == Lesemodus::Klubabschlag)
        KlubprogrammStarten(false);
    if (!m_regeln.klubabschlag && m_regeln.direkt &&
        !ProtokolliertPrüfenAbweisungZeigen([this] { return PortÖffnen(false); })) {
        m_fenster.Entladen();
        return false;
    }
    return true;
}

bool Lesesitzung::Durchlaeufe()
{
    // The own port of direct mode, or the unit's port of a polled pass without a terminal, is
    // closed however the passes end, and no unit is connected on it any more.
    const auto schließen = qScopeGuard([] {
        Plovaverbindung& verbindung = PlovaHolen();
        verbindung.PortSchließen();
        verbindung.BGVerbunden = false;
    });
    Leseanzeige& anzeige = m_fenster.Anzeige();
    while (true) {
        if (EigeneLeitungFrei()) {
            bool weiter = true;
            ProtokolliertÜbergehenAbweisungZeigen([&] { weiter = EigeneLeitungLesen(); });
            if (!weiter)
                return false;
            // A step that failed halfway leaves neither the window nor its close button off.
            anzeige.FreigebenSetzen(true);
            anzeige.SchließenFreigeben();
            if (!m_regeln.direkt && m_fenster.Angehalten())
                return true;
        }
        if (m_regeln.klubabschlag && !KlubabschlagprogrammBedienen())
            return false;
        if (m_fenster.Angehalten())
            return true;
    }
}

bool Lesesitzung::EigeneLeitungFrei() const
{
    return !m_regeln.klubabschlag || ProtokolliertPrüfenAbweisungZeigen([this] {
        return m_fenster.Modus() == Lesemodus::EigeneLeitung && !m_fenster.ModusGewechselt() &&
               !modKlubabschlag::AltesBG_vorhanden();
    });
}

bool Lesesitzung::EigeneLeitungLesen()
{
    Leseanzeige& anzeige = m_fenster.Anzeige();
    Plovaverbindung& verbindung = PlovaHolen();
    const std::optional<int> getrennt = m_getrennt;
    anzeige.StatusSetzen(getrennt ? Getrennttext(*getrennt) : Leseanzeige::Wartetext);
    if (m_regeln.direkt) {
        if (getrennt) {
            // The clerk plugs the line in again meanwhile; the pass idles.
            Pause(1000);
            if (m_fenster.Angehalten() || !LeitungWiederÖffnen())
                return true;
        } else if (!(verbindung.PortComm && verbindung.PortComm->PortOpen())) {
            // The port stays open from pass to pass; one closed meanwhile is opened again.
            switch (LeitungÖffnen()) {
            case Leitung::Zu:
                m_fenster.Entladen();
                return false;
            case Leitung::Getrennt:
                return true;
            case Leitung::Offen:
                break;
            }
        }
        QCoreApplication::processEvents();
        if (AufLeitung([&] {
                return Verbindungsaufbau::BGKeyLesen(verbindung, anzeige,
                                                     m_regeln.leseoptionen.echtzeit);
            }))
            BediengerätAufLeitungLesen();
        return true;
    }
    // A gone line is looked for in every pass, the terminal still probed. The port is opened
    // anew in each pass: a line pulled in the pause since the last one fails to open.
    const Leitung leitung =
        getrennt ? (LeitungWiederÖffnen() ? Leitung::Offen : Leitung::Getrennt) : LeitungÖffnen();
    if (leitung == Leitung::Offen) {
        ProtokolliertÜbergehenAbweisungZeigen([&] {
            if (AufLeitung([&] { return !verbindung.PlovaVerbinden(false).isEmpty(); })) {
                anzeige.VerbindungZeigen(Leseanzeige::Verbindung::BGVerbunden);
                BediengerätAufLeitungLesen();
            }
        });
    } else if (leitung == Leitung::Zu) {
        m_fenster.Entladen();
        return false;
    }
    Pause(500);
    if (!KeinTerminal()) {
        const Leitung terminal = TerminalÖffnen();
        if (terminal == Leitung::Zu) {
            m_fenster.Entladen();
            return false;
        }
        if (terminal == Leitung::Offen) {
            TerminalLesen();
            // Between terminals too the clerk sees that the unit's line is gone.
            if (m_getrennt)
                anzeige.StatusSetzen(Getrennttext(*m_getrennt));
        }
    }
    if (!m_fenster.Angehalten())
        Pause(2000);
    return true;
}

bool Lesesitzung::AufLeitung(const std::function<bool()>& blick)
{
    try {
        return blick();
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::Gerätefehler)
            throw;
        LeitungVerloren(&fehler);
        return false;
    }
}

void Lesesitzung::BediengerätAufLeitungLesen()
{
    BediengerätLesen();
    const SerielleSchnittstelle* comm = PlovaHolen().PortComm;
    if (comm && comm->PortOpen() && comm->Getrennt())
        LeitungVerloren(nullptr);
}

void Lesesitzung::LeitungVerloren(const Fehler* fehler)
{
    Plovaverbindung& verbindung = PlovaHolen();
    const int port = verbindung.PortComm ? verbindung.PortComm->CommPort() : 0;
    verbindung.PortSchließen();
    verbindung.BGVerbunden = false;
    m_getrennt = port;
    Leseanzeige& anzeige = m_fenster.Anzeige();
    anzeige.VerbindungZeigen(Leseanzeige::Verbindung::NachBG);
    anzeige.StatusSetzen(Getrennttext(port));
    GetrenntMelden(port, fehler);
}

void Lesesitzung::GetrenntMelden(int port, const Fehler* fehler)
{
    const QString leitung = QStringLiteral("COM%1: %2").arg(port).arg(Portzuordnung::Pfad(port));
    qWarning().noquote() << QStringLiteral("Leitung %1 getrennt").arg(leitung);
    if (fehler)
        m_fenster.Anzeige().Meldung(QStringLiteral("Fehler %1 ist aufgetreten!\n%2 (%3)")
                                        .arg(fehler->Nummer())
                                        .arg(fehler->Beschreibung(), leitung),
                                    vbExclamation);
}

bool Lesesitzung::PortÖffnen(bool still)
{
    Plovaverbindung& verbindung = PlovaHolen();
    const Öffnungsmeldung stumm = [](const QString&) {};
    bool offen = false;
    if (m_regeln.direkt)
        offen = still ? Verbindungsaufbau::PlovaPort_oeffnen(verbindung, stumm)
                      : Verbindungsaufbau::PlovaPort_oeffnen(verbindung, m_fenster.Anzeige());
    else
        offen = verbindung.PlovaPortOeffnen(still ? stumm : Öffnungsmeldung());
    if (offen) {
        m_leitungGeöffnet = true;
        m_getrennt.reset();
    }
    return offen;
}

Lesesitzung::Leitung Lesesitzung::LeitungÖffnen()
{
    const bool einmalOffen = m_leitungGeöffnet;
    if (PortÖffnen(einmalOffen))
        return Leitung::Offen;
    if (!einmalOffen)
        return Leitung::Zu;
    // Its device gone (8006), or failing as it opens: what a read on the line would have met.
    const Fehler weg(Fehlernummer::Gerätefehler);
    LeitungVerloren(&weg);
    return Leitung::Getrennt;
}

bool Lesesitzung::LeitungWiederÖffnen()
{
    if (!PortÖffnen(true))
        return false;
    m_fenster.Anzeige().StatusSetzen(Leseanzeige::Wartetext);
    return true;
}

void Lesesitzung::BediengerätLesen()
{
    Leseanzeige& anzeige = m_fenster.Anzeige();
    std::optional<qint32> züchter;
    ProtokolliertÜbergehenAbweisungZeigen([&] {
        züchter = Bediengeraetlesen::PlovaBG_auslesen(OffeneDatenbank(), PlovaHolen(), anzeige,
                                                      m_referenz, m_regeln.leseoptionen);
    });
    ZüchterMerken(züchter);
    anzeige.FreigebenSetzen(true);
    anzeige.WartenZeigen(Leseanzeige::Verbindung::NachBG);
    m_fenster.NachBediengerät(züchter);
}

Lesesitzung::Leitung Lesesitzung::TerminalÖffnen()
{
    const bool einmalOffen = m_terminalGeöffnet;
    const Öffnungsmeldung stumm = [](const QString&) {};
    if (TaurisPortOeffnen(einmalOffen ? stumm : Öffnungsmeldung())) {
        m_terminalGeöffnet = true;
        m_terminalGetrennt.reset();
        return Leitung::Offen;
    }
    if (!einmalOffen)
        return Leitung::Zu;
    if (!m_terminalGetrennt)
        TerminalVerloren();
    return Leitung::Getrennt;
}

void Lesesitzung::TerminalVerloren()
{
    const SerielleSchnittstelle* comm = CommHolen();
    const int port = comm ? comm->CommPort() : 0;
    m_terminalGetrennt = port;
    const Fehler weg(Fehlernummer::Gerätefehler);
    GetrenntMelden(port, &weg);
}

void Lesesitzung::TerminalLesen()
{
    Leseanzeige& anzeige = m_fenster.Anzeige();
    std::optional<qint32> züchter;
    ProtokolliertÜbergehenAbweisungZeigen([&] {
        const std::optional<QByteArray> antwort = Terminalantwort(anzeige);
        if (!antwort)
            TerminalVerloren();
        else if (!antwort->isEmpty())
            züchter = Terminallesen::TaurisTerminal_auslesen(
                OffeneDatenbank(), *antwort, m_fenster.ÄltereTerminalversion(), anzeige,
                m_regeln.leseoptionen.echtzeit);
    });
    ZüchterMerken(züchter);
    anzeige.WartenZeigen(Leseanzeige::Verbindung::NachTerminal);
    m_fenster.NachTerminal(züchter);
}

bool Lesesitzung::KlubabschlagprogrammBedienen()
{
    const auto klubmodus = [this] {
        return m_fenster.Modus() == Lesemodus::Klubabschlag && !m_fenster.ModusGewechselt();
    };
    if (ProtokolliertPrüfenAbweisungZeigen(
            [&] { return klubmodus() && modKlubabschlag::AltesBG_vorhanden(); }))
        ProtokolliertÜbergehenAbweisungZeigen([this] { ÜbergebenesGerätLesen(); });
    if (ProtokolliertPrüfenAbweisungZeigen(
            [&] { return klubmodus() && !modKlubabschlag::AltesBG_vorhanden(); }))
        KlubabschlagdateienAbwarten();
    if (m_fenster.ModusknopfFrei() && m_fenster.ModusGewechselt())
        return ModusUmschalten();
    return true;
}

void Lesesitzung::ÜbergebenesGerätLesen()
{
    Klubabschlaglesen::Übergabe(
        PlovaHolen(), m_fenster.Anzeige(),
        {[this] { BediengerätLesen(); },
         [this](bool eigeneLeitung) { m_fenster.ModusbildSetzen(eigeneLeitung); }});
}

void Lesesitzung::KlubabschlagdateienAbwarten()
{
    Leseanzeige& anzeige = m_fenster.Anzeige();
    QCoreApplication::processEvents();
    // Gone since (crashed, closed, ended by another copy of this program), its files would never
    // come; once the clerk closed the window, whose close ended it, it stays ended.
    if (m_klubprogrammStartbar && !m_fenster.Angehalten())
        KlubprogrammStarten(true);
    anzeige.VerbindungZeigen(Leseanzeige::Verbindung::WartenAufKlubabschlag);
    anzeige.StatusSetzen(QStringLiteral("Warte auf Clubabschlag..."));
    anzeige.Neuzeichnen();
    ProtokolliertÜbergehenAbweisungZeigen([this] { m_fenster.KlubabschlagdateienEinlesen(); });
    Pause(2000);
}

bool Lesesitzung::ModusUmschalten()
{
    using Klubabschlaglesen::Umschaltung;
    Leseanzeige& anzeige = m_fenster.Anzeige();
    QCoreApplication::processEvents();
    const bool zumKlubabschlag = m_fenster.Modus() == Lesemodus::Klubabschlag;
    const bool umschalten =
        zumKlubabschlag || !m_regeln.eigeneLeitungErstNachÜbergabe ||
        !ProtokolliertPrüfenAbweisungZeigen([] { return modKlubabschlag::AltesBG_vorhanden(); });
    // The mode button refuses clicks from the request to the end of the pause, however the step
    // ends.
    const auto frei = qScopeGuard([this] { m_fenster.UmschaltungLaeuftSetzen(false); });
    if (umschalten) {
        if (zumKlubabschlag && m_regeln.starttextBeimUmschalten)
            anzeige.StatusSetzen(Klubabschlaglesen::Starttext);
        m_fenster.UmschaltungLaeuftSetzen(true);
        // The own line, gone while the program held the port, is waited for as anywhere else.
        const auto direktÖffnen = [this] { return LeitungÖffnen() != Leitung::Zu; };
        const Umschaltung ergebnis = Klubabschlaglesen::Umschalten(
            PlovaHolen(), anzeige, zumKlubabschlag,
            m_regeln.direkt ? std::function<bool()>(direktÖffnen) : std::function<bool()>(),
            [this] { m_fenster.UmschaltungErledigt(); }, [this] { return m_fenster.Angehalten(); });
        if (ergebnis == Umschaltung::EigenerPortZu) {
            m_fenster.Entladen();
            return false;
        }
        // The clerk's switch starts a program that does not run, also after a failed start.
        if (ergebnis == Umschaltung::Erledigt && zumKlubabschlag)
            KlubprogrammStarten(true);
    }
    Pause(1000);
    return true;
}

void Lesesitzung::KlubprogrammStarten(bool nurWennWeg)
{
    // A start that failed with an error is not tried at every pass either.
    m_klubprogrammStartbar = false;
    const auto starten =
        nurWennWeg ? &Klubabschlaglesen::ProgrammSicherstellen : &Klubabschlaglesen::Starten;
    ProtokolliertÜbergehenAbweisungZeigen([&] {
        m_klubprogrammStartbar =
            starten(OffeneDatenbank(), m_fenster.Anzeige(), m_regeln.übergabeVorStartVerwerfen);
    });
}
