#pragma once

#include "Datenmaske.h"
#include "Taubenflugdaten.h"

#include <QDateTime>
#include <array>

class Datensatzgruppe;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QValidator;
class Zeitfeld;

// The pigeon flight-data dialog: the clock, arrival, nominations and stakes of the pigeon of
// the main list's current row in the current race. With "Neu" in the main window's tag (a
// pigeon just added to the race) it empties the tag at once and presets clock 1, day 9 and
// 23:00:00. A save leaves the pigeon's ID in the tag; a cancel writes nothing.
class frmFT : public Datenmaske
{
    Q_OBJECT

public:
    explicit frmFT(QWidget* parent = nullptr);

    void cmdOK_Click();
    // The day and time boxes are on exactly while the clock number is not 0.
    void Uhrnummer_Change();

    QLineEdit* Uhrnummer = nullptr;
    QLineEdit* KonstTag = nullptr;
    Zeitfeld* Zeit = nullptr;
    QCheckBox* VB = nullptr;
    QCheckBox* WP = nullptr;
    QCheckBox* PP = nullptr;
    QCheckBox* A = nullptr;
    QCheckBox* B = nullptr;
    QCheckBox* C = nullptr;
    QCheckBox* D = nullptr;
    QCheckBox* Med = nullptr;
    QLineEdit* AktionSK = nullptr;
    QLineEdit* Sonderserie = nullptr;
    // The stake grid: [money game - 1][column `Klasse`, `Poul`, `Sieg`, `Toto`, `SerieA`,
    // `SerieB`], object names "Klasse0" to "SerieB4".
    std::array<std::array<QLineEdit*, Taubenflugdaten::Einsatzspalten.size()>,
               Taubenflugdaten::Spiele>
        Einsatz{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

protected:
    void showEvent(QShowEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Form_Load();
    void Anzeigen(const Datensatzgruppe& rs);
    // The nomination boxes in the order of their bits.
    std::array<QCheckBox*, Taubenflugdaten::Benennungsbits.size()> Benennungsfelder() const;
    Taubenflugdaten::Eingabe Eingabe() const;
    QWidget* Feld(Taubenflugdaten::Feld feld) const;

    // The race's release moment as loaded; invalid when the row was not found.
    QDateTime m_auflaß;
    // The day box takes up to three digits at rest but one digit while it is edited.
    const QValidator* m_tagRuhe = nullptr;
    QValidator* m_tagEingabe = nullptr;
};

// Shows the dialog modally (the edit command of view "FT" and adding a pigeon to a race).
void TaubenflugdatenBearbeiten();
