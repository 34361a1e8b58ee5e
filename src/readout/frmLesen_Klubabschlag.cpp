// The club-striking branches of the collecting window's device cycle: a unit handed over by
// the club-striking program (B), its dumps (C) and the switch the user asked for (D).

#include "Bediengeraetlesen.h"
#include "Datenbank.h"
#include "Klubabschlagdumps.h"
#include "Klubabschlaglesen.h"
#include "Plovaverbindung.h"
#include "Portumschaltung.h"
#include "Sitzungsschritte.h"
#include "Verbindungsaufbau.h"
#include "frmLesen.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

bool frmLesen::KlubabschlagZweige(bool direktmodus)
{
    const auto klubmodus = [this] { return Modus() == QStringLiteral("Club") && !ModusGewechselt; };
    if (Erfüllt([&] { return klubmodus() && modKlubabschlag::AltesBG_vorhanden(); })) {
        try {
            Klubabschlaglesen::Übergabe(
                PlovaHolen(), *this, this,
                {[this] {
                     Bediengeraetlesen::PlovaBG_auslesen(OffeneDatenbank(), PlovaHolen(), *this,
                                                         m_uhrreferenz,
                                                         {m_vorgaben.jungtauben, std::nullopt});
                 },
                 [this](bool eigeneLeitung) { LesemodusbildSetzen(cmdClubEsa, eigeneLeitung); }});
        } catch (const Fehler&) {
        }
    }
    if (Erfüllt([&] { return klubmodus() && !modKlubabschlag::AltesBG_vorhanden(); })) {
        QCoreApplication::processEvents();
        VerbindungZeigen(Verbindung::WartenAufKlubabschlag);
        StatusSetzen(QStringLiteral("Warte auf Clubabschlag..."));
        Neuzeichnen();
        // The import lives as long as this pass: it holds the window.
        Klubabschlaglesen::DumpimportSetzen([this](const QString& datei, Leseanzeige& anzeige) {
            return Klubabschlagdumps::ClubabschlagDatei_einlesen(OffeneDatenbank(), datei,
                                                                  m_vorgaben.jungtauben, &anzeige);
        });
        const bool gelesen = Erfüllt([this] { return Klubabschlaglesen::DumpsEinlesen(*this); });
        Klubabschlaglesen::DumpimportSetzen({});
        if (gelesen)
            Zaehler_anzeigen();
        Pause(2000);
    }
    if (cmdClubEsa->isEnabled() && ModusGewechselt) {
        QCoreApplication::processEvents();
        const bool zumKlubabschlag = Modus() == QStringLiteral("Club");
        // The port comes back to the own link only once a handed-over unit is done.
        if ((zumKlubabschlag || !Erfüllt([] { return modKlubabschlag::AltesBG_vorhanden(); })) &&
            !Klubabschlaglesen::Umschalten(OffeneDatenbank(), PlovaHolen(), *this, zumKlubabschlag,
                                           direktmodus, ModusGewechselt, UmschaltungLaeuft)) {
            Entladen();
            return false;
        }
        Pause(1000);
        UmschaltungLaeuft = false;
    }
    return true;
}
