#pragma once

#include "Echtzeitlayout.h"
#include "Echtzeitrangliste.h"
#include "Lesefensterteile.h"
#include "Rennstand.h"
#include "Uebernahmefenster.h"
#include "Uhrvergleich.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class Infofrage;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// "Geräte auslesen...", the real-time reading window: reads one device after another, takes
// each into the current race at once and shows the counters and a live ranking in large type.
// Its messages and questions appear in its information frame (`frmInfo`).
//
// One object for the program run: its form variables (`FortsetzenAntwort` and the clock
// reference of the read-out log among them) keep their values from one opening to the next;
// every load and session start sets the ones it names. Öffnen loads it and shows it modally;
// the session starts once per loading, from the first activation, runs inside the window's
// event loop and ends by unloading the window. The buttons only set the form variables; the
// session reads them at its checkpoints. The window has no laid-out containers: every control
// sits where the layout pass (Echtzeitlayout) puts it.
// It is the readers' display and the take-over's window: every message and question either puts
// to it goes to the information frame. Message boxes stay for what the readers show as boxes in
// every window (a missing strike time, the club-striking hand-over, the port openings of
// polling, the link's own messages) and for a question with Yes, No and Cancel.
class frmEZLesen : public QDialog, public Lesefensteranzeige
{
    Q_OBJECT

public:
    explicit frmEZLesen(QWidget* parent = nullptr);
    ~frmEZLesen() override;

    // Loads the window (Form_Load) and, unless the load unloaded it, shows it modally until the
    // session unloads it. `jungtauben`: only young birds are handled (`mnuJungtauben`).
    void Öffnen(bool jungtauben);

    // The window's handlers, under their names.
    // False when the window unloaded itself (the pending-data question cancelled).
    bool Form_Load();
    // Starts the session once per loading (`Aktiviert`).
    void Form_Activate();
    void cmdSchließen_Click();
    void cmdClubEsa_Click();
    void chkDunkel_Click();
    // The counters of the race with the current fancier's line selected.
    void Zaehler_anzeigen();

    // ---- Leseanzeige (the rest: Lesefensteranzeige) ----
    void AnzeigeSetzen(const QString& text) override;
    void BalkenZeigen(bool zeigen) override;
    void BalkenSetzen(int prozent) override;
    void ZaehlerAnzeigen(qint32 züchter) override;
    // In the frame: OK alone, OK or Retry against Cancel, Yes against No ("Ja" on OK), and
    // Abort, Retry and Ignore in the three-answer form; red text for a warning (the critical or
    // the exclamation icon). Yes, No and
    // Cancel together do not fit the frame and stay a message box.
    int Meldung(const QString& text, int stil) override;

    // The window as the take-over's window (its `Meldung` differs from the readers' in kind).
    Uebernahmefenster& Uebernahme();

    // ---- controls ----
    QPushButton* cmdClubEsa = nullptr; // its mode text ("Club" or "Esa") is the property "Tag"
    QPushButton* cmdSchließen = nullptr;
    QCheckBox* chkDunkel = nullptr;
    QCheckBox* chkTauris = nullptr; // hidden, disabled and never ticked
    Infofrage* frmInfo = nullptr;
    // "  Status  " (the status and the progress panel) and "  Bereits ausgelesen  ".
    std::array<QGroupBox*, 2> Frame{};
    QLabel* StatusBar = nullptr;
    QProgressBar* Anzeige = nullptr;
    QListWidget* Liste = nullptr; // one line per fancier, his `ID` as item data
    QLabel* GesamtZüchter = nullptr;
    QLabel* TaubenGesetzt = nullptr;
    QLabel* TaubenKonstatiert = nullptr;
    QGroupBox* frmFlugdaten = nullptr;
    QListWidget* lstFlugdaten = nullptr;
    QListWidget* lstLetzten = nullptr;
    QGroupBox* frmVereine = nullptr;
    QListWidget* lstVereine = nullptr;
    QListWidget* lstProtokoll = nullptr; // `Protokoll`, the take-over's protocol; never shown
    QLabel* Computer = nullptr;
    QLabel* Ein = nullptr;
    QLabel* Aus = nullptr;
    QLabel* BG = nullptr;
    QLabel* Terminal = nullptr;

    // ---- form variables ----
    bool Aktiviert = false;
    bool Abbruch = false;
    int FortsetzenAntwort = 0; // the answer of the last load that asked: vbCancel, vbYes, vbNo
    bool KlubabschlagEin = false;
    bool ModusGewechselt = false;
    bool UmschaltungLaeuft = false;

    // The mode text of cmdClubEsa.
    QString Modus() const;
    // Twips to pixels for the window's font and screen.
    Echtzeitlayout::Maßstab Maßstab() const;

protected:
    void showEvent(QShowEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;
    // Esc and the close box are the close request: the window goes only when it is unloaded.
    void reject() override;
    void closeEvent(QCloseEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    // The arrow keys run from one live list into the other.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // ---- the session ----
    class Sitzungsrahmen;
    void Geraete_auslesen(Sitzungsrahmen& rahmen, bool direkt);
    // The start's race: the evaluation emptied, the race picked when none is current, the
    // continuation taken over and the live view brought up to date. False when no race was
    // picked.
    bool RennenVorbereiten();
    // A take-over and, when there was something staged to take over, the live update.
    void Uebernehmen(const std::function<bool()>& übernehmen);
    // Counters, evaluation and ranking of the current race.
    void Liveupdate();
    void flugdatenanzeigen(const Echtzeitrangliste::Listen& listen);
    void ZählerZeigen(const Rennstand::Zähler& zähler, const QSet<qint32>& gelesen, qint32 aktuell);

    // The colours of the dark (true) or the light scheme; none: the design colours.
    void FarbenSetzen(std::optional<bool> dunkel);
    void Anordnen();
    // Form_Unload: the window goes with the normal pointer, and `EZLesenAktiv` is false again.
    void Entladen();

    class Uebernahmerahmen;
    std::unique_ptr<Uebernahmerahmen> m_übernahme;
    bool m_jungtauben = false;
    Uhrreferenz m_uhrreferenz;
    Anhalteanfrage m_anhalten;
    // The link's progress goes to this window's panel while it is shown.
    Empfangsanmeldung m_empfang{*this};
};
