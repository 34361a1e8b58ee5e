// The flights phase of the collecting window's session: the staged groups assigned to races
// in the flight picker and taken over, the protocol view, and the protocol saved.

#include "Bediengeraetlesen.h"
#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Datensatzgruppe.h"
#include "Fehler.h"
#include "Flugzuordnung.h"
#include "FuehrendeZahl.h"
#include "Globale.h"
#include "Klubabschlaglesen.h"
#include "Uebernahme.h"
#include "frmLesen.h"
#include "frmOrtFlug.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

QStringList Werte(const QString& sql)
{
    QStringList werte;
    for (Datensatzgruppe rs = OffeneDatenbank().Abfrage(sql); !rs.Ende(); rs.ZumNächsten())
        werte << rs.Wert(0).toString();
    return werte;
}

// The take-over's window: the protocol list, the status text and the progress panel of the
// collecting window, its messages and questions in message boxes.
class Übernahmeanzeige : public Meldungsfenster
{
public:
    explicit Übernahmeanzeige(frmLesen& fenster) : m_fenster(fenster) {}

    void Protokoll(const QString& zeile) override { m_fenster.Protokoll->addItem(zeile); }
    void Status(const QString& text) override { m_fenster.StatusSetzen(text); }
    void AnzeigeEin() override { m_fenster.BalkenZeigen(true); }
    void AnzeigeProzent(int prozent) override { m_fenster.BalkenSetzen(prozent); }
    void AnzeigeAus() override
    {
        m_fenster.BalkenSetzen(0);
        m_fenster.BalkenZeigen(false);
    }

private:
    frmLesen& m_fenster;
};

} // namespace

void frmLesen::PlovaDaten_uebernehmen(const QString& argument)
{
    Übernahmeanzeige anzeige(*this);
    Uebernahme::Uebernehmen(OffeneDatenbank(), Uebernahme::PlovaSammeln(), argument, anzeige);
}

void frmLesen::TaurisDaten_uebernehmen(const QString& argument)
{
    Übernahmeanzeige anzeige(*this);
    Uebernahme::Uebernehmen(OffeneDatenbank(), Uebernahme::TaurisSammeln(), argument, anzeige);
}

void frmLesen::Flugphase()
{
    try {
        const auto plova = [this](const QString& argument) {
            Protokoll->addItems(Flugzuordnung::PlovaKopf(AktFlugnummer));
            PlovaDaten_uebernehmen(argument);
        };
        const QStringList orte = Flugzuordnung::PlovaOrte();
        {
            // One picker for every control-unit group: a pick preselects the next one.
            frmOrtFlug picker(this);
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
            Protokoll->addItems(
                {QStringLiteral("TauRIS-Flugdaten für den Flug ") + QString::number(AktFlugnummer),
                 QString(30, u'='), QString()});
            TaurisDaten_uebernehmen(argument);
        };
        QStringList flüge;
        for (const QString& flugIDs :
             Werte(QStringLiteral("SELECT DISTINCT FlugIDs FROM TaurisDaten ORDER BY FlugIDs"))) {
            for (qsizetype i = 0; i < flugIDs.size(); i += 4)
                if (!flüge.contains(flugIDs.mid(i, 4)))
                    flüge << flugIDs.mid(i, 4);
        }
        {
            frmOrtFlug picker(this);
            if (flüge.size() > 1 && Meldung(Flugzuordnung::EinFlugFrage(QStringLiteral("TauRIS")),
                                            vbYesNo | vbQuestion) == vbNo) {
                for (const QString& flug : flüge) {
                    const QString nummer = QString::number(static_cast<qint64>(FührendeZahl(flug)));
                    if (Flugzuordnung::FlugWählen(
                            picker,
                            QStringLiteral("TauRIS-Auflaßortnummer bzw. Flugnummer: ") + nummer))
                        tauris(nummer);
                }
            } else if (!flüge.isEmpty() &&
                       Flugzuordnung::FlugWählen(picker, QStringLiteral("Alle TauRIS-Daten"))) {
                tauris(QStringLiteral("Alle"));
            }
        }
        if (Protokoll->count() > 0)
            Protokollansicht();
        else
            Entladen();
    } catch (const Fehler& fehler) {
        Bediengeraetlesen::FehlerfalleMelden(*this, fehler);
    }
}

void frmLesen::Protokollansicht()
{
    cmdSpeichern->setText(QStringLiteral("&Protokoll speichern"));
    cmdSchließen->setText(QStringLiteral("&Fertig"));
    Frame[0]->hide();
    Frame[1]->hide();
    Protokoll->raise();
    Protokoll->show();
    chkTauris->hide();
}

void frmLesen::ProtokollSpeichern()
{
    const QString pfad =
        Flugzuordnung::ProtokolldateiWählen(QStringLiteral("Ausleseprotokoll speichern"));
    if (pfad.isEmpty()) {
        Mauszeiger(0);
        Entladen();
        return;
    }
    StatusSetzen(QStringLiteral("Protokoll wird gespeichert..."));
    Protokoll->hide();
    cmdClubEsa->hide();
    Frame[0]->show();
    Neuzeichnen();
    Mauszeiger(11);
    BalkenZeigen(true);
    try {
        Flugzuordnung::ProtokollAnhängen(pfad, Flugzuordnung::Zeilen(*Protokoll),
                                         [this](int prozent) { BalkenSetzen(prozent); });
    } catch (const Fehler& fehler) {
        Bediengeraetlesen::FehlerfalleMelden(*this, fehler);
        Entladen();
        return;
    }
    Mauszeiger(0);
    Klubabschlaglesen::ProgrammBeenden();
    Entladen();
}
