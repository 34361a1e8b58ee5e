// The collecting window's session: the device phase of the reading session, then, on
// "&Übernehmen", the flights phase.

#include "Datenbank.h"
#include "Klubabschlagdumps.h"
#include "Klubabschlaglesen.h"
#include "Kommunikationseinstellungen.h"
#include "Lesefensterteile.h"
#include "frmLesen.h"

#include <QListWidget>
#include <QPushButton>

// The collecting window under its session: a stop is "S&chließen" or "&Übernehmen"; nothing
// follows a device but its reader; the dumps are imported into the staging tables.
class frmLesen::Sitzungsrahmen : public Lesefensterrahmen
{
public:
    explicit Sitzungsrahmen(frmLesen& fenster)
        : Lesefensterrahmen({&fenster, fenster.cmdClubEsa, fenster.chkTauris,
                             &fenster.ModusGewechselt, &fenster.UmschaltungLaeuft}),
          m_fenster(fenster)
    {
    }

    bool Angehalten() const override { return m_fenster.LesenAbbrechen || m_fenster.LesenBeenden; }
    void NachBediengerät(std::optional<qint32>) override {}
    void NachTerminal(std::optional<qint32>) override {}
    void KlubabschlagdateienEinlesen() override
    {
        const auto import = [this](const QString& datei, Leseanzeige& anzeige) {
            return Klubabschlagdumps::ClubabschlagDatei_einlesen(
                OffeneDatenbank(), datei, m_fenster.m_vorgaben.jungtauben, &anzeige);
        };
        if (ProtokolliertPrüfenAbweisungZeigen(
                [&] { return Klubabschlaglesen::DumpsEinlesen(m_fenster, import); }))
            m_fenster.Zaehler_anzeigen();
    }
    void Entladen() override { m_fenster.Entladen(); }

private:
    frmLesen& m_fenster;
};

void frmLesen::Form_Activate()
{
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    Sitzungsrahmen rahmen(*this);
    Lesesitzung::Bewacht(rahmen, [&] {
        Geraete_auslesen(rahmen,
                         Kommunikation::ZahlLesen(Kommunikation::Schlüssel::Direktmodus) == 1);
    });
    SitzungBeendet();
}

void frmLesen::SitzungBeendet()
{
    m_sitzungBeendet = true;
    m_anhalten.Erledigt();
    if (m_entladen || Protokoll->isVisible())
        return;
    // Nothing is left to take over or to switch; the window closes.
    cmdSpeichern->setEnabled(false);
    cmdClubEsa->setEnabled(false);
    cmdSchließen->setEnabled(true);
    setEnabled(true);
}

void frmLesen::Geraete_auslesen(Sitzungsrahmen& rahmen, bool direktmodus)
{
    LesenAbbrechen = false;
    LesenBeenden = false;
    UmschaltungLaeuft = false;
    Lesesitzung sitzung(rahmen, m_uhrreferenz,
                        {.direkt = direktmodus,
                         .klubabschlag = KlubabschlagAktiv,
                         .leseoptionen = {m_vorgaben.jungtauben, std::nullopt},
                         .übergabeVorStartVerwerfen = true,
                         .eigeneLeitungErstNachÜbergabe = true});
    if (!sitzung.Verbinden() || !sitzung.Durchlaeufe())
        return;
    // The stop request's busy pointer ends with the device phase.
    m_anhalten.Erledigt();
    if (LesenAbbrechen) {
        Entladen();
        return;
    }
    Flugphase();
}
