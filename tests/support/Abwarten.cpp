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
    return QTest::qWaitForWindowActive(fenster, Hängegrenze);
}

Ereigniswache::Ereigniswache(QList<QObject*> objekte, QList<QEvent::Type> arten,
                             std::function<bool()> bedingung, std::function<void()> schritt)
    : m_arten(std::move(arten)), m_bedingung(std::move(bedingung)), m_schritt(std::move(schritt))
{
    for (QObject* objekt : objekte) {
        m_objekte.append(objekt);
        objekt->installEventFilter(this);
    }
    // A state reached before the guard was set is seen too.
    Prüfen();
}

Ereigniswache::~Ereigniswache()
{
    for (const QPointer<QObject>& objekt : m_objekte)
        if (objekt)
            objekt->removeEventFilter(this);
}

bool Ereigniswache::eventFilter(QObject*, QEvent* ereignis)
{
    if (m_arten.contains(ereignis->type()))
        Prüfen();
    return false;
}

void Ereigniswache::Prüfen()
{
    if (m_ausgelöst || !m_bedingung())
        return;
    m_ausgelöst = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The clerk acts on what the window shows when he acts: a state that went again
            // meanwhile (a busy machine gets to the queued step late) is waited for anew.
            if (!m_bedingung()) {
                m_ausgelöst = false;
                return;
            }
            m_schritt();
        },
        Qt::QueuedConnection);
}
