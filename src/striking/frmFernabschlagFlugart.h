#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

// "Fernabschlag Flug laden": the kind of race of a remote-strike download. OK stores 0 ("RV
// Flug", checked on opening) or 1 ("Weitstrecke / sonstiger Flug") into `flugart`, the remote-
// strike window's member; closing the window otherwise stores nothing.
class frmFernabschlagFlugart : public QDialog
{
    Q_OBJECT

public:
    frmFernabschlagFlugart(qint16& flugart, QWidget* parent = nullptr);

    QRadioButton* SSOptArt0 = nullptr;
    QRadioButton* SSOptArt1 = nullptr;
    QPushButton* cmdok = nullptr;

    void cmdok_Click();

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    qint16& m_flugart;
};
