// The two-line reader's take-over run: the staged site codes assigned to races in the flight
// picker and taken over, the protocol view, and the protocol saved.

#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Fehler.h"
#include "Flugzuordnung.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Uebernahme.h"
#include "frmKarte.h"
#include "frmOrtFlug.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {

void FehlerMelden(const Fehler& fehler)
{
    MsgBox(QStringLiteral("Fehler %1 ist aufgetreten!\n%2")
               .arg(fehler.Nummer())
               .arg(fehler.Beschreibung()),
           vbOKOnly | vbExclamation);
}

} // namespace

// The take-over's window: the protocol list, the status and progress panels of line 1, its
// messages and questions in message boxes.
class frmKarte::Übernahmeanzeige : public Meldungsfenster
{
public:
    explicit Übernahmeanzeige(frmKarte& fenster) : m_fenster(fenster) {}

    void Protokoll(const QString& zeile) override { m_fenster.Protokoll->addItem(zeile); }
    void Status(const QString& text) override { m_fenster.StatusBar[0]->setText(text); }
    void AnzeigeEin() override { m_fenster.BalkenZeigen(0, true); }
    void AnzeigeProzent(int prozent) override { m_fenster.AnzeigeBalken[0]->setValue(prozent); }
    void AnzeigeAus() override
    {
        m_fenster.AnzeigeBalken[0]->setValue(0);
        m_fenster.BalkenZeigen(0, false);
    }

private:
    frmKarte& m_fenster;
};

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
    } catch (const Fehler& fehler) {
        // Every step would fail alike: reported once, the run ends.
        FehlerMelden(fehler);
        orte.clear();
    }
    {
        frmOrtFlug picker(this);
        const auto übergeben = [this, &picker](const QString& beschriftung,
                                               const QString& argument) {
            try {
                if (!Flugzuordnung::FlugWählen(picker, beschriftung))
                    return;
                Protokoll->addItems(Flugzuordnung::PlovaKopf(AktFlugnummer));
                PlovaDaten_uebernehmen(argument);
            } catch (const Fehler& fehler) {
                FehlerMelden(fehler);
            }
        };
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
    cmdSpeichern->setGeometry(lage.x() - 300 / 15, lage.y(), lage.width() + 300 / 15,
                              lage.height());
    cmdSpeichern->setText(QStringLiteral("&Protokoll speichern"));
    cmdSchließen->setText(QStringLiteral("&Fertig"));
    Frame[0]->hide();
    Frame[1]->hide();
    Protokoll->raise();
    Protokoll->show();
}

void frmKarte::cmdSpeichern_Click()
{
    if (Protokoll->isVisible())
        ProtokollSpeichern();
    else
        Daten_uebernehmen();
}

void frmKarte::ProtokollSpeichern()
{
    const QString pfad = Flugzuordnung::ProtokolldateiWählen(
        QStringLiteral("Tauben-Stammdatendatei speichern unter"));
    // A cancel (the dialog's 32755) writes nothing and says nothing.
    if (pfad.isEmpty()) {
        Mauszeiger(0);
        Entladen();
        return;
    }
    StatusBar[0]->setText(QStringLiteral("Protokoll wird gespeichert..."));
    Protokoll->hide();
    Frame[0]->show();
    repaint();
    Mauszeiger(11);
    BalkenZeigen(0, true);
    try {
        Flugzuordnung::ProtokollAnhängen(
            pfad, Flugzuordnung::Zeilen(*Protokoll),
            [this](int prozent) { AnzeigeBalken[0]->setValue(prozent); });
    } catch (const Fehler& fehler) {
        FehlerMelden(fehler);
    }
    Mauszeiger(0);
    Entladen();
}
