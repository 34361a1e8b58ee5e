#pragma once

#include "Datenmaske.h"
#include "TaubenSpeichern.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The pigeon dialog: new pigeons of the current fancier, singly or as ranges of running
// numbers (also one range after another with "Anlegen und Nächste (+)"), the pigeon of the
// main list's current row, or all its marked pigeons at once (multi-edit: only the fields
// filled in change). After a save the main window's tag holds the ID of the pigeon to select;
// cancelling hands over the last pigeon that create-and-next stored, the close box nothing.
// TaubeFormOffen is true while it is open.
class frmTaube : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmTaube(QWidget* parent = nullptr);
    ~frmTaube() override;

    void cmdOK_Click();
    void cmdAnlegen_Click();
    // The button "Abbrechen" and Esc.
    void cmdAbbrechen_Click();
    void reject() override;
    void done(int ergebnis) override;

    QComboBox* Land = nullptr;
    QLineEdit* Verband = nullptr;
    QLineEdit* Jahrgang = nullptr;
    QLineEdit* Nummer = nullptr;
    QLineEdit* Bis = nullptr;
    QCheckBox* Weibchen = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnlegen = nullptr;
    QPushButton* cmdAbbrechen = nullptr;
    QLineEdit* ERing = nullptr;

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Form_Load();
    void TaubeLaden();
    // The federation-number rule: `Verband` only for Germany and Austria (or no country).
    void Land_Click();
    Taubeneingabe Eingabe() const;
    QWidget* Feld(Taubenfeld feld) const;
    void Speichern(Taubenbefehl befehl);
    void MarkierteSpeichern(const Taubeneingabe& eingabe);
    void Nachbereiten(Taubenbefehl befehl, const Taubeneingabe& eingabe,
                      const Speicherergebnis& ergebnis);

    // Fixed at opening: new pigeons, or the pigeons to edit (more than one: multi-edit).
    bool m_neu = false;
    QList<qint32> m_markiert;
    Anlegeprotokoll m_protokoll;
};

// Shows the dialog modally (the main window's new and edit commands).
void TaubeBearbeiten();
