#pragma once

#include "Datenmaske.h"

#include <QHash>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Benennungsparameter": per nomination kind whether its limit is enforced and its maximum, one
// medal maximum per medal class, in the section `Benennungen` of the program ini; templates
// per medal class. OK stores the twenty keys after its check and sets FlugMedaille;
// "Abbrechen" (Esc, the close box) stores nothing. It leaves the main window's tag alone.
class frmBenannte : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmBenannte(QWidget* parent = nullptr);

    // The check in row order (first failure: message, focus, nothing stored), then the twenty
    // keys written, FlugMedaille set and the dialog closed.
    void cmdok_Click();
    void cmdStandard_Click();
    void cmdZurücksetzen_Click();
    // Reads the stored settings ("Keine") or the chosen medal class's template into the boxes.
    void cmdVorlageLoad_Click();
    // Writes the boxes into the chosen medal class's template.
    void cmdVorlageSave_Click();

    // The rows from top to bottom: VB, WP, PP, MED, A, B, C, D.
    std::array<QCheckBox*, 8> Check{};
    std::array<QLineEdit*, 8> Max{};
    // The medal-class boxes `Bronze`, `Silber`, `Gold`, `Sportuhr`.
    std::array<QLineEdit*, 4> Medaillenklassen{};
    QComboBox* medaillie = nullptr;
    QPushButton* cmdVorlageSave = nullptr;
    QPushButton* cmdVorlageLoad = nullptr;
    QPushButton* cmdZurücksetzen = nullptr;
    QPushButton* cmdStandard = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdabbrechen = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // Reads the twenty keys of the section into the check boxes and boxes.
    void Laden(const QString& abschnitt);
    // Writes the twenty keys into the section in their order.
    void Speichern(const QString& abschnitt);

    // The control of each key of the section, by key name.
    QHash<QString, QWidget*> m_felder;
};

// Shows the dialog modally (menu "&Benannte").
void BenennungsparameterBearbeiten();
