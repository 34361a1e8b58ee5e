#pragma once

#include <QLineEdit>

// A coordinate entry box of the fancier and release-site dialogs: seven digits DDMMSSt shown
// in the mask `DD ° MM ' SS,t "` with "_" for an open place, wide enough for the whole mask.
// It takes the digits and Backspace only. Entering it writes its value back as seven digits
// and selects the 14 characters from the first degree digit to the tenths digit, so that
// typing replaces the whole value; leaving it pads the digits typed so far on the right. Entering
// and leaving follow the data dialogs' rule (Datenmaske::Betritt): a message box or popup taking
// the focus away and giving it back leaves a half-typed value alone, while the focus coming back to
// a box that OK has padded (Verlassen) enters it again.
class Koordinatenfeld : public QLineEdit
{
public:
    explicit Koordinatenfeld(QWidget* parent = nullptr);

    // The digits in the box, without literals and open places.
    QString Ziffern() const;
    // Shows a stored coordinate (its amount): the load step of the owning dialog.
    void Laden(qint32 gespeichert);
    // The stored coordinate for the box: its digits as a number, times ten.
    qint32 Koordinate() const;

    // Entering: the digits as a number, back with leading zeros to seven.
    void Betreten();
    // Leaving: the digits padded with "0" on the right to seven. The owning dialog's OK runs
    // it too, so that a box never entered or left half filled is checked complete.
    void Verlassen();

protected:
    void focusInEvent(QFocusEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    // Entered and not left since.
    bool m_betreten = false;
};
