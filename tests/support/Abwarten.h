#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

// A bound against a hanging test, never a measurement: however busy the machine, what comes
// at all comes well within it (real milliseconds).
inline constexpr int Hängegrenze = 120000;

// Polls the condition every millisecond until it holds; true then, false once `höchstensMs`
// real milliseconds have passed without it. With `mitEreignissen` the event loop runs between
// the polls, without it no event is handled (as in a device link's polling loop).
bool AbwartenBis(const std::function<bool()>& bedingung, bool mitEreignissen = false,
                 int höchstensMs = Hängegrenze);

class QWidget;

// Shows the window, activates it and waits until it is the active window, so that focus
// changes reach its boxes as the user makes them; false when it did not become active.
bool AktivZeigen(QWidget* fenster);

// Runs `bei` on every event of one of `arten` that one of `objekte` gets, before the object
// handles it, for as long as it lives: what the test does whenever the window shows something.
class Ereignisbeobachter : public QObject
{
public:
    Ereignisbeobachter(QList<QObject*> objekte, QList<QEvent::Type> arten,
                       std::function<void()> bei);
    ~Ereignisbeobachter() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    QList<QPointer<QObject>> m_objekte;
    QList<QEvent::Type> m_arten;
    std::function<void()> m_bei;
};

// A clerk's step run on an event of the window rather than on a timer that looks for a state:
// whenever one of `objekte` gets an event of one of `arten` (a button enabled, a part shown)
// and `bedingung` holds then (or it holds already when the guard is made), `schritt` runs once,
// queued, as the clerk's reaction to what he sees, provided `bedingung` still holds when it
// runs (else the guard looks on); the guard then stops looking.
class Ereigniswache : public Ereignisbeobachter
{
public:
    Ereigniswache(QList<QObject*> objekte, QList<QEvent::Type> arten,
                  std::function<bool()> bedingung, std::function<void()> schritt);

private:
    void Prüfen();

    std::function<bool()> m_bedingung;
    std::function<void()> m_schritt;
    bool m_ausgelöst = false;
};

// The events by which a window shows the clerk its state: shown, enabled or disabled, a part
// painted (a label repaints itself on each new text, and sends no event of its own for it).
inline const QList<QEvent::Type> Anzeigeereignisse{QEvent::Show, QEvent::EnabledChange,
                                                   QEvent::Paint};
