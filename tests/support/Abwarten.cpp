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

Ereignisbeobachter::Ereignisbeobachter(QList<QObject*> objekte, QList<QEvent::Type> arten,
                                       std::function<void()> bei)
    : m_arten(std::move(arten)), m_bei(std::move(bei))
{
    for (QObject* objekt : objekte) {
        m_objekte.append(objekt);
        objekt->installEventFilter(this);
    }
}

Ereignisbeobachter::~Ereignisbeobachter()
{
    for (const QPointer<QObject>& objekt : m_objekte)
        if (objekt)
            objekt->removeEventFilter(this);
}

bool Ereignisbeobachter::eventFilter(QObject*, QEvent* ereignis)
{
    if (m_arten.contains(ereignis->type()))
        m_bei();
    return false;
}

Ereigniswache::Ereigniswache(QList<QObject*> objekte, QList<QEvent::Type> arten,
                             std::function<bool()> bedingung, std::function<void()> schritt)
    : Ereignisbeobachter(std::move(objekte), std::move(arten), [this] { Prüfen(); }),
      m_bedingung(std::move(bedingung)), m_schritt(std::move(schritt))
{
    // A state reached before the guard was set is seen too.
    Prüfen();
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
