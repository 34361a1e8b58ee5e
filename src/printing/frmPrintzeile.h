#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The footer lines of the correction lists: two lines of up to 85 characters each, shown as
// last stored (`FussZeile1`, `FussZeile2` in section `Brevolux`). A window without border and
// title bar; OK is its only way out, Escape does nothing. Its opener reads the boxes after OK.
class frmPrintzeile : public QDialog
{
    Q_OBJECT

public:
    explicit frmPrintzeile(QWidget* parent = nullptr);

    void cmdok_Click();

    QLineEdit* txtzeile1 = nullptr;
    QLineEdit* txtzeile2 = nullptr;
    QPushButton* cmdok = nullptr;

public slots:
    // There is no cancel: Escape leaves the dialog open.
    void reject() override {}

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void Form_Load();
};
