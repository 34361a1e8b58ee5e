// The flights phase of the collecting window's session: the staged groups assigned to races
// in the flight picker and taken over, the protocol view, and the protocol saved.

#include "Bediengeraetlesen.h"
#include "Datenbank.h"
#include "Flugzuordnung.h"
#include "Globale.h"
#include "Klubabschlaglesen.h"
#include "Uebernahme.h"
#include "Uebernahmeprotokoll.h"
#include "frmLesen.h"
#include "frmOrtFlug.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace {

// The take-over's and the protocol save's view of the collecting window: its status text and
// the bar of its progress panel.
class Protokollfenster : public Uebernahmeprotokoll::Fenster
{
public:
    // The base writes to the window's Protokoll list, and the window itself is held by reference,
    // so an instance must not outlive the call that creates it on its stack.
    explicit Protokollfenster(frmLesen& fenster)
        : Uebernahmeprotokoll::Fenster(*fenster.Protokoll), m_fenster(fenster)
    {
    }

    void Status(const QString& text) override { m_fenster.StatusSetzen(text); }
    // Swaps the protocol list for the status frame, so that status text and progress bar have a
    // visible place while the protocol is saved.
    void Speicheransicht() override
    {
        m_fenster.Protokoll->hide();
        m_fenster.cmdClubEsa->hide();
        m_fenster.Frame[0]->show();
        m_fenster.Neuzeichnen();
    }

protected:
    void BalkenZeigen(bool zeigen) override { m_fenster.BalkenZeigen(zeigen); }
    void BalkenSetzen(int prozent) override { m_fenster.BalkenSetzen(prozent); }

private:
    frmLesen& m_fenster;
};

} // namespace

// `argument` is one code out of PlovaOrte or the word "Alle". The race is not passed, so
// AktFlugnummer must be right before the call.
void frmLesen::PlovaDaten_uebernehmen(const QString& argument)
{
    Protokollfenster fenster(*this);
    Uebernahme::Uebernehmen(OffeneDatenbank(), Uebernahme::PlovaSammeln(), argument, fenster);
}

void frmLesen::TaurisDaten_uebernehmen(const QString& argument)
{
    Protokollfenster fenster(*this);
    Uebernahme::Uebernehmen(OffeneDatenbank(), Uebernahme::TaurisSammeln(), argument, fenster);
}

void frmLesen::Flugphase()
{
    try {
        // The heading reads AktFlugnummer when the lambda runs, thus after the pick, and goes into
        // the list ahead of the take-over.
        const auto plova = [this](const QString& argument) {
            Protokoll->addItems(Flugzuordnung::Kopf(QStringLiteral("PLOVA"), AktFlugnummer));
            PlovaDaten_uebernehmen(argument);
        };
        const QStringList orte = Flugzuordnung::PlovaOrte();
        {
            // One picker for every control-unit group: a pick preselects the next one.
            frmOrtFlug picker(this);
            // The question is put only for two or more codes. With three codes and "No" there are
            // three picks, and a declined one skips just its own group; with "Yes", or with a
            // single code, one pick covers "Alle".
            if (orte.size() > 1 && Meldung(Flugzuordnung::EinFlugFrage(QStringLiteral("PLOVA")),
                                           vbYesNo | vbQuestion) == vbNo) {
                for (const QString& code : orte)
                    if (Flugzuordnung::FlugWählen(picker, Flugzuordnung::Ortsbeschriftung(code)))
                        plova(code);
            } else if (!orte.isEmpty() &&
                       Flugzuordnung::FlugWählen(picker, QStringLiteral("Alle PLOVA-Daten"))) {
                plova(QStringLiteral("Alle"));
            }
        }

        const auto tauris = [this](const QString& argument) {
            Protokoll->addItems(Flugzuordnung::Kopf(QStringLiteral("TauRIS"), AktFlugnummer));
            TaurisDaten_uebernehmen(argument);
        };
        // Asked for only after the PLOVA take-over is through. The second picker is a new object,
        // so it does not carry on from the PLOVA picks.
        const QStringList flüge = Flugzuordnung::TaurisFlüge();
        {
            frmOrtFlug picker(this);
            if (flüge.size() > 1 && Meldung(Flugzuordnung::EinFlugFrage(QStringLiteral("TauRIS")),
                                            vbYesNo | vbQuestion) == vbNo) {
                for (const QString& nummer : flüge)
                    if (Flugzuordnung::FlugWählen(picker, Flugzuordnung::Flugbeschriftung(nummer)))
                        tauris(nummer);
            } else if (!flüge.isEmpty() &&
                       Flugzuordnung::FlugWählen(picker, QStringLiteral("Alle TauRIS-Daten"))) {
                tauris(QStringLiteral("Alle"));
            }
        }
        // Without a confirmed pick neither lambda has added a line; there is then no protocol to
        // show and the window goes.
        if (Protokoll->count() > 0)
            Protokollansicht();
        else
            Entladen();
    } catch (const std::exception& fehler) {
        // The window is not unloaded here: SitzungBeendet, which runs afterwards, leaves it open
        // with the closing button enabled. Groups taken over before the error are not undone by
        // this handler.
        Bediengeraetlesen::FehlerfalleMelden(*this, fehler);
    }
}

void frmLesen::Protokollansicht()
{
    Uebernahmeprotokoll::Ansicht(*Protokoll, *cmdSpeichern, *cmdSchließen, {Frame[0], Frame[1]});
    chkTauris->hide();
}

void frmLesen::ProtokollSpeichern()
{
    Protokollfenster fenster(*this);
    // Only a true answer ends the program; the window is unloaded after either answer.
    if (Uebernahmeprotokoll::Speichern(fenster, QStringLiteral("Ausleseprotokoll speichern")))
        Klubabschlaglesen::ProgrammBeenden();
    Entladen();
}
