#pragma once

#include "Direktverbindung.h"

#include <QDialog>

class Plovaverbindung;
class QLabel;
class QPushButton;

// "Verbindung zum Bediengerät herstellen": connects a control unit in direct mode
// (Direktverbindung) and shows its states; in club mode (KlubabschlagModus) the club-striking
// base device on its own port, counting down and without a cancel button. Callers show it
// modally and then read BGVerbunden of the link; it closes itself in every outcome.
class frmWaitForBG : public QDialog, private Direktverbindung::Beobachter
{
    Q_OBJECT

public:
    explicit frmWaitForBG(Plovaverbindung& verbindung, QWidget* parent = nullptr);

    // Shows the dialog modally on the link; returns its BGVerbunden.
    static bool Verbinden(Plovaverbindung& verbindung, QWidget* parent = nullptr);

    // Requests the cancellation, taken in the two waits for the unit.
    void cmdAbbrechen_Click();

    QLabel* Info = nullptr;
    QLabel* lblTimeout = nullptr;
    QLabel* BG = nullptr;
    QLabel* img_Clubabschlag_BG = nullptr;
    QLabel* img_Clubabschlag_BG_hg = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

protected:
    void showEvent(QShowEvent* ereignis) override;
    // The close box and Esc cancel where the button does, and are ignored in club mode.
    void reject() override;

private:
    void Form_Load();
    void Form_Activate();
    void Ergebnis_zeigen(Direktverbindung::Ergebnis ergebnis);

    void ZustandZeigen(Direktverbindung::Zustand zustand) override;
    void RestsekundenZeigen(int sekunden) override;
    bool Abbruch() const override { return m_abbruch; }

    Plovaverbindung& m_verbindung;
    bool m_abbruch = false;
    bool m_klubabschlag = false;
    bool m_aktiviert = false;
    bool m_fertig = false;
};
