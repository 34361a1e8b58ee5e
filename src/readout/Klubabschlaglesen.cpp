#include "Klubabschlaglesen.h"

#include "Clubabschlagimport.h"
#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Fehler.h"
#include "Geraetedialoge.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "Leseanzeige.h"
#include "MsgBox.h"
#include "Plovaverbindung.h"
#include "Portumschaltung.h"
#include "Portzuordnung.h"
#include "SerielleSchnittstelle.h"
#include "Zeitdienst.h"
#include "modKlubabschlag.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <optional>

namespace Klubabschlaglesen {

namespace {

QString Dumpordner()
{
    return modKlubabschlag::Übergabeordner() + QStringLiteral("/org/");
}

// The name that a refused file gets in "fehler" at the `nummer`-th try: its own, then with the
// number before its ending ("b-2.txt").
QString Fehlername(const QString& name, int nummer)
{
    if (nummer == 1)
        return name;
    const QFileInfo info(name);
    const QString endung = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.completeBaseName() + u'-' + QString::number(nummer) + endung;
}

// A file of the club-striking program after its import: deleted when it was taken, else moved
// into "Clubabschlag/fehler", so that it is neither lost nor read again at every pass. A file
// kept there before stays: the later one gets a name of its own. A move that fails is told in
// the window, and the file stays where it is.
void Ablegen(Leseanzeige& anzeige, const QString& ordner, const QString& name, bool genommen)
{
    const QString datei = ordner + name;
    if (genommen) {
        QFile::remove(datei);
        return;
    }
    const QString fehler = modKlubabschlag::Übergabeordner() + QStringLiteral("/fehler");
    try {
        OrdnerAnlegen(fehler);
        for (int nummer = 1;
             !DateiUmbenennenOhneErsetzen(datei, fehler + u'/' + Fehlername(name, nummer));
             ++nummer) {
        }
    } catch (const Fehler& ausnahme) {
        anzeige.Meldung(QStringLiteral("Die Datei \"%1\" wurde nicht übernommen und konnte nicht "
                                       "in den Ordner \"%2\" verschoben werden: %3\nSie bleibt, "
                                       "wo sie ist.")
                            .arg(QDir::toNativeSeparators(datei), QDir::toNativeSeparators(fehler),
                                 ausnahme.Beschreibung()),
                        vbExclamation);
    }
}

void Entfernen(const QString& name)
{
    const QString datei = modKlubabschlag::Übergabedatei(name);
    if (QFile::exists(datei))
        QFile::remove(datei);
}

// No request lies for the program any more, and none is pending.
void AnfragenVerwerfen()
{
    for (const char* name : {"close.port", "open.port"})
        Entfernen(QString::fromLatin1(name));
    modKlubabschlag::PortWechselZurücksetzen();
}

bool ProgrammLäuft()
{
    return ProtokolliertPrüfenAbweisungZeigen(
        [] { return modKlubabschlag::Prozess_suchen(Kommunikation::Clubprogramm); });
}

// What a hand-over takes from its request for the club port on: the port, opened on the club
// unit's number in club mode, the unit's connection, the own link's picture on the mode button
// and the marker. However the hand-over ends, the guard gives it back in one order: the port
// closed and set back to `PlovaCOM` (to the number it had before where that cannot be set), the
// marker deleted, the club-striking program's picture, club mode and connection off, the port
// handed back to the program. A step that fails is logged and the next one runs; a hand-over
// that failed says so in the log, so that none is left half done to be repeated at every pass.
class Portleihe
{
public:
    Portleihe(Plovaverbindung& verbindung, const Übergabeschritte& schritte)
        : m_verbindung(verbindung), m_schritte(schritte), m_ausnahmen(std::uncaught_exceptions()),
          m_port(verbindung.PortComm ? std::optional(verbindung.PortComm->CommPort())
                                     : std::nullopt)
    {
    }
    ~Portleihe();
    Portleihe(const Portleihe&) = delete;
    Portleihe& operator=(const Portleihe&) = delete;

