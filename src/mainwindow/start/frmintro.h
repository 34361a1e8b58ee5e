#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

// The intro window, shown modally at start-up. Until the user has confirmed it once, it shows
// the notice on the release-site IDs; it closes itself 5 seconds after the notice has been
// confirmed, or 5 seconds after it opens when that happened at an earlier start.
class frmintro : public QDialog
{
    Q_OBJECT

public:
    // Read and write [Brevolux] UpdAO2021 of the program ini (the start-up passes ProgrammIni's
    // LongValue); 1 once the notice was confirmed with the tick, missing or 0 shows it.
    using Lesen = std::function<long()>;
    using Schreiben = std::function<void(long)>;

    frmintro(Lesen updAO2021Lesen, Schreiben updAO2021Schreiben, QWidget* parent = nullptr);

    void cmdHnwsAO2021_Click();
    void Timer1_Timer();

    QLabel* Picture1 = nullptr;
    QGroupBox* frmHinweis = nullptr;
    QLabel* lblHinweisText = nullptr;
    QCheckBox* SSCheck1 = nullptr;
    QPushButton* cmdHnwsAO2021 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    // Escape is no way out: the notice stays until "OK", and the window closes itself.
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    void Form_Load(const Lesen& updAO2021Lesen);
    // Starts the 5-second close.
    void SchließenPlanen();

    Schreiben m_updAO2021Schreiben;
};
