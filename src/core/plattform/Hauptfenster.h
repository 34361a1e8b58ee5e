#pragma once

#include <QList>
#include <QString>
#include <optional>

// What lower libraries need of the main window. FRMMAIN implements it and registers itself at
// start-up; tests register a recording double.
class Hauptfenster
{
public:
    virtual ~Hauptfenster() = default;

    // Progress: 0 with the text to show, then percentages, then 100 to end the run.
    virtual void Lauf(int prozent, const QString& text = {}) = 0;
    // Reloads the main list for the current view.
    virtual void Liste_laden() = 0;
    // The main window's tag: the hand-over text between windows.
    virtual QString Tag() const = 0;
    virtual void TagSetzen(const QString& tag) = 0;
    // The key (item data) of the main list's current row; nothing when it has none.
    virtual std::optional<qint32> AktuellerSchlüssel() const = 0;
    // The keys (item data) of the main list's marked rows, top to bottom.
    virtual QList<qint32> MarkierteSchlüssel() const = 0;
    // The text of the main list's current row; "" when it has none.
    virtual QString AktuelleZeile() const = 0;
    // The status line's caption.
    virtual QString StatusText() const = 0;
    virtual void StatusTextSetzen(const QString& text) = 0;
    // Whether the window takes input: a device command disables it while it waits for a reply.
    virtual bool Freigegeben() const = 0;
    virtual void FreigegebenSetzen(bool freigegeben) = 0;

    // The progress panel beside the status line, as the device links drive it: its caption
    // (shown while the percentage is not), its fill (0 no bar, 1 a bar filling from the left),
    // whether it shows its percentage instead of the caption, and the percentage (0 to 100).
    // Lauf drives the same panel.
    virtual void LaufbalkeTextSetzen(const QString& text) = 0;
    virtual void LaufbalkeFüllartSetzen(int füllart) = 0;
    virtual void LaufbalkeProzentanzeigeSetzen(bool zeigen) = 0;
    virtual void LaufbalkeProzentSetzen(int prozent) = 0;
};

// The registered main window, or null.
Hauptfenster* HauptfensterHolen();
void HauptfensterSetzen(Hauptfenster* fenster);

// Progress through the registered main window's Lauf; nothing without one (tests, tools).
void LaufMelden(int prozent, const QString& text = {});

// The registered main window's tag; "" without one. Setting it does nothing without one.
QString HauptTag();
void HauptTagSetzen(const QString& text);

// The text of the main list's current row, "" when there is none: the not-found messages of
// the dialogs quote it.
QString Hauptlistenzeile();
// The keys of the main list's marked rows; none when there is no main window.
QList<qint32> HauptlisteMarkiert();

// Shows a status text on the registered main window for the length of a scope; the earlier
// text comes back at its end. Does nothing without a main window.
class Statustext
{
public:
    explicit Statustext(const QString& text);
    ~Statustext();
    Statustext(const Statustext&) = delete;
    Statustext& operator=(const Statustext&) = delete;

private:
    Hauptfenster* m_fenster;
    QString m_vorher;
};
