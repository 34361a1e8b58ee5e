/*
 * Binds the text rules of Datumzeiteingabe to line edits. Focus events pass through the Datenmaske
 * tests to Betreten and Verlassen, which set m_betreten and call the subclass's Eingabeform or
 * Anzeigeform to rewrite the text and change the length limit. The order of those two steps
 * matters, since QLineEdit cuts its text to the limit.
 */
#include "Datumzeitfeld.h"

#include "Bedienhelfer.h"
#include "Datenmaske.h"
#include "Zeitdienst.h"

#include <QFocusEvent>
#include <QKeyEvent>

using namespace Datumzeiteingabe;

namespace {

int DiesesJahr()
{
    return Zeitdienst::Heute().year();
}

// A printable character other than a digit; shortcuts (Ctrl+C, Ctrl+V) are no characters.
bool FremdesZeichen(const QKeyEvent* taste)
{
    // Key combinations go on to QLineEdit, as do keys without printable text such as Backspace and
    // the arrows.
    if (taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = taste->text();
    if (text.isEmpty() || !text.front().isPrint())
        return false;
    for (const QChar zeichen : text) {
        if (zeichen < QLatin1Char('0') || zeichen > QLatin1Char('9'))
            return true;
    }
    return false;
}

} // namespace

Datumzeitfeld::Datumzeitfeld(QWidget* parent) : QLineEdit(parent) {}

void Datumzeitfeld::Betreten()
{
    m_betreten = true;
    Eingabeform();
    TextMarkieren(this);
}

void Datumzeitfeld::Verlassen()
{
    // Running this again on a valid display form changes nothing, so a dialog's OK and a later
    // focus-out can both call it.
    m_betreten = false;
    Anzeigeform();
}

void Datumzeitfeld::focusInEvent(QFocusEvent* ereignis)
{
    QLineEdit::focusInEvent(ereignis);
    if (Datenmaske::Betritt(ereignis, m_betreten))
        Betreten();
}

void Datumzeitfeld::focusOutEvent(QFocusEvent* ereignis)
{
    QLineEdit::focusOutEvent(ereignis);
    if (Datenmaske::EchterFokuswechsel(ereignis))
        Verlassen();
}

void Datumzeitfeld::keyPressEvent(QKeyEvent* ereignis)
{
    if (FremdesZeichen(ereignis)) {
        // An accepted key does not travel on to the parent widget.
        ereignis->accept(); // dropped
        return;
    }
    QLineEdit::keyPressEvent(ereignis);
}

Datumsfeld::Datumsfeld(QWidget* parent) : Datumzeitfeld(parent)
{
    setMaxLength(10);
}

void Datumsfeld::Eingabeform()
{
    // The dot must go before the limit drops to 4, or "14.05" would be cut to "14.0" and lose its
    // month.
    setText(DatumBetreten(text(), DiesesJahr()));
    setMaxLength(4);
}

void Datumsfeld::Anzeigeform()
{
    // Widened first, because setText would cut "14.05" at the entry limit of 4.
    setMaxLength(10);
    setText(DatumVerlassen(text(), DiesesJahr()));
}

std::optional<QDate> Datumsfeld::Datum() const
{
    return DatumLesen(text(), DiesesJahr());
}

Zeitfeld::Zeitfeld(QWidget* parent, Zeitform form) : Datumzeitfeld(parent), m_form(form)
{
    // The limit is the length of a sample display text: 5 for "00:00", 8 for "00:00:00".
    setMaxLength(ZeitText(QTime(0, 0), m_form).size());
}

void Zeitfeld::Eingabeform()
{
    // With the limit set first, "14:30" would shrink to "14:3" and be read as 14:03.
    setText(ZeitBetreten(text(), m_form));
    setMaxLength(Ziffernstellen(m_form));
}

void Zeitfeld::Anzeigeform()
{
    setMaxLength(ZeitText(QTime(0, 0), m_form).size());
    setText(ZeitVerlassen(text(), m_form));
}

std::optional<QTime> Zeitfeld::Zeit() const
{
    return ZeitLesen(text());
}
