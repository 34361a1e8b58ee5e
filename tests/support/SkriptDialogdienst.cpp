/*
 * Plays the user's part in dialogs: each call takes its reply from the front of a queue the test
 * filled beforehand, so replies must be queued in the order the questions come. An empty queue is
 * reported through ADD_FAILURE, which does not throw or return by itself, so the code under test
 * goes on with a refusal or an empty string. Message boxes can also run a callback and a real
 * modal window, neither of which changes the reply.
 */
#include "SkriptDialogdienst.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <gtest/gtest.h>

int SkriptDialogdienst::MsgBox(const QString& text, int stil, const QString& titel)
{
    // Suites without windows run without a pointer to ask for.
    const bool fenster = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    Meldung m{text, stil, titel, 0, fenster && QGuiApplication::overrideCursor()};
    // An OK box takes no queued answer: that is meant for a question.
    if ((stil & 7) == vbOKOnly) {
        m.antwort = vbOK;
    } else if (!antworten.isEmpty()) {
        // Taken before `vorAntwort` runs, so an answer that the callback queues serves a later
        // box, not this one.
        m.antwort = antworten.dequeue();
    } else {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        m.antwort = ((stil & 7) == vbYesNo) ? vbNo : vbCancel;
    }
    // Recorded before the callback and the window, so both already find this message at the end of
    // `meldungen`.
    meldungen.append(m);
    if (vorAntwort)
        vorAntwort(text);
    if (alsFenster)
        FensterZeigen(text);
    return m.antwort;
}

void SkriptDialogdienst::FensterZeigen(const QString& text) const
{
    // Noted before the dialog opens, since the dialog itself becomes the active window.
    QWidget* vorher = QApplication::activeWindow();
    QDialog fenster(vorher);
    fenster.setObjectName(QStringLiteral("MsgBox"));
    fenster.setWindowTitle(text);
    // Blocks in its own event loop until something closes the window; the result is dropped
    // because the answer is already fixed.
    fenster.exec();
    // The window system gives the focus back once events run again; offscreen nobody would.
    if (vorher)
        vorher->activateWindow();
}

QString SkriptDialogdienst::InputBox(const QString& text, const QString&, const QString&)
{
    // Noted even when no reply is queued, so an unexpected question still shows up in the list.
    eingabeFragen.append(text);
    if (eingaben.isEmpty()) {
        ADD_FAILURE() << "unexpected input box: " << text.toStdString();
        return {};
    }
    return eingaben.dequeue();
}

QString SkriptDialogdienst::DateiWählen(const Dateiwahl& wahl)
{
    dateiwahlen.append(wahl);
    if (dateien.isEmpty()) {
        ADD_FAILURE() << "unexpected file dialog: " << wahl.titel.toStdString();
        return {};
    }
    return dateien.dequeue();
}

void SkriptDialogdienst::Antworten(std::initializer_list<int> liste)
{
    for (int a : liste)
        antworten.enqueue(a);
}

void SkriptDialogdienst::Eingaben(std::initializer_list<QString> liste)
{
    for (const auto& e : liste)
        eingaben.enqueue(e);
}

QStringList SkriptDialogdienst::texte() const
{
    QStringList t;
    for (const auto& m : meldungen)
        t.append(m.text);
    return t;
}

QString SkriptDialogdienst::letzterText() const
{
    return meldungen.isEmpty() ? QString() : meldungen.back().text;
}
