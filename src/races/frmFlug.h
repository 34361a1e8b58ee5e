#pragma once

#include "Datenmaske.h"

#include <optional>

class Datumsfeld;
class QComboBox;
class QLineEdit;
class QPushButton;
class Zeitfeld;

// The race dialog: a new race of the race schedule, or the race of the main list's current row
// (view "F"). After a save the main window's tag holds the race number. Saving an autumn or
// young-bird race that holds pigeons of the wrong age offers to remove their flight data.
class frmFlug : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmFlug(QWidget* parent = nullptr);

    void cmdOK_Click();

    QLineEdit* Nummer = nullptr;
    Datumsfeld* Datum = nullptr;
    QComboBox* Orte = nullptr;
    Zeitfeld* Zeit = nullptr;
    QLineEdit* Tage = nullptr;
    QComboBox* Art = nullptr;
    QComboBox* medaillie = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

private:
    void Form_Load();
    // Loading of an edited race, each step skipped when it fails.
    void FlugLaden();
    // The checks of OK in their order; false after the first that failed.
    bool Prüfen();
    // The two questions before the flight data of wrong-age pigeons go; true on Yes to both.
    static bool AltersfremdeEntfernenFragen();

    bool m_neu = false;
    // The edited race as stored: its number (also when another is typed) and its race type.
    int m_nummerGespeichert = 0;
    std::optional<int> m_artGeladen;
};

// Shows the dialog modally (the main window's new and edit commands in view "F").
void FlugBearbeiten();
