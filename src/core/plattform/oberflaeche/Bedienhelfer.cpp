/*
 * Helpers for Qt windows and controls that do not depend on one another and keep no state besides
 * Qt's own stack of override cursors. Pointer and beep first check which kind of application
 * object is running, and centring and selecting pass over widgets they cannot serve. Feldbreite
 * works from the text outwards: the text's advance, then the margins, then whatever the style adds
 * around them.
 */
#include "Bedienhelfer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextEdit>
#include <QWidget>
#include <QtMath>

bool FormZentrieren(QWidget* fenster)
{
    if (!fenster || fenster->isMinimized())
        return false;
    const QScreen* bildschirm = fenster->screen();
    if (!bildschirm)
        return false;
    const QRect fläche = bildschirm->geometry();
    const QSize größe = fenster->frameGeometry().size();
    // A window 800 wide on a screen of 1920 gets (1920 - 800) / 2 = 560; one 2000 wide would get
    // -40 and starts at 0 instead.
    const int links = qMax(0, (fläche.width() - größe.width()) / 2);
    const int oben = qMax(0, (fläche.height() - größe.height()) / 2);
    // The screen's own origin is added because positions count across all screens; without it the
    // window would jump to the screen at the origin.
    fenster->move(fläche.x() + links, fläche.y() + oben);
    return true;
}

void Mauszeiger(int code)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (code == 0) {
        // Qt stacks override cursors, so one restore could uncover another; the loop empties the
        // stack, including cursors set elsewhere.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (code == 11) {
        // Replacing the top entry keeps repeated calls with 11 from growing the stack.
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void Beep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

QPushButton* Knopf(QWidget* eltern, const QString& text, const QString& name)
{
    auto* knopf = new QPushButton(text, eltern);
    knopf->setObjectName(name);
    return knopf;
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

void Feldbreite(QLineEdit* feld, const QString& längsterText, int twips)
{
    // Lets the style apply its font and settings before anything is measured.
    feld->ensurePolished();
    // QLineEdit keeps 2 px on either side of its text and scrolls as soon as the text and the
    // 1 px cursor no longer fit.
    constexpr int textabstand = 2;
    const QMargins textrand = feld->textMargins();
    const QMargins inhaltsrand = feld->contentsMargins();
    // An advance of 60.3 without margins gives 61 + 1 + 4 = 66 pixels.
    const int innen = qCeil(QFontMetricsF(feld->font()).horizontalAdvance(längsterText)) + 1 +
                      2 * textabstand + textrand.left() + textrand.right() + inhaltsrand.left() +
                      inhaltsrand.right();
    // The frame option as QLineEdit builds it for its own size hint.
    QStyleOptionFrame rahmen;
    rahmen.initFrom(feld);
    rahmen.lineWidth = feld->hasFrame()
                           ? feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &rahmen, feld)
                           : 0;
    rahmen.midLineWidth = 0;
    rahmen.state |= QStyle::State_Sunken;
    if (feld->isReadOnly())
        rahmen.state |= QStyle::State_ReadOnly;
    // The height only completes the size passed to the style; of the result just the width is
    // used.
    const QSize nötig = feld->style()->sizeFromContents(
        QStyle::CT_LineEdit, &rahmen, QSize(innen, feld->sizeHint().height()), feld);
    // 1500 twips at 96 dpi are 1500 * 96 / 1440 = 100 pixels; the default of 0 leaves the width to
    // the text.
    const int entwurf = twips * feld->logicalDpiX() / 1440;
    feld->setFixedWidth(qMax(nötig.width(), entwurf));
}
