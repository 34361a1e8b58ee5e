/*
 * Stateless helpers for windows: centring one on its screen, switching the application-wide wait
 * cursor and selecting a field's whole text. Each quietly does nothing when its target is missing
 * or of an unhandled kind.
 */
#include "Bedienhelfer.h"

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
    const QRect flaeche = bildschirm->geometry();
    const QSize groesse = fenster->frameGeometry().size();
    // On a 1920 wide screen an 800 wide window gets 560. A window larger than the screen gets 0,
    // keeping its top left corner visible.
    const int links = qMax(0, (flaeche.width() - groesse.width()) / 2);
    const int oben = qMax(0, (flaeche.height() - groesse.height()) / 2);
    fenster->move(flaeche.x() + links, flaeche.y() + oben);
    return true;
}

void Mauszeiger(int code)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (code == 0) {
        // Qt stacks override cursors, so all are popped, including those set elsewhere.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (code == 11) {
        // Replaces the top entry so that repeated calls do not deepen the stack.
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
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
