#include "Abwarten.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QWidget>

bool AbwartenBis(const std::function<bool()>& bedingung, bool mitEreignissen, int höchstensMs)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() >= höchstensMs)
            return false;
        if (mitEreignissen)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::msleep(1);
    }
    return true;
}

bool AktivZeigen(QWidget* fenster)
{
    fenster->show();
    fenster->activateWindow();
    return QTest::qWaitForWindowActive(fenster);
}
