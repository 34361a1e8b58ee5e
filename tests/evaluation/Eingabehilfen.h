#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

// The settings dialogs' boxes and check boxes used as the clerk uses them.

// The box entered, its whole text selected with Ctrl+A and typed over.
inline void Tippen(QLineEdit* feld, const QString& text)
{
    feld->setFocus();
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(feld, Qt::Key_Delete);
    QTest::keyClicks(feld, text);
}

// Space on the check box: ticks a cleared one, clears a ticked one.
inline void Ankreuzen(QAbstractButton* kästchen)
{
    kästchen->setFocus();
    QTest::keyClick(kästchen, Qt::Key_Space);
}
