#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The medal class of the race under check: OK stores the chosen class into FlugMedaille.
// Nothing opens this window.
class frmflugmed : public QDialog
{
    Q_OBJECT

public:
    explicit frmflugmed(QWidget* parent = nullptr);

    QListWidget* lstMed = nullptr;
    QPushButton* Command1 = nullptr;

    void Command1_Click();

protected:
    void showEvent(QShowEvent* ereignis) override;
};
