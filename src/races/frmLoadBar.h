#pragma once

#include <QWidget>

class QLabel;

// A stand-alone progress bar: a white background, the blue filled part over it, and the
// percentage in white and in blue. Nothing opens this window.
class frmLoadBar : public QWidget
{
    Q_OBJECT

public:
    explicit frmLoadBar(QWidget* parent = nullptr);

    // Shows the window without waiting, at 0 % with the filled part 10 units wide.
    void LBNew();
    // Adds the step to the percentage and widens the filled part by step x 50.
    void Baring();
    // The percentage becomes (a rounded half to even, divided by 100 without remainder) x b;
    // the filled part step x 50 x percentage wide.
    void ValBaring(double a, double b);

    void SchrittSetzen(int schritt) { m_schritt = schritt; }
    double Prozent() const { return m_prozent; }
    // The filled part's width in the window's units (twips).
    int Füllbreite() const { return m_füllbreite; }

    QWidget* picEmpty = nullptr;
    QWidget* picFull = nullptr;
    QLabel* lblWhite = nullptr;
    QLabel* lblBlue = nullptr;
    QLabel* LBText = nullptr;

private:
    void Zeigen();

    double m_prozent = 0;
    int m_schritt = 0;
    int m_füllbreite = 0;
};
