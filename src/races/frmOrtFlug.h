#pragma once

#include "Flugauswahl.h"

#include <QDialog>
#include <optional>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Flug auswählen": one race, or several, out of the race schedule. It writes nothing.
//
// A caller makes one picker for a choice and may, before showing it, allow several
// selections (Mehrfachauswahl), write a line about the data to assign into the label `Ort`
// and change the caption of `cmdAbbrechen`. Wählen() shows it modally and returns the choice.
// The same picker shown again keeps its list, current item and selections (a caller asking
// several questions in a row relies on it); a new picker loads the race schedule afresh.
//
// On loading the first race is the current item and selected. OK and a double-click close
// with the current item as the chosen race; "&Daten nicht übernehmen", Esc and the close box
// leave no current item (the selections stay for a second showing).
class frmOrtFlug : public QDialog
{
    Q_OBJECT

public:
    explicit frmOrtFlug(QWidget* parent = nullptr);

    // The outcome of a showing.
    struct Flugwahl
    {
        // The race number of the current item: the race chosen by OK or a double-click.
        // Nothing after a cancel, or when the list had no current item (an empty schedule).
        std::optional<int> flugnummer;
        // The selected races in list order with their lines; empty when nothing was chosen
        // (no flugnummer).
        QList<Flugauswahl::Flugeintrag> markiert;
    };

    // Shows the picker modally and returns the choice.
    Flugwahl Wählen();

    // Several items may stay selected (the ace-point evaluation); off by default.
    bool Mehrfachauswahl = false;

    QLabel* Label = nullptr;
    QGroupBox* Frame = nullptr;
    // One line per race, its race number as item data (Qt::UserRole).
    QListWidget* Reiseplan = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;
    // A line about the data to assign; empty unless the caller writes it.
    QLabel* Ort = nullptr;

    // Cancel: no current item, then closed; also Esc and the close box.
    void reject() override;

private:
    void Form_Load();
    // The selection rule after every click and character key in the list.
    void Reiseplan_Click();
    Flugwahl Ergebnis() const;

    // LetzterIndex: the position the user selected last.
    int m_letzterIndex = 0;
};
