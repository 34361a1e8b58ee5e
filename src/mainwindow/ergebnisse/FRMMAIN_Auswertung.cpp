// The evaluation run of one race, from the race choice to the previews of its results.

#include "Bedienzeichen.h"
#include "Berechnung.h"
#include "Berechnungspruefung.h"
#include "Datenbank.h"
#include "Datendialoge.h"
#include "FRMMAIN.h"
#include "Fehleranzeige.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Preisliste.h"
#include "Programmordner.h"
#include "Wertungsflug.h"
#include "Zuechterliste.h"
#include "Zuechterzettel.h"
#include "frmVorschau.h"

#include <QCoreApplication>

namespace {

// After a preview: the main window redrawn and the waiting events processed.
void Auffrischen(QWidget* fenster)
{
    fenster->repaint();
    QCoreApplication::processEvents();
}

} // namespace

bool FRMMAIN::BerechnungsflugWählen()
{
    if (EZLesenAktiv || ListeTag != QLatin1String("F"))
        return true;
    return FlugWählen(QStringLiteral("Wählen Sie erst einen Flug aus dem Reiseplan aus"));
}

void FRMMAIN::mnuBerechnen_Click()
{
    try {
        if (!BerechnungsflugWählen())
            return;
        Datenbankverbindung& db = OffeneDatenbank();
        const int nummer = AktFlugnummer;
        const auto geprüft = BerechnungPrüfen(db, nummer);
        if (const auto* hindernis = std::get_if<Berechnungshindernis>(&geprüft)) {
            // The real-time window evaluates races without flight data in silence.
            if (!EZLesenAktiv || hindernis->art != Berechnungshindernis::Art::KeineFlugdaten)
                MsgBox(hindernis->meldung, vbOKOnly | vbExclamation);
            return;
        }
        const Wertungsflug& flug = std::get<Wertungsflug>(geprüft);
        if (!Datendialog.SchlagvermessungOrt || !Datendialog.SchlagvermessungOrt(flug.ortID))
            return;
        std::optional<Preisvergabe> vergabe;
        {
            Sanduhr sanduhr; // the written prize list, or a stop, shows the normal one earlier
            Preislistenschreiber preisliste(
                db, flug, Programmordner::VorhandeneDatei(QStringLiteral("Preislst.txt")));
            vergabe = FlugBerechnen(db, flug, &preisliste);
        }
        if (!vergabe)
            return;

        TagSetzen(QStringLiteral("RL"));
        Mauszeiger(11);
        // The real-time window shows its own ranking and keeps the busy cursor.
        if (EZLesenAktiv)
            return;
        VorschauZeigen(Vorschauart::RL);
        Auffrischen(this);

        ZüchterlisteSchreiben(db, flug, *vergabe,
                              Programmordner::VorhandeneDatei(QStringLiteral("ZListe.txt")));
        VorschauZeigen(Vorschauart::ZL);
        Auffrischen(this);

        if (MsgBox(QStringLiteral("Sollen die Züchterzettel erstellt werden?"),
                   vbYesNo | vbQuestion | vbDefaultButton2) == vbYes) {
            ZüchterzettelSchreiben(db, flug,
                                   Programmordner::VorhandeneDatei(QStringLiteral("Zettel")));
            VorschauZeigen(Vorschauart::ZZ);
        }
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("mnuBerechnen"));
        Lauf(100);
        Mauszeiger(0);
    }
}
