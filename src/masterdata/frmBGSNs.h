#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

// "Seriennummern": the further base-device serial numbers of the fancier on the main list's
// current row (table BGSN). Each add and remove is stored at once, whatever the fancier dialog
// does afterwards. It hands nothing over and leaves the main window's tag alone.
class frmBGSNs : public QDialog
{
    Q_OBJECT

public:
    explicit frmBGSNs(QWidget* parent = nullptr);

    // "Hinzufügen": eight to ten characters are stored, trimmed; fewer do nothing.
    void cmdAdd_Click();
    // "Entfernen" and the Delete key in the list: every row of the fancier with the selected
    // number goes, after a question.
    void cmdEntf_Click();

    QListWidget* Liste = nullptr;
    QLineEdit* txtSN = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdEntf = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    // No cancel button: Esc does not close the dialog.
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    void Liste_laden();

    // The fancier, read anew for every step: the key of the main list's current row.
    static std::optional<qint32> Züchter();
};