    // The mode button shows the own link while the unit is read.
    void EigeneLeitungZeigen()
    {
        m_eigeneLeitung = true;
        m_schritte.modusbild(true);
    }

private:
    void PortZurückstellen();

    Plovaverbindung& m_verbindung;
    const Übergabeschritte& m_schritte;
    const int m_ausnahmen;
    // The control's port number before the hand-over; none before the link's first opening.
    const std::optional<int> m_port;
    bool m_eigeneLeitung = false;
};

Portleihe::~Portleihe()
{
    bool gescheitert = std::uncaught_exceptions() > m_ausnahmen;
    const auto schritt = [&gescheitert](const auto& tun) {
        try {
            tun();
        } catch (const std::exception& ausnahme) {
            AusnahmeProtokollierenAbweisungZeigen(ausnahme);
            gescheitert = true;
        }
    };
    schritt([this] { PortZurückstellen(); });
    Entfernen(QStringLiteral("altes.bg"));
    if (m_eigeneLeitung)
        schritt([this] { m_schritte.modusbild(false); });
    KlubabschlagModus = false;
    m_verbindung.BGVerbunden = false;
    schritt([] { modKlubabschlag::Port_umschalten(true); });
    if (gescheitert)
        qWarning().noquote() << QStringLiteral(
            "Übergabe des Bediengeräts fehlgeschlagen: Port, Modus und Marker zurückgegeben");
}

void Portleihe::PortZurückstellen()
{
    SerielleSchnittstelle* comm = m_verbindung.PortComm;
    if (!comm)
        return;
    if (comm->PortOpen())
        comm->PortOpenSetzen(false);
    Warten(50, true);
    try {
        comm->CommPortSetzen(ProgrammIni.LongValue(
            Portzuordnung::Abschnitt, Kommunikation::Name(Kommunikation::Schlüssel::PlovaCOM)));
    } catch (const Fehler&) {
        // Without a port of its own (no `PlovaCOM`: 8002) the club port must not stay the next
        // opening's: the number from before the hand-over.
        if (m_port)
            comm->CommPortSetzen(*m_port);
        throw;
    }
}

} // namespace

bool Starten(Datenbankverbindung& db, Leseanzeige& anzeige, bool übergabeVerwerfen)
{
    anzeige.StatusSetzen(Starttext);
    AnfragenVerwerfen();
    if (übergabeVerwerfen)
        Entfernen(QStringLiteral("altes.bg"));
    return modKlubabschlag::Clubabschlag_starten(db, modKlubabschlag::Abschlag,
                                                 modKlubabschlag::FunkuhrEingestellt());
}

bool ProgrammSicherstellen(Datenbankverbindung& db, Leseanzeige& anzeige, bool übergabeVerwerfen)
{
    return ProgrammLäuft() || Starten(db, anzeige, übergabeVerwerfen);
}

void Übergabe(Plovaverbindung& verbindung, Leseanzeige& anzeige, const Übergabeschritte& schritte)
{
    Portleihe leihe(verbindung, schritte);
    modKlubabschlag::Port_umschalten(false);
    while (true) {
        KlubabschlagModus = true;
        GerätedialogeHolen().Direktverbinden(verbindung);
        if (verbindung.PortComm && verbindung.PortComm->PortOpen() && verbindung.BGVerbunden)
            break;
        // Cancel: the port goes back without a unit read. A box in both windows: the
        // connection dialog it follows is one too.
        if (MsgBox(QStringLiteral("Kein Bediengerät erkannt"), vbRetryCancel | vbCritical) !=
            vbRetry)
            return;
    }
    Warten(100, true);
    leihe.EigeneLeitungZeigen();
    QCoreApplication::processEvents();
    anzeige.VerbindungZeigen(Leseanzeige::Verbindung::BGUebergeben);
    schritte.lesen();
    anzeige.WartenZeigen(Leseanzeige::Verbindung::NachBG);
}

bool DumpsEinlesen(Leseanzeige& anzeige, const Dumpimport& import)
{
    const QString ordner = Dumpordner();
    const std::optional<QStringList> dumps =
        modKlubabschlag::Dateien_nach_Datum(ordner, QStringLiteral("*.txt"));
    if (!dumps)
        return false;
    anzeige.VerbindungZeigen(Leseanzeige::Verbindung::DumpsLesen);
    for (const QString& name : *dumps) {
        const QString datei = ordner + name;
        // Without the import the dump waits for it; nothing is lost.
        if (!import)
            continue;
        const bool genommen = import(datei, anzeige);
        Warten(500, true);
        Ablegen(anzeige, ordner, name, genommen);
    }
    anzeige.VerbindungZeigen(Leseanzeige::Verbindung::DumpsGelesen);
    return true;
}

bool TransferdateienEinlesen(Datenbankverbindung& db, Leseanzeige& anzeige)
{
    const QString ordner = modKlubabschlag::Übergabeordner() + u'/';
    const std::optional<QStringList> dateien =
        modKlubabschlag::Dateien_nach_Datum(ordner, QStringLiteral("*.d00"));
    if (!dateien)
        return false;
    for (const QString& name : *dateien) {
        anzeige.StatusSetzen(QStringLiteral("Importiere Clubabschlag Daten..."));
        // A failing import counts as refused.
        const bool genommen = ProtokolliertPrüfenAbweisungZeigen([&] {
            return ImportClubabschlagW(
                db, ordner + name, [&anzeige](const QString& text) { anzeige.StatusSetzen(text); });
        });
        Ablegen(anzeige, ordner, name, genommen);
    }
    return true;
}

namespace {

void Löschen(const QString& ordner, const QString& muster)
{
    if (const auto dateien = modKlubabschlag::Dateien_nach_Datum(ordner, muster))
        for (const QString& name : *dateien)
            QFile::remove(ordner + name);
}

} // namespace

void DumpsLöschen()
{
    Löschen(Dumpordner(), QStringLiteral("*.txt"));
}

void TransferdateienLöschen()
{
    Löschen(modKlubabschlag::Übergabeordner() + u'/', QStringLiteral("*.d00"));
}

bool ZumKlubabschlag(Plovaverbindung& verbindung)
{
    verbindung.PortSchließen();
    Warten(500, true);
    return modKlubabschlag::Port_umschalten(true);
}

bool ZurEigenenLeitung(Leseanzeige& anzeige)
{
    anzeige.StatusSetzen(QStringLiteral("schließe Clubabschlag Verbindung..."));
    Warten(500, true);
    return modKlubabschlag::Port_umschalten(false);
}

Umschaltung Umschalten(Plovaverbindung& verbindung, Leseanzeige& anzeige, bool zumKlubabschlag,
                       const std::function<bool()>& direktÖffnen,
                       const std::function<void()>& erledigt,
                       const std::function<bool()>& angehalten)
{
    const bool beantwortet = ProtokolliertPrüfenAbweisungZeigen(
        [&] { return zumKlubabschlag ? ZumKlubabschlag(verbindung) : ZurEigenenLeitung(anzeige); });
    if (!beantwortet) {
        // A running program may answer the next time; a gone one never will.
        if (angehalten() || ProgrammLäuft())
            return Umschaltung::Ausstehend;
        anzeige.StatusSetzen(Programmweg);
        AnfragenVerwerfen();
    }
    // The port went where the mode says: a failing start of the program must not leave the
    // switch pending, to be asked for again at every pass.
    erledigt();
    if (zumKlubabschlag || !direktÖffnen)
        return Umschaltung::Erledigt;
    anzeige.StatusSetzen(QStringLiteral("Öffne Direktverbindung..."));
    return ProtokolliertPrüfenAbweisungZeigen(direktÖffnen) ? Umschaltung::Erledigt
                                                            : Umschaltung::EigenerPortZu;
}

void ProgrammBeenden()
{
    if (modKlubabschlag::Prozess_suchen(Kommunikation::Clubprogramm))
        modKlubabschlag::Prozess_beenden(modKlubabschlag::ProzessID());
}

} // namespace Klubabschlaglesen
