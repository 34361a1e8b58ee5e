#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "Kommunikationsparameter": the ports of the device links, the control unit's reply time-out
// and the read-out options, kept in the program ini's section `Kommunikation`. Every opening
// probes the ports and loads the keys afresh (Kommunikationsparameter decides what is shown);
// OK checks the time-out and writes the keys, Abbrechen, Esc and the close box write nothing.
// Two things are written at once and stay when the dialog is cancelled: the club-striking
// program's path found when a club port is picked, and a click on the real-time box.
class frmKommunikation : public QDialog
{
    Q_OBJECT

public:
    explicit frmKommunikation(QWidget* parent = nullptr);

    // Checks the time-out (out of range: message, the box "0" with the focus, the dialog
    // open); writes the keys and closes.
    void cmdok_Click();
    void cmdabbrechen_Click();
    // The club list and the radio-clock box are usable exactly while club striking is on.
    void chkClub_Click();
    // Writes `Echtzeit` at once as the box now shows it.
    void chkEchtzeit_Click();
    // Writing ring information needs the fancier check: checking it checks that too.
    void chkRinginfoZuord_Click();
    // Clearing the fancier check clears the writing of ring information.
    void RinginfoKontrolle_Click();
    // An entry picked by the user: the club-program rule (Kommunikationsparameter).
    void ClubaCom_Click();
    void TimeoutLimit_GotFocus();

    QGroupBox* fraAnschlüsse = nullptr;
    QComboBox* PlovaCom = nullptr;
    QCheckBox* chkClub = nullptr;
    QComboBox* ClubaCom = nullptr;
    QCheckBox* chkCA_FU = nullptr;
    QComboBox* TaurisCom = nullptr;
    // Loaded and saved, never shown.
    QComboBox* UnikonCom = nullptr;
    QGroupBox* fraAngaben = nullptr;
    QLineEdit* TimeoutLimit = nullptr;
    QCheckBox* CheckDirekt = nullptr;
    // Loaded and saved, never shown.
    QCheckBox* CheckMUX = nullptr;
    QCheckBox* RinginfoKontrolle = nullptr;
    QCheckBox* chkEchtzeit = nullptr;
    QCheckBox* chkRinginfoZuord = nullptr;
    // Loaded and saved, never shown.
    QCheckBox* chkDataSicom = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdabbrechen = nullptr;

protected:
    void showEvent(QShowEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // The six link options in the order of Kommunikation::Optionen.
    std::array<QCheckBox*, 6> Optionsfelder() const
    {
        return {CheckDirekt, CheckMUX,         RinginfoKontrolle,
                chkEchtzeit, chkRinginfoZuord, chkDataSicom};
    }
    QGroupBox* AnschlüsseAufbauen();
    QGroupBox* AngabenAufbauen();
    void Form_Load();
};

// "&Optionen" > "&Kommunikation", and the first start: the dialog, modal.
void KommunikationBearbeiten();
