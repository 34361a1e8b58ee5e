/*
 * Carries the behaviour shared by the data dialogs: the hand-over through the main window's tag,
 * the failure messages, and the steering of keys and focus. showEvent makes the dialog the event
 * filter of its child widgets, so eventFilter gets their events before they do. Between focus
 * events m_betreten keeps the state: a focus-in sets it, a real departure clears it, and Betritt
 * compares against it to decide whether a box is entered afresh.
 */
#include "Datenmaske.h"

#include "Bedienhelfer.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Fehlernummern.h"
#include "Hauptfenster.h"
#include "MsgBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

Datenmaske::Datenmaske(QWidget* parent, Abbruch abbruch) : QDialog(parent), m_abbruch(abbruch)
{
    setModal(true);
}

QString Datenmaske::Übergabe()
{
    return HauptTag();
}

void Datenmaske::ÜbergabeSetzen(const QString& text)
{
    HauptTagSetzen(text);
}

bool Datenmaske::NeuerDatensatz()
{
    return Übergabe() == QLatin1String("Neu");
}

std::optional<qint32> Datenmaske::Listenschlüssel()
{
    const Hauptfenster* fenster = HauptfensterHolen();
    return fenster ? fenster->AktuellerSchlüssel() : std::nullopt;
}

std::optional<qint32> Datenmaske::Speicherschlüssel()
{
    if (NeuerDatensatz())
        return std::nullopt;
    // The 0 keeps "no current row" apart from the empty result, which stands for a new record.
    return Listenschlüssel().value_or(0);
}

void Datenmaske::reject()
{
    // The tag is emptied before the base class closes the dialog, so code that reacts to the
    // closing already finds it empty.
    if (m_abbruch == Abbruch::ÜbergabeLeeren)
        ÜbergabeSetzen(QString());
    QDialog::reject();
}

void Datenmaske::NichtGefundenMelden(const QString& art, const QString& bezeichnung)
{
    MsgBox(art + QLatin1Char(' ') + bezeichnung +
               QStringLiteral(" nicht gefunden !\nAktualisieren Sie evtl. Ansicht der Liste."),
           vbOKOnly | vbExclamation);
}

void Datenmaske::SpeicherfehlerMelden(const Fehler& fehler, const QString& doppelt)
{
    if (SchlüsselDoppelt(fehler.Nummer()))
        MsgBox(doppelt, vbOKOnly | vbExclamation);
    else
        Fehler_anzeigen(fehler, QStringLiteral("cmdOK_click"));
}

bool Datenmaske::Prüfungsfehler(QWidget* feld, const QString& text, const QString& titel)
{
    if (!text.isEmpty())
        MsgBox(text, vbOKOnly | vbExclamation, titel);
    if (feld)
        feld->setFocus();
    return false;
}

bool Datenmaske::EchterFokuswechsel(const QFocusEvent* ereignis)
{
    return ereignis->reason() != Qt::ActiveWindowFocusReason &&
           ereignis->reason() != Qt::PopupFocusReason;
}

bool Datenmaske::Betritt(const QFocusEvent* ereignis, bool betreten)
{
    // A box that is not marked as entered counts as entered by any focus-in; the reason matters
    // just for one that is.
    return !betreten || EchterFokuswechsel(ereignis);
}

bool Datenmaske::Betritt(const QObject* feld, const QFocusEvent* ereignis) const
{
    return Betritt(ereignis, feld == m_betreten);
}

void Datenmaske::Versuchen(const std::function<void()>& schritt)
{
    m_ladeschritte.Ausführen(schritt);
}

void Datenmaske::showEvent(QShowEvent* ereignis)
{
    // The dialog sees every key before its controls; no button reacts to Enter.
    for (QWidget* kind : findChildren<QWidget*>()) {
        // On a repeated show Qt merely moves an installed filter to the front, so no event is
        // filtered twice. Widgets created after the show are not covered until the next one.
        kind->installEventFilter(this);
        if (auto* knopf = qobject_cast<QPushButton*>(kind)) {
            knopf->setAutoDefault(false);
            knopf->setDefault(false);
        }
    }
    QDialog::showEvent(ereignis);
    FormZentrieren(this);
}

bool Datenmaske::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
            focusNextChild();
            // Consuming the key keeps it from the control and from QDialog, which would otherwise
            // look for a button to press.
            return true;
        }
    } else if (ereignis->type() == QEvent::FocusIn) {
        auto* feld = qobject_cast<QLineEdit*>(objekt);
        if (feld && Betritt(feld, static_cast<QFocusEvent*>(ereignis))) {
            // At once for keys typed right away, and again after the click that gave the
            // focus has placed the cursor.
            TextMarkieren(feld);
            // The box is the timer's context object, so the call is dropped if the box is
            // destroyed first.
            QTimer::singleShot(0, feld, [feld] { TextMarkieren(feld); });
        }
        // Set only after the test above, which needs the previous value: set earlier, every
        // focus-in would look like a return to an entered box. Controls other than line edits are
        // recorded too.
        m_betreten = objekt;
    } else if (ereignis->type() == QEvent::FocusOut && objekt == m_betreten &&
               EchterFokuswechsel(static_cast<QFocusEvent*>(ereignis))) {
        // When another window or a popup takes the focus, the mark stays, and the focus coming
        // back leaves the half-typed text alone.
        m_betreten = nullptr;
    }
    return QDialog::eventFilter(objekt, ereignis);
}
