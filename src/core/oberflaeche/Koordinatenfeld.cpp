#include "Koordinatenfeld.h"

#include "Datenmaske.h"
#include "Koordinateneingabe.h"
#include "Steuerelemente.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

Koordinatenfeld::Koordinatenfeld(QWidget* parent) : QLineEdit(parent)
{
    // Seven digit places between the literals; "_" marks an open place.
    setInputMask(QStringLiteral("00 ° 00 ' 00\\,0 \";_"));
    Feldbreite(this, QStringLiteral("00 ° 00 ' 00,0 \""));
}

QString Koordinatenfeld::Ziffern() const
{
    QString ziffern;
    for (const QChar zeichen : text()) {
        if (zeichen >= QLatin1Char('0') && zeichen <= QLatin1Char('9'))
            ziffern.append(zeichen);
    }
    return ziffern;
}

void Koordinatenfeld::Laden(qint32 gespeichert)
{
    setText(Koordinatenziffern(gespeichert));
}

qint32 Koordinatenfeld::Koordinate() const
{
    return Koordinatenwert(Ziffern());
}

void Koordinatenfeld::Betreten()
{
    m_betreten = true;
    setText(ZiffernBeimBetreten(Ziffern()));
}

void Koordinatenfeld::Verlassen()
{
    m_betreten = false;
    setText(ZiffernBeimVerlassen(Ziffern()));
}

void Koordinatenfeld::focusInEvent(QFocusEvent* ereignis)
{
    QLineEdit::focusInEvent(ereignis);
    if (!Datenmaske::Betritt(ereignis, m_betreten))
        return;
    Betreten();
    // After the click that gave the focus has placed the cursor, and after the dialog's own
    // select-all of a text box.
    QTimer::singleShot(0, this, [this] { setSelection(0, 14); });
}

void Koordinatenfeld::focusOutEvent(QFocusEvent* ereignis)
{
    if (Datenmaske::EchterFokuswechsel(ereignis))
        Verlassen();
    QLineEdit::focusOutEvent(ereignis);
}

void Koordinatenfeld::keyPressEvent(QKeyEvent* ereignis)
{
    // Keys that type a character pass only as digits or Backspace; keys that type nothing
    // (arrows, Delete, Home) are the box's own.
    const QString text = ereignis->text();
    if (ereignis->key() != Qt::Key_Backspace && !text.isEmpty() && text.at(0).isPrint() &&
        !(text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))) {
        ereignis->accept();
        return;
    }
    QLineEdit::keyPressEvent(ereignis);
}
