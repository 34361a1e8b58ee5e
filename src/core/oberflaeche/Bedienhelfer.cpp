/*
 * Centres windows, selects the text of text boxes and supplies the pointer and beep functions,
 * which do nothing while no suitable Qt application object exists.
 */
#include "Bedienhelfer.h"

#include "Bedienzeichen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

bool FormZentrieren(QWidget* fenster)
{
    if (!fenster || fenster->isMinimized())
        return false;
    const QScreen* bildschirm = fenster->screen();
    if (!bildschirm)
        return false;
    const QRect fläche = bildschirm->geometry();
    // The frame's size counts title bar and borders, and move() places the frame too. On a screen
    // 1920 wide, a frame of 800 gets 560 on its left; one of 2000 would get -40 and is held at 0.
    const QSize größe = fenster->frameGeometry().size();
    const int links = qMax(0, (fläche.width() - größe.width()) / 2);
    const int oben = qMax(0, (fläche.height() - größe.height()) / 2);
    fenster->move(fläche.x() + links, fläche.y() + oben);
    return true;
}

namespace {

// Code 0 gives the normal pointer back and 11 shows the wait pointer; other codes change nothing.
void QtMauszeiger(int code)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (code == 0) {
        // Qt stacks override cursors, so they are taken off until none is left.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (code == 11) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void QtBeep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

} // namespace

Bedienzeichen QtBedienzeichen()
{
    return {QtMauszeiger, QtBeep};
}

void TextMarkieren(QWidget* textfeld)
{
    if (auto* zeile = qobject_cast<QLineEdit*>(textfeld))
        zeile->setSelection(0, static_cast<int>(zeile->text().size()));
    else if (auto* text = qobject_cast<QTextEdit*>(textfeld))
        text->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(textfeld))
        text->selectAll();
}
