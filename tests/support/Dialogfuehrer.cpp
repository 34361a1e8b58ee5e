#include "Dialogfuehrer.h"
#include "Zeitdienst.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

Dialogfuehrer::Dialogfuehrer(int wachhundMs) : m_wachhundMs(wachhundMs)
{
    fehlschlag = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    connect(&m_takt, &QTimer::timeout, this, &Dialogfuehrer::prüfen);
    m_takt.start(10);
    qApp->installEventFilter(this);
}

Dialogfuehrer::~Dialogfuehrer()
{
    if (!m_schritte.isEmpty())
        fehlschlag(
            QStringLiteral("expected modal window never appeared: %1").arg(m_schritte.head().name));
}

void Dialogfuehrer::Erwarten(const QString& objektName, Schritt schritt)
{
    m_schritte.enqueue({objektName, std::move(schritt)});
}

void Dialogfuehrer::prüfen()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // On the wait clock: a window that the program keeps open while a peer owes it something,
    // or while the machine leaves the program no time, is not stuck.
    const qint64 jetzt = Zeitdienst::Wartetakt();
    if (modal == m_aktuell) {
        if (jetzt - m_seit > m_wachhundMs) {
            fehlschlag(QStringLiteral("modal window stayed open: %1").arg(modal->objectName()));
            schließen(modal);
            m_seit = jetzt;
        }
        return;
    }
    m_aktuell = modal;
    m_seit = jetzt;
    gesehen.append(modal->objectName());
    m_offen.removeAll(nullptr);
    m_offen.append(modal);
    if (m_schritte.isEmpty() ||
        (!m_schritte.head().name.isEmpty() && m_schritte.head().name != modal->objectName())) {
        if (m_geduldet.contains(modal->objectName())) {
            if (const auto duldschritt = m_duldschritte.value(modal->objectName()))
                ausführen(modal, duldschritt);
            return;
        }
        fehlschlag(QStringLiteral("unexpected modal window: %1").arg(modal->objectName()));
        schließen(modal);
        return;
    }
    ausführen(modal, m_schritte.dequeue().schritt);
}

void Dialogfuehrer::ausführen(QWidget* fenster, const Schritt& schritt)
{
    QPointer<QWidget> ziel = fenster;
    QMetaObject::invokeMethod(
        this,
        [schritt, ziel] {
            if (ziel)
                schritt(ziel);
        },
        Qt::QueuedConnection);
}

bool Dialogfuehrer::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() != QEvent::Hide || !objekt->isWidgetType())
        return false;
    auto* fenster = static_cast<QWidget*>(objekt);
    // The next showing may follow at once, before the timer has seen the window gone.
    if (fenster == m_aktuell)
        m_aktuell = nullptr;
    if (m_offen.removeAll(fenster) > 0)
        return false;
    // A modal window that closed itself (on a timer) before a tick saw it, as it may on a busy
    // machine, was shown all the same: it takes the step that expects it, which cannot act on
    // a window already closed.
    if (fenster->isWindow() && fenster->isModal() && !m_schritte.isEmpty() &&
        (m_schritte.head().name.isEmpty() || m_schritte.head().name == fenster->objectName())) {
        gesehen.append(fenster->objectName());
        m_schritte.dequeue();
    }
    return false;
}

void Dialogfuehrer::schließen(QWidget* fenster)
{
    QPointer<QWidget> ziel = fenster;
    QMetaObject::invokeMethod(
        this,
        [ziel] {
            if (!ziel)
                return;
            if (auto* dialog = qobject_cast<QDialog*>(ziel.data()))
                dialog->reject();
            else
                ziel->close();
        },
        Qt::QueuedConnection);
}

void DateinameEingeben(QWidget* dateidialog, const QString& name)
{
    auto* feld = Steuerelement<QLineEdit>(dateidialog, QStringLiteral("fileNameEdit"));
    if (!feld)
        return;
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(feld, name);
    QTest::keyClick(feld, Qt::Key_Return);
}
