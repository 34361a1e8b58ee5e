#include "Klubabschlaglesen.h"

#include "Clubabschlagimport.h"
#include "Dateitests.h"
#include "Fehler.h"
#include "Geraetedialoge.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "Leseanzeige.h"
#include "Plovaverbindung.h"
#include "Portumschaltung.h"
#include "Portzuordnung.h"
#include "SerielleSchnittstelle.h"
#include "Verbindungsaufbau.h"
#include "Zeitdienst.h"
#include "modKlubabschlag.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace Klubabschlaglesen {

namespace {

QString Dumpordner()
{
    return modKlubabschlag::Übergabeordner() + QStringLiteral("/org/");
}

// A file of the club-striking program after its import: deleted when it was taken, else moved
// into "Clubabschlag/fehler", so that it is neither lost nor read again at every pass.
void Ablegen(const QString& ordner, const QString& name, bool genommen)
{
    const QString datei = ordner + name;
    if (genommen) {
        QFile::remove(datei);
        return;
    }
    const QString fehler = modKlubabschlag::Übergabeordner() + QStringLiteral("/fehler");
    QDir().mkpath(fehler);
    QFile::remove(fehler + u'/' + name);
    QFile::rename(datei, fehler + u'/' + name);
}

void Entfernen(const QString& name)
{
    const QString datei = modKlubabschlag::Übergabedatei(name);
    if (QFile::exists(datei))
        QFile::remove(datei);
}

// The port closed and set back to the unit's own port, for the next opening.
void Zurückstellen(Plovaverbindung& verbindung)
{
    if (verbindung.PortComm && verbindung.PortComm->PortOpen())
        verbindung.PortComm->PortOpenSetzen(false);
    Warten(50, true);
    if (verbindung.PortComm)
        verbindung.PortComm->CommPortSetzen(ProgrammIni.LongValue(
            Portzuordnung::Abschnitt, Kommunikation::Name(Kommunikation::Schlüssel::PlovaCOM)));
}

} // namespace

void Starten(Datenbankverbindung& db, Leseanzeige& anzeige, bool übergabeVerwerfen)
{
    anzeige.StatusSetzen(Starttext);
    for (const char* name : {"close.port", "open.port"})
        Entfernen(QString::fromLatin1(name));
    if (übergabeVerwerfen)
        Entfernen(QStringLiteral("altes.bg"));
    modKlubabschlag::PortWechselZurücksetzen();
    modKlubabschlag::Clubabschlag_starten(db, modKlubabschlag::Abschlag,
                                          modKlubabschlag::FunkuhrEingestellt());
}

void Übergabe(Plovaverbindung& verbindung, Leseanzeige& anzeige, const Übergabeschritte& schritte)
{
    modKlubabschlag::Port_umschalten(false);
    while (true) {
        KlubabschlagModus = true;
        GerätedialogeHolen().Direktverbinden(verbindung);
        if (verbindung.PortComm && verbindung.PortComm->PortOpen() && verbindung.BGVerbunden) {
            Warten(100, true);
            KlubabschlagModus = true;
            schritte.modusbild(true);
            QCoreApplication::processEvents();
            anzeige.VerbindungZeigen(Leseanzeige::Verbindung::BGUebergeben);
            schritte.lesen();
            anzeige.WartenZeigen(Leseanzeige::Verbindung::NachBG);
            Zurückstellen(verbindung);
            Entfernen(QStringLiteral("altes.bg"));
            schritte.modusbild(false);
            KlubabschlagModus = false;
            verbindung.BGVerbunden = false;
            modKlubabschlag::Port_umschalten(true);
            return;
        }
        if (anzeige.Meldung(QStringLiteral("Kein Bediengerät erkannt"),
                            vbRetryCancel | vbCritical) == vbRetry)
            continue;
        Entfernen(QStringLiteral("altes.bg"));
        verbindung.BGVerbunden = false;
        KlubabschlagModus = false;
        Zurückstellen(verbindung);
        modKlubabschlag::Port_umschalten(true);
        return;
    }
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
        Ablegen(ordner, name, genommen);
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
        const bool genommen = ProtokolliertPrüfen([&] {
            return ImportClubabschlagW(
                db, ordner + name, [&anzeige](const QString& text) { anzeige.StatusSetzen(text); });
        });
        Ablegen(ordner, name, genommen);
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

bool ZumKlubabschlag(Datenbankverbindung& db, Plovaverbindung& verbindung)
{
    verbindung.PortSchließen();
    Warten(500, true);
    if (!modKlubabschlag::Port_umschalten(true))
        return false;
    if (!modKlubabschlag::Prozess_suchen(Kommunikation::Clubprogramm))
        modKlubabschlag::Clubabschlag_starten(db, modKlubabschlag::Abschlag,
                                              modKlubabschlag::FunkuhrEingestellt());
    return true;
}

bool ZurEigenenLeitung(Leseanzeige& anzeige)
{
    anzeige.StatusSetzen(QStringLiteral("schließe Clubabschlag Verbindung..."));
    Warten(500, true);
    return modKlubabschlag::Port_umschalten(false);
}

Umschaltung Umschalten(Datenbankverbindung& db, Plovaverbindung& verbindung, Leseanzeige& anzeige,
                       bool zumKlubabschlag, bool direkt)
{
    if (zumKlubabschlag)
        return ProtokolliertPrüfen([&] { return ZumKlubabschlag(db, verbindung); })
                   ? Umschaltung::Erledigt
                   : Umschaltung::Ausstehend;
    if (!ProtokolliertPrüfen([&] { return ZurEigenenLeitung(anzeige); }))
        return Umschaltung::Ausstehend;
    if (!direkt)
        return Umschaltung::Erledigt;
    anzeige.StatusSetzen(QStringLiteral("Öffne Direktverbindung..."));
    return ProtokolliertPrüfen(
               [&] { return Verbindungsaufbau::PlovaPort_oeffnen(verbindung, anzeige); })
               ? Umschaltung::Erledigt
               : Umschaltung::EigenerPortZu;
}

void ProgrammBeenden()
{
    if (modKlubabschlag::Prozess_suchen(Kommunikation::Clubprogramm))
        modKlubabschlag::Prozess_beenden(modKlubabschlag::ProzessID());
}

} // namespace Klubabschlaglesen
