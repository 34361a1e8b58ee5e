#pragma once

#include <QString>

class Drucker;

// The answer to the take-over's error question.
enum class Fehlerantwort {
    Abbrechen,   // roll back the fancier in hand, keep those finished before, end the run
    Wiederholen, // roll back the failing step and run it again
    Ignorieren,  // roll back the failing step and go on after it
};

// What the take-over needs of the reading window that runs it; the window implements it with
// its controls. The collecting window and the two-line reader answer in message boxes
// (Meldungsfenster), the real-time window in its information frame.
class Uebernahmefenster
{
public:
    virtual ~Uebernahmefenster() = default;

    // Appends a line at the end of the window's protocol list.
    virtual void Protokoll(const QString& zeile) = 0;
    // The window's status text; the take-over leaves it standing after the run.
    virtual void Status(const QString& text) = 0;
    // The progress panel: on (bar from left to right, percentage shown), a percentage from 0
    // to 100, off (0 percent, percentage hidden).
    virtual void AnzeigeEin() = 0;
    virtual void AnzeigeProzent(int prozent) = 0;
    virtual void AnzeigeAus() = 0;
    // The busy pointer on or off.
    virtual void Beschäftigt(bool an) = 0;

    // A message that the user acknowledges with OK; `symbol` is vbCritical or vbExclamation
    // (MsgBox.h).
    virtual void Meldung(const QString& text, int symbol) = 0;
    // The changed-PIN question, Yes preselected: true for Yes (the frame's OK), false for No
    // (its Abbrechen). The frame shows no title.
    virtual bool Geheimzahlfrage(const QString& titel, const QString& text) = 0;
    // The error question. With `dreiAntworten` the user chooses; without, the text is a
    // message with OK and the answer is Abbrechen.
    virtual Fehlerantwort Fehlerfrage(const QString& text, bool dreiAntworten) = 0;
    // Before the changed-PIN report: false, after telling the user "Im System ist kein Drucker
    // installiert!", when the printer reports none (no printer listed and no PDF target).
    virtual bool DruckerBereit(Drucker& drucker) = 0;
};

// The message-box form of the questions and messages (MsgBox), with the program's busy
// pointer; the window adds its protocol list, status text and progress panel.
class Meldungsfenster : public Uebernahmefenster
{
public:
    void Beschäftigt(bool an) override;
    // Under the program's title, with an OK button.
    void Meldung(const QString& text, int symbol) override;
    // Yes and No, Yes the default, the stop icon, under `titel`.
    bool Geheimzahlfrage(const QString& titel, const QString& text) override;
    // Abbrechen, Wiederholen, Ignorieren with the exclamation icon; or OK alone.
    Fehlerantwort Fehlerfrage(const QString& text, bool dreiAntworten) override;
    // Druckerdienst::DruckerPrüfen.
    bool DruckerBereit(Drucker& drucker) override;

protected:
    // Where the messages and questions above are shown: a message box (MsgBox) here; a window
    // that shows them in its own frame puts them there. Returns the answer as MsgBox does.
    virtual int Kasten(const QString& text, int stil, const QString& titel);
};
