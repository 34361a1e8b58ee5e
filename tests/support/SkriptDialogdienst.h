#pragma once

#include "MsgBox.h"

#include <QList>
#include <QQueue>
#include <QString>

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
};
