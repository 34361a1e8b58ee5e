#pragma once

#include "Fehler.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class QFocusEvent;

// The base of the data dialogs. What every one of them shares:
// - it is modal and centred on the screen;
// - the hand-over through the main window's tag: "Neu" on entry creates, "" edits the record
//   of the main list's current row; a save leaves the saved record's selection key there, a
//   cancel (the button "Abbrechen", Esc, the close box) empties it;
// - Enter moves to the next field as Tab does and never presses a button; no button is the
//   default button;
// - entering a text box selects its whole text (see Betritt);
// - the not-found, check and save messages of the data dialogs.
// A derived dialog builds its controls in its constructor, connects its "Abbrechen" button to
// reject() and calls accept() after a successful save.
class Datenmaske : public QDialog
{
    Q_OBJECT

public:
    // Whether a cancel empties the main window's tag: the settings dialogs, which take no
    // record from the main list, leave it alone.
    enum class Abbruch { ÜbergabeLeeren, ÜbergabeBehalten };

    explicit Datenmaske(QWidget* parent = nullptr, Abbruch abbruch = Abbruch::ÜbergabeLeeren);

    // The dialog's cancel: the main window's tag emptied (unless kept), the dialog closed. Esc
    // and the close box come here too.
    void reject() override;

    // The hand-over text of the main window's tag.
    static QString Übergabe();
    static void ÜbergabeSetzen(const QString& text);
    // The tag asks for a new record.
    static bool NeuerDatensatz();
    // The key of the main list's current row: the record to edit.
    static std::optional<qint32> Listenschlüssel();
    // The record a save writes: none for a new record, else the record to edit (0 when the
    // main list has no current row).
    static std::optional<qint32> Speicherschlüssel();

    // "<art> <bezeichnung> nicht gefunden !" and "Aktualisieren Sie evtl. Ansicht der Liste.":
    // the record named by a text (mostly a piece of the main list's row) is gone.
    static void NichtGefundenMelden(const QString& art, const QString& bezeichnung);
    // A failed save: the duplicate-key refusal (3022, 35602) as `doppelt`, any other failure
    // as "Fehler <n> ist in der Prozedur 'cmdOK_click' aufgetreten!" and its description.
    static void SpeicherfehlerMelden(const Fehler& fehler, const QString& doppelt);
    // A failed check: its message (exclamation icon, `titel` or the program's), the focus into
    // `feld`; false, so that a check can end with `return Prüfungsfehler(...)`. An empty text
    // shows nothing: the check has shown its own message (KoordinatePruefen).
    static bool Prüfungsfehler(QWidget* feld, const QString& text, const QString& titel = {});
    // A focus change that the user made: not a message box or popup taking the focus away or
    // giving it back. Only such a change leaves a box, so that a message cannot rewrite or
    // empty a half-typed value.
    static bool EchterFokuswechsel(const QFocusEvent* ereignis);
    // Whether a focus-in enters a box: every one does (Tab, a click, an access key, the
    // opening of the dialog, the return after a message box), except the focus coming back
    // from another window or a popup to a box that is still entered (`betreten`: entered and
    // not left since), whose half-typed text, cursor and selection stay as they were.
    static bool Betritt(const QFocusEvent* ereignis, bool betreten);

protected:
    // A loading step that may fail without stopping the loading: a failure (a run-time error of
    // a field or a query) skips it and is logged. The first refused read of the dialog (another
    // program's write lock, an input/output error) is shown, since the fields it would fill stay
    // empty; a later one, of the same cause, is only logged.
    void Versuchen(const std::function<void()>& schritt);

    // The same for a text box of this dialog, which tracks the entered box itself. A derived
    // dialog's focus-in step asks it before it passes the event on to this base.
    bool Betritt(const QObject* feld, const QFocusEvent* ereignis) const;

    void showEvent(QShowEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // The control that holds the focus and has not been left since it was entered.
    QPointer<QObject> m_betreten;
    Abbruch m_abbruch;
    Übergangsschritte m_ladeschritte;
};
