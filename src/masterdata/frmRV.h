#pragma once

#include "Datenmaske.h"
#include "RVAngaben.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The association dialog "Parameter der Reisevereinigung": the one association record (RV)
// and the association's settings in the program ini (travel direction, calculation office,
// basket and list fees). It keeps no hand-over through the main window's tag.
class frmRV : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmRV(QWidget* parent = nullptr);

    void cmdOK_Click();
    // Closes without saving; leaves the main window's tag alone.
    void reject() override;

    QLabel* lblinfo = nullptr;
    QLineEdit* KVNummer = nullptr;
    QLineEdit* RVNummer = nullptr;
    QLineEdit* RVName = nullptr;
    QLabel* lblrichtung = nullptr;
    QComboBox* cmbRichtung = nullptr;
    QLineEdit* Verrechner = nullptr;
    QLineEdit* Straße = nullptr;
    QLineEdit* PLZ = nullptr;
    QLineEdit* Ort = nullptr;
    QLineEdit* Telefon = nullptr;
    QCheckBox* chkquaxo = nullptr;
    QLineEdit* txtKorbgeld = nullptr;
    QLineEdit* txtListengeld = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

private:
    void Form_Load();
    QLineEdit* Prüffeld(RVFeld feld) const;

    // The numbers as loaded: a change carries them into the own fanciers.
    QString m_kvGeladen;
    QString m_rvGeladen;
};

// Shows the dialog modally ("RV-&Parameter", and the start-up).
void RVBearbeiten();
