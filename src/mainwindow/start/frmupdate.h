#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

// "Softwareinformation": tells the user that the update server holds a newer program version
// or release-site list. Shown modally or not, as the caller chooses.
class frmupdate : public QDialog
{
    Q_OBJECT

public:
    explicit frmupdate(QWidget* parent = nullptr);

    // Fills lblAppData and lblversion for what the online check found newer: mode 1 the
    // program (onlineStand "2.24 Rev. 1"), mode 2 the release-site list (onlineStand yyyymmdd).
    void StandEintragen(int modus, const QString& onlineStand);

    void cmdSchliessen_Click();
    void lbllink_Click();

    // Opens a web address in the browser; false when that failed. Tests replace it.
    std::function<bool(const QUrl&)> AdresseÖffnen;

    QLabel* pictcd = nullptr;
    QLabel* lblAppData = nullptr;
    QLabel* lblversion = nullptr;
    QLabel* lbllink = nullptr;
    QPushButton* cmdSchliessen = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Form_Load();
};
