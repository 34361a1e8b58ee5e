#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// "Tauben Zusammenführen": the pigeons marked in the main list (view "T", the pigeons of
// AktZüchterID) go to the fancier chosen in `lstz`. Its opener makes sure that at least one
// row is marked. A merge closes the dialog and reloads the main list; cancelling changes
// nothing and reloads nothing.
class frmTAZU : public QDialog
{
    Q_OBJECT

public:
    explicit frmTAZU(QWidget* parent = nullptr);

    // The merge; without a chosen fancier nothing happens and the dialog stays open. Throws
    // Fehler on a failure, which the button reports: a failed merge changes nothing and leaves
    // the dialog open, a failed reload comes after the stored merge.
    void cmdzsf_Click();

    QLabel* lbltaubenanzahl = nullptr;
    // The receivers, the fancier's ID as item data (Qt::UserRole).
    QListWidget* lstz = nullptr;
    QPushButton* cmdzsf = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void Form_Load();
};
