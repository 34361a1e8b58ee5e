// The evaluation run of one race, from the race choice to the previews of its results, and the
// ace-point evaluation over chosen races.

#include "Aspunktlisten.h"
#include "Bedienzeichen.h"
#include "Berechnung.h"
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
#include "frmAslistedet.h"
#include "frmOrtFlug.h"
#include "frmVorschau.h"

#include <QCoreApplication>
#include <QListWidget>

namespace {

// After a preview: the main window redrawn and the waiting events processed.
void Auffrischen(QWidget* fenster)
{
    fenster->repaint();
    QCoreApplication::processEvents();
}

// The races chosen in the flight picker with several selections, with their title texts;
// none after a cancel or without a selection.
QList<Aspunktlisten::Flug> AspunktflügeWählen(QWidget* fenster)
{
    frmOrtFlug picker(fenster); // a new picker reads the race schedule afresh
    picker.Mehrfachauswahl = true;
    const frmOrtFlug::Flugwahl wahl = picker.Wählen();
    QList<Aspunktlisten::Flug> flüge;
    if (!wahl.flugnummer)
        return flüge;
    for (const Flugauswahl::Flugeintrag& eintrag : wahl.markiert)
        flüge << Aspunktlisten::Flug{eintrag.nummer, Aspunktlisten::Flugtext(eintrag.text)};
    return flüge;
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
        const auto auswertung = FlugAuswerten(db, AktFlugnummer, Datendialog.SchlagvermessungOrt);
        if (!auswertung)
            return;
        // The real-time window shows its own ranking and keeps the busy cursor.
        if (EZLesenAktiv)
            return;
        VorschauZeigen(Vorschauart::RL);
        Auffrischen(this);

        ZüchterlisteSchreiben(db, auswertung->flug, auswertung->vergabe,
                              Programmordner::VorhandeneDatei(QStringLiteral("ZListe.txt")));
        VorschauZeigen(Vorschauart::ZL);
        Auffrischen(this);

        if (MsgBox(QStringLiteral("Sollen die Züchterzettel erstellt werden?"),
                   vbYesNo | vbQuestion | vbDefaultButton2) == vbYes) {
            ZüchterzettelSchreiben(db, auswertung->flug,
                                   Programmordner::VorhandeneDatei(QStringLiteral("Zettel")));
            VorschauZeigen(Vorschauart::ZZ);
        }
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("mnuBerechnen"));
        Lauf(100);
        Mauszeiger(0);
    }
}

void FRMMAIN::mnuAspunktBerechnung_Click()
{
    try {
        // An empty race schedule: nothing to choose, not even the settings.
        if (ListeTag == QLatin1String("F") && Liste->count() == 0)
            return;
        if (!m_aslisteneinstellungen)
            m_aslisteneinstellungen = std::make_unique<Aslisteneinstellungen>();
        m_aslisteneinstellungen->Zeigen();
        const QList<Aspunktlisten::Flug> flüge = AspunktflügeWählen(this);
        Datenbankverbindung& db = OffeneDatenbank();
        Aspunktlisten::SeitenLöschen(db);
        if (flüge.isEmpty())
            return;
        if (!Aspunktlisten::MitAuflassort(db, flüge)) {
            MsgBox(QStringLiteral("Fehler beim Abfragen der gewählten Flüge"),
                   vbOKOnly | vbCritical);
            return;
        }

        // Each list is shown in the preview before the next one replaces its pages; a list
        // without entries has no page to show.
        const auto liste = [this](const std::function<int()>& schreiben) {
            int einträge = 0;
            {
                Sanduhr sanduhr;
                einträge = schreiben();
            }
            if (einträge == 0)
                return;
            VorschauZeigen(Vorschauart::AS);
            TagSetzen(QString());
            Auffrischen(this);
        };
        // The settings are read at each use.
        const QString& abschnitt = frmAslistedet::Abschnitt;
        const auto anzTauben = [&abschnitt] {
            return ProgrammIni.LongValue(abschnitt, QStringLiteral("AnzTauben"));
        };
        using Aspunktlisten::Rangfolge;
        liste([&] {
            return Aspunktlisten::TaubenlisteSchreiben(
                db, flüge,
                Aspunktlisten::RangfolgeAus(
                    ProgrammIni.StringValue(abschnitt, QStringLiteral("ListSort"))));
        });
        liste([&] {
            return Aspunktlisten::ZüchterlisteSchreiben(db, flüge, anzTauben(), Rangfolge::Punkte);
        });
        liste([&] {
            return Aspunktlisten::ZüchterlisteSchreiben(db, flüge, anzTauben(), Rangfolge::Preise);
        });
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("mnuAspunktBerechnung"));
        Lauf(100);
        Mauszeiger(0);
    }
}
