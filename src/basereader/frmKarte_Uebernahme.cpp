// The two-line reader's take-over run: the staged site codes assigned to races in the flight
// picker and taken over, the protocol view, and the protocol saved.

#include "Datenbank.h"
#include "Fehleranzeige.h"
#include "Flugzuordnung.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Uebernahme.h"
#include "Uebernahmeprotokoll.h"
#include "frmKarte.h"
#include "frmOrtFlug.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

// The take-over's and the protocol save's view of the two-line reader: the status and progress
// panels of line 1.
class frmKarte::Übernahmeanzeige : public Uebernahmeprotokoll::Fenster
{
public:
    // Nested in frmKarte, so it may call the private BalkenZeigen. The base class is given the
    // Protokoll list itself, not a copy.
    explicit Übernahmeanzeige(frmKarte& fenster)
        : Uebernahmeprotokoll::Fenster(*fenster.Protokoll), m_fenster(fenster)
    {
    }

    void Status(const QString& text) override { m_fenster.StatusBar[0]->setText(text); }
    void Speicheransicht() override
    {
        m_fenster.Protokoll->hide();
        m_fenster.Frame[0]->show();
        m_fenster.repaint();
    }

protected:
    void BalkenZeigen(bool zeigen) override { m_fenster.BalkenZeigen(0, zeigen); }
    void BalkenSetzen(int prozent) override { m_fenster.AnzeigeBalken[0]->setValue(prozent); }

private:
    // A plain reference: the object must not outlive the dialog. Both users create it as a local
    // inside a member function.
    frmKarte& m_fenster;
};

// Takes a site code or "Alle". Nothing is caught here, so a failure reaches the handler in
// Daten_uebernehmen.
void frmKarte::PlovaDaten_uebernehmen(const QString& argument)
{
    Übernahmeanzeige anzeige(*this);
    Uebernahme::Uebernehmen(OffeneDatenbank(), Uebernahme::Basisgerät(), argument, anzeige);
}

void frmKarte::Daten_uebernehmen()
{
    QStringList orte;
    try {
        orte = Flugzuordnung::PlovaOrte();
    } catch (const std::exception& fehler) {
        // Every step would fail alike: reported once, the run ends.
        Fehler_anzeigen(fehler);
        // With no codes left neither branch below runs, and an empty Protokoll then leads to
        // Entladen.
        orte.clear();
    }
    {
        // One picker serves all sites; the block destroys it before the protocol view or Entladen
        // follows.
        frmOrtFlug picker(this);
        const auto übergeben = [this, &picker](const QString& beschriftung,
                                               const QString& argument) {
            // Caught per call, so a failed or unpicked site does not stop the next. The heading is
            // added before the take-over, so even a failed one leaves lines in Protokoll and the
            // protocol view appears.
            try {
                if (!Flugzuordnung::FlugWählen(picker, beschriftung))
                    return;
                Protokoll->addItems(Flugzuordnung::Kopf(QStringLiteral("PLOVA"), AktFlugnummer));
                PlovaDaten_uebernehmen(argument);
            } catch (const std::exception& fehler) {
                Fehler_anzeigen(fehler);
            }
        };
        // With three codes, No makes three calls, one per code, and any other answer a single call
        // with "Alle". One code skips the question and also goes as "Alle".
        if (orte.size() > 1 && MsgBox(Flugzuordnung::EinFlugFrage(QStringLiteral("PLOVA")),
                                      vbYesNo | vbQuestion) == vbNo) {
            for (const QString& code : orte)
                übergeben(Flugzuordnung::Ortsbeschriftung(code), code);
        } else if (!orte.isEmpty()) {
            übergeben(QStringLiteral("Alle PLOVA-Daten"), QStringLiteral("Alle"));
        }
    }
    if (Protokoll->count() > 0)
        Protokollansicht();
    else
        Entladen();
}

void frmKarte::Protokollansicht()
{
    // Wider to the left: its right edge stays.
    const QRect lage = cmdSpeichern->geometry();
    // 300 / 15 is 20: x 200 and width 100 become 180 and 120, the right edge staying at 300. The
    // shift is relative, so a second call would widen the button again.
    cmdSpeichern->setGeometry(lage.x() - 300 / 15, lage.y(), lage.width() + 300 / 15,
                              lage.height());
    Uebernahmeprotokoll::Ansicht(*Protokoll, *cmdSpeichern, *cmdSchließen, {Frame[0], Frame[1]});
}

void frmKarte::cmdSpeichern_Click()
{
    // The list's visibility decides the button's job: take over first, save once the protocol
    // shows.
    if (Protokoll->isVisible())
        ProtokollSpeichern();
    else
        Daten_uebernehmen();
}

void frmKarte::ProtokollSpeichern()
{
    Übernahmeanzeige fenster(*this);
    Uebernahmeprotokoll::Speichern(fenster,
                                   QStringLiteral("Tauben-Stammdatendatei speichern unter"));
    Entladen();
}
