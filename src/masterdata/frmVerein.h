#pragma once

#include "Datenmaske.h"

class QLineEdit;
class QPushButton;

// The club dialog: a new club, or the club of the main list's current row (view "VZ").
// After a save the main window's tag holds "V" and the club number.
class frmVerein : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmVerein(QWidget* parent = nullptr);

    void cmdOK_Click();

    QLineEdit* Nummer = nullptr;
    QLineEdit* Vereinsname = nullptr;
    QLineEdit* Verbandsnummer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

private:
    void Form_Load();
};

// Shows the dialog modally (the main window's new and edit commands).
void VereinBearbeiten();
