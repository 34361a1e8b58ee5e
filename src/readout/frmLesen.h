#pragma once

#include "Lesefensterteile.h"
#include "Uhrvergleich.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// "Geräte auslesen...", the collecting reading window: reads control units and terminals one
// after another into the staging tables, shows what it has, and on "&Übernehmen" assigns the
// staged data to races, takes them over and shows the protocol, which can be saved.
//
// One object for the program run: its members (the clock reference of the read-out log among
// them) keep their values from one opening to the next. Öffnen loads it and shows it modally;
// the session starts once per loading, from the first activation, and runs inside the
// window's event loop. The buttons only set the members; the session reads them at its
// checkpoints.
class frmLesen : public QDialog, public Lesefensteranzeige
{
    Q_OBJECT

public:
    explicit frmLesen(QWidget* parent = nullptr);
    ~frmLesen() override;

    // What the reading command hands down: only young birds are handled (`mnuJungtauben`).
    struct Vorgaben
    {
        bool jungtauben = false;
    };

    // Loads the window (Form_Load) and, unless the pending-data question was cancelled, shows
    // it modally until it is unloaded.
    void Öffnen(const Vorgaben& vorgaben);

    // The window's handlers, under their names.
    // False when the window unloads itself (the pending-data question cancelled).
    bool Form_Load();
    void Form_Activate();
    void cmdClubEsa_Click();
    void cmdSchließen_Click();
    void cmdSpeichern_Click();
    // The counters with the current fancier's line selected.
    void Zaehler_anzeigen();

    // ---- Leseanzeige (the rest: Lesefensteranzeige) ----
    void AnzeigeSetzen(const QString& text) override;
    void BalkenZeigen(bool zeigen) override;
    void BalkenSetzen(int prozent) override;
    void VerbindungZeigen(Verbindung verbindung) override;
    void ZaehlerAnzeigen(qint32 züchter) override;

    // ---- controls ----
    // "Status" (the status and the progress panel) and "Bereits ausgelesen" (list, counters).
    std::array<QGroupBox*, 2> Frame{};
    QLabel* StatusBar = nullptr;
    QWidget* Anzeige = nullptr;
    QLabel* AnzeigeText = nullptr;
    QProgressBar* AnzeigeBalken = nullptr;
    QListWidget* Liste = nullptr; // one line per fancier, his `ID` as item data
    QLabel* GesamtZüchter = nullptr;
    QLabel* TaubenGesetzt = nullptr;
    QLabel* TaubenKonstatiert = nullptr;
    QListWidget* Protokoll = nullptr;
    QPushButton* cmdSpeichern = nullptr;
    QPushButton* cmdSchließen = nullptr;
    // The mode button; its mode text ("Club" or "Esa") is the property "Tag".
    QPushButton* cmdClubEsa = nullptr;
    QCheckBox* chkTauris = nullptr;
    QLabel* Computer = nullptr;
    QLabel* Ein = nullptr;
    QLabel* Aus = nullptr;
    QLabel* BG = nullptr;
    QLabel* Terminal = nullptr;

    // ---- members the session and the buttons share ----
    bool KlubabschlagAktiv = false;
    bool LesenAbbrechen = false;
    bool LesenBeenden = false;
    bool ModusGewechselt = false;
    bool UmschaltungLaeuft = false;

protected:
    void showEvent(QShowEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;
    // Esc presses "S&chließen"; the window has no close box and closes only through its
    // buttons, its load and its session.
    void reject() override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    class Sitzungsrahmen;
    // The session: the device phase, then the flights phase on "&Übernehmen".
    void Geraete_auslesen(Sitzungsrahmen& rahmen, bool direktmodus);
    void Flugphase();
    // However the session ended: a stop request has nothing left to stop, and a window left
    // open by an error in the flights phase keeps only what closes it.
    void SitzungBeendet();
    void Protokollansicht();
    void PlovaDaten_uebernehmen(const QString& argument);
    void TaurisDaten_uebernehmen(const QString& argument);
    // Form_Unload: the window goes, with the normal pointer.
    void Entladen();
    void ProtokollSpeichern();

    Vorgaben m_vorgaben;
    Uhrreferenz m_uhrreferenz;
    bool m_aktiviert = false;
    bool m_entladen = false;
    // "S&chließen" and Esc close the window once its session has ended.
    bool m_sitzungBeendet = false;
    Anhalteanfrage m_anhalten;
    // The link's progress goes to this window's panel.
    Empfangsanmeldung m_empfang{*this};
};
