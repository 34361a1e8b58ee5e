#pragma once

#include <QDialog>
#include <array>
#include <memory>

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
// One object for the program run: its form variables (`FortsetzenAntwort` among them) keep
// their values from one opening to the next; every load sets the ones it names. The window has
// no laid-out containers: every control sits where the layout pass (Echtzeitlayout) puts it.
class frmEZLesen : public QDialog
{
    Q_OBJECT

public:
    explicit frmEZLesen(QWidget* parent = nullptr);
    ~frmEZLesen() override;

    // The window's handlers, under their names.
    // False when the window unloaded itself (the pending-data question cancelled).
    bool Form_Load();
    void cmdSchließen_Click();
    void cmdClubEsa_Click();
    void chkDunkel_Click();
    void Zaehler_anzeigen();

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
    QListWidget* Protokoll = nullptr; // the take-over's protocol; never shown

    // ---- form variables ----
    bool Abbruch = false;
    int FortsetzenAntwort = 0; // the answer of the last load that asked: vbCancel, vbYes, vbNo
    bool KlubabschlagEin = false;
    bool ModusGewechselt = false;
    bool UmschaltungLaeuft = false;

    // The mode text of cmdClubEsa.
    QString Modus() const;

protected:
    // Esc and the close box are the close request: the window goes only when it is unloaded.
    void reject() override;
    void closeEvent(QCloseEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    // The arrow keys run from one live list into the other.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void ModusSetzen(const QString& modus);
    void Anordnen();
    // Form_Unload: the window goes and `EZLesenAktiv` is false again.
    void Entladen();

    std::unique_ptr<QLabel> m_imgClub;
    std::unique_ptr<QLabel> m_imgEsa;
};
