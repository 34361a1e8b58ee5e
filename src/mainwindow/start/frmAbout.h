#pragma once

#include "Programmversion.h"

#include <QDialog>

class QLabel;
class QPushButton;

// "über Brevolux": the program's version and the notice on its protection.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    // The four lines of Label1 for a version; minor with at least two digits, the word width
    // and operating system of the running program.
    static QString Versionstext(const Versionsnummer& version);

    void cmdok_Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPushButton* cmdok = nullptr;

private:
    void Form_Load();
};
