#pragma once

#include "Datenmaske.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Flugleiter": one race manager, in the mode its tag names on entry.
// - "new": a new race manager; a number already stored is replaced after a question.
// - a race manager's ID in decimal: edits him (a number may then repeat another's).
// In both the save closes the dialog and reloads the main list; "Abbrechen", Esc and the close
// box close it without saving. An ID without a row closes it at once and reloads the list.
// - "auswahl": picks a race manager out of the stored ones, or, with none stored, takes a
//   typed number and year. Use FlugleiterWählen().
// The main window's tag is left alone in every mode.
class frmfleiter : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmfleiter(const QString& tag, QWidget* parent = nullptr);

    // The mode on entry; in pick mode afterwards the outcome: the chosen number,
    // "!Abbrechen!" when cancelled (also Esc and the close box), "auswahl" when nothing was
    // chosen.
    QString Tag;

    // Edit mode on a vanished row does not show the dialog.
    int exec() override;

    void cmdOK_Click();
    void reject() override;

    QLabel* lblNummer = nullptr;
    QLineEdit* txtnummer = nullptr;
    QLabel* lblstrich = nullptr;
    QLineEdit* txtLjahr = nullptr;
    QLabel* lblname = nullptr;
    QLineEdit* txtname = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;
    QLabel* lblFLinfo = nullptr;
    // One entry per race manager in order of ID, the ID as item data; no typed text.
    QComboBox* cmbfg = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // Prepares the dialog for its mode, once: a second activation must not fill the list twice.
    void Form_Activate();
    void txtnummer_LostFocus();
    // The year check; false after its message with the focus in the year box.
    bool JahrPrüfen();
    // Pick mode's OK: the number typed or the entry picked.
    void Auswahl_übernehmen();
    void Speichern();
    // Closes after a save (or on a vanished row) and reloads the main list.
    void Schließen();

    bool Auswahlmodus() const;
    bool Neumodus() const;

    // Edit mode: the row's ID; nothing when the tag names no stored race manager.
    std::optional<qint32> m_id;
};

// The main window's new ("new") and edit (the ID) commands in view "FF".
void FlugleiterBearbeiten(const QString& tag);

// The pick of the flight-data file's export: the chosen race manager's number NNN-YYYY,
// nothing when the user chose none.
std::optional<QString> FlugleiterWählen(QWidget* parent = nullptr);
