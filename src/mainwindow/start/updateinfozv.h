#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The Zarvex clock's update instructions: four fixed steps in an endless cycle, the first after
// one second and then every 9.5 seconds, each marking its place on a picture of the device,
// beside the whole text of "info.txt" from the device's folder.
class updateinfozv : public QDialog
{
    Q_OBJECT

public:
    explicit updateinfozv(QWidget* parent = nullptr);

    void Timer1_Timer();
    void cmdend_Click();

    QLabel* Label1 = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* lblinfop = nullptr;
    QFrame* Shp1 = nullptr;
    QFrame* shp2 = nullptr;
    QFrame* shp3 = nullptr;
    QPlainTextEdit* txtzvinfo = nullptr;
    QPushButton* cmdend = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Form_Load();
    void txtzvinfo_GotFocus();

    // The next step to show, 1 to 4.
    int m_schritt = 1;
    // The timer's interval as the program means it; the timer runs it through Zeitdienst.
    int m_intervallMs = 0;
};
