#pragma once

#include "MsgBox.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

// Records every message and input box and answers from queues. A box with only an OK button
// takes no queued answer; any other box without one fails the test and gets "Abbrechen"/"Nein".
class SkriptDialogdienst : public Dialogdienst
{
public:
    struct Meldung
    {
        QString text;
        int stil = 0;
        QString titel;
        int antwort = 0;
        // The busy pointer stood while the box was shown.
        bool beschäftigt = false;

        int knöpfe() const { return stil & 7; }
        int symbol() const { return stil & 0x70; }
        int standardknopf() const { return stil & 0x300; }
    };

    int MsgBox(const QString& text, int stil, const QString& titel) override;
    QString InputBox(const QString& text, const QString& titel, const QString& vorgabe) override;
    // Answers from `dateien`; without a queued answer the test fails and the dialog is cancelled.
    QString DateiWählen(const Dateiwahl& wahl) override;

    void Antworten(std::initializer_list<int> antworten);
    void Eingaben(std::initializer_list<QString> eingaben);

    // Shows each message box also as a modal window of its own, named "MsgBox" with the text as
    // its title, for a Dialogfuehrer step to close: the focus leaves the window that was active
    // and comes back to it once events run after the box, as with a real message box (the
    // window back on top takes a Dialogfuehrer step of its own). Off, the focus never moves.
    bool alsFenster = false;
    // Runs at each message box before it is answered, with its text: what a user or another
    // program does while the box is shown.
    std::function<void(const QString& text)> vorAntwort;

    QList<Meldung> meldungen;
    QStringList eingabeFragen;
    QQueue<int> antworten;
    QQueue<QString> eingaben;
    QList<Dateiwahl> dateiwahlen;
    QQueue<QString> dateien;

    // All texts shown, in order.
    QStringList texte() const;
    // The last message's text, "" when none was shown.
    QString letzterText() const;

private:
    void FensterZeigen(const QString& text) const;
};
