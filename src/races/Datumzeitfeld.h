#pragma once

#include "Datumzeiteingabe.h"

#include <QLineEdit>

// A text box for a date or a time of day (rules in Datumzeiteingabe.h). It takes the digits
// "0" to "9" and Backspace only; entering it strips the separators so that only digits are
// edited, and leaving it puts them back or empties a box that holds no valid value. Both act
// only on a focus change that the user made: a message box or a popup that takes the focus
// away and gives it back leaves the half-typed digits alone.
class Datumzeitfeld : public QLineEdit
{
public:
    // The focus-in handling: separators removed, the box limited to its digits, the whole text
    // selected.
    virtual void Betreten() = 0;
    // The focus-out handling, also run by a dialog's OK before it reads the box: the display
    // form, or the box emptied.
    virtual void Verlassen() = 0;

protected:
    explicit Datumzeitfeld(QWidget* parent);

    void focusInEvent(QFocusEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
};

// "dd.mm" at rest (up to 10 characters), four digits while edited; dates of the current year
// (Zeitdienst).
class Datumsfeld final : public Datumzeitfeld
{
public:
    explicit Datumsfeld(QWidget* parent = nullptr);

    void Betreten() override;
    void Verlassen() override;
    // The date shown, in the current year; nothing when the text is no such date.
    std::optional<QDate> Datum() const;
};

// "hh:nn" at rest (5 characters) and four digits while edited, or with seconds "hh:nn:ss"
// (8 characters) and six digits.
class Zeitfeld final : public Datumzeitfeld
{
public:
    explicit Zeitfeld(QWidget* parent = nullptr,
                      Datumzeiteingabe::Zeitform form = Datumzeiteingabe::Zeitform::Minuten);

    void Betreten() override;
    void Verlassen() override;
    // The time shown; nothing when the text is no time of day.
    std::optional<QTime> Zeit() const;

private:
    Datumzeiteingabe::Zeitform m_form;
};
