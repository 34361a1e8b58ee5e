#pragma once

#include "Datenmaske.h"
#include "Zuechterangaben.h"

class Koordinatenfeld;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The fancier dialog: a new fancier, or the fancier of the main list's current row (view
// "VZ"): numbers, name, loft coordinates, membership status and number, base-device serial
// number, remote striking and e-mail. A foreign fancier (`Fremd`) is stored in the pseudo club
// 100 with his own club in `FremdVerein` and his own regional and association numbers; an own
// fancier always carries the association's. It shows the loft distances and the transponders
// read only; "+" opens the further serial numbers. After a save the main window's tag holds
// the fancier's ID.
// (No Q_OBJECT: moc cannot read the class name.)
class frmZüchter : public Datenmaske
{
public:
    explicit frmZüchter(QWidget* parent = nullptr);

    void cmdOK_Click();
    // The foreign-fancier switch: ticked, the regional and association numbers are the user's
    // to type; unticked, they are the association's and locked.
    void Fremd_Click();
    // "+": the further serial numbers of the fancier being edited.
    void cmdWeitereSN_Click();

    QLineEdit* VNummer = nullptr;
    QLineEdit* ZNummer = nullptr;
    QLineEdit* MNummer = nullptr;
    QLineEdit* ZName = nullptr;
    QComboBox* cmbStatus = nullptr;
    QLineEdit* Seriennummer = nullptr;
    QPushButton* cmdWeitereSN = nullptr;
    QComboBox* cmbTransponder = nullptr;
    QCheckBox* chkFernabschlag = nullptr;
    QLineEdit* txtEmail = nullptr;
    QListWidget* Liste = nullptr;
    QCheckBox* Fremd = nullptr;
    QLineEdit* KV = nullptr;
    QLineEdit* RV = nullptr;
    Koordinatenfeld* Länge = nullptr;
    Koordinatenfeld* Breite = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Steuerelemente_anlegen();
    void Form_Load();
    void Datensatz_laden(qint32 id);
    Züchtereingabe Eingabe() const;
    QWidget* Prüffeld(Züchterfeld feld) const;
    void MNummer_GotFocus();
    void MNummer_LostFocus();
};

// Shows the dialog modally (the main window's new and edit commands).
void ZüchterBearbeiten();
