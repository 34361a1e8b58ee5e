#pragma once

#include "Datenmaske.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Exportdatei-Listen erstellen": rebuilds a fancier's basketing list and ring list from the
// exchange files W, S and T of one race on the removable drive (Listenrekonstruktion.h), printed
// or saved beside them. No menu entry opens it. It reads files only; the database is untouched.
// The number boxes take digits only and keep their padded values between runs; entering one
// selects its text.
class frmExpList : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmExpList(QWidget* parent = nullptr);

    // The checks in order, each with its message (information icon), then the file search on
    // the drive, the numbers padded, the fancier's record sought in the W file and his lists
    // built for every record of his. Failures (no medium, a file or the printer failing) show
    // the error message of 'cmdList'; the window is enabled again and the pointer normal.
    void cmdList_Click();
    void cmdabbrechen_Click();

    QLabel* Label1 = nullptr;
    // (0) "Auswahl", (1) "Die Liste ...", (2) "Aktion(en)".
    std::array<QGroupBox*, 3> fra{};
    QLineEdit* txtVNr = nullptr;
    QLineEdit* txtZNr = nullptr;
    QCheckBox* chkSave = nullptr;
    QCheckBox* chkPrint = nullptr;
    QCheckBox* chkRList = nullptr;
    QCheckBox* chkAList = nullptr;
    QPushButton* cmdList = nullptr;
    QPushButton* cmdabbrechen = nullptr;

private:
    void ListenErstellen();
};
