#pragma once

#include "Datumzeiteingabe.h"

#include <QLineEdit>

// A text box for a date or a time of day (rules in Datumzeiteingabe.h). It takes the digits
// "0" to "9" and Backspace only; entering it strips the separators so that only digits are
// edited, and leaving it puts them back or empties a box that holds no valid value. Entering
// and leaving follow the data dialogs' rule (Datenmaske::Betritt): a message box or a popup
// that takes the focus away and gives it back leaves the half-typed digits alone, while the
// focus coming back to a box in its display form (after OK ran Verlassen) enters it again.
class Datumzeitfeld : public QLineEdit
{
public:
    // The focus-in handling: separators removed, the box limited to its digits, the whole text
    // selected.
    void Betreten();
    // The focus-out handling, also run by a dialog's OK before it reads the box: the display
    // form, or the box emptied.
    void Verlassen();

protected:
    explicit Datumzeitfeld(QWidget* parent);

    // The text and length limit while edited, and at rest.
    virtual void Eingabeform() = 0;
    virtual void Anzeigeform() = 0;

    void focusInEvent(QFocusEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    // In its entry form: entered and not left since.
    bool m_betreten = false;
};

// "dd.mm" at rest (up to 10 characters), four digits while edited; dates of the current year
// (Zeitdienst).
class Datumsfeld final : public Datumzeitfeld
{
public:
    explicit Datumsfeld(QWidget* parent = nullptr);

    // The date shown, in the current year; nothing when the text is no such date.
    std::optional<QDate> Datum() const;

protected:
    void Eingabeform() override;
    void Anzeigeform() override;
};

// "hh:nn" at rest (5 characters) and four digits while edited, or with seconds "hh:nn:ss"
// (8 characters) and six digits.
class Zeitfeld final : public Datumzeitfeld
{
public:
    explicit Zeitfeld(QWidget* parent = nullptr,
                      Datumzeiteingabe::Zeitform form = Datumzeiteingabe::Zeitform::Minuten);

    // The time shown; nothing when the text is no time of day.
    std::optional<QTime> Zeit() const;

protected:
    void Eingabeform() override;
    void Anzeigeform() override;

private:
    Datumzeiteingabe::Zeitform m_form;
};
