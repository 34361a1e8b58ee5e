#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Drives modal windows in tests. Each expected window gets one step, run queued on it once it
// is the active modal window (a direct call would nest its exec() and hang). A window hidden
// and shown again (a dialog kept between two showings) is expected anew; one that closed itself
// before it was seen takes its step unrun. A modal window that no step expects, or that stays
// open past the watchdog (on the time service's wait clock), fails the test and is closed.
class Dialogfuehrer : public QObject
{
    Q_OBJECT

public:
    using Schritt = std::function<void(QWidget*)>;

    explicit Dialogfuehrer(int wachhundMs = 10000);
    ~Dialogfuehrer() override;

    // The next modal window must have this object name ("" = any); the step runs on it.
    void Erwarten(const QString& objektName, Schritt schritt);
    // A window of this name that shows again while no step expects it (a window between two
    // dialogs it opens, whose moments of activity depend on the machine's load) is passed
    // over; the watchdog still applies to it. With a step, the step runs on it each time, as on
    // a window that a test does not expect to come but must handle if it does.
    void Dulden(const QString& objektName, Schritt schritt = {})
    {
        m_geduldet.append(objektName);
        if (schritt)
            m_duldschritte.insert(objektName, std::move(schritt));
    }
    // Steps not yet run.
    int offeneSchritte() const { return static_cast<int>(m_schritte.size()); }
    // Object names of the modal windows seen, in order.
    QStringList gesehen;

    // How a failure is reported; the default fails the running test.
    std::function<void(const QString&)> fehlschlag;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void prüfen();
    // Runs the step on the window, queued.
    void ausführen(QWidget* fenster, const Schritt& schritt);
    void schließen(QWidget* fenster);

    struct Erwartung
    {
        QString name;
        Schritt schritt;
    };
    QQueue<Erwartung> m_schritte;
    QStringList m_geduldet;
    QHash<QString, Schritt> m_duldschritte;
    QTimer m_takt;
    QPointer<QWidget> m_aktuell;
    QList<QPointer<QWidget>> m_offen; // seen and not hidden since
    qint64 m_seit = 0;
    int m_wachhundMs;
};

// Finds a child control by object name; fails the test when it is missing.
template <typename T> T* Steuerelement(QWidget* fenster, const QString& name);

// Types the name into a Qt file dialog's name box as the clerk does, over what it holds, and
// takes it with Enter.
void DateinameEingeben(QWidget* dateidialog, const QString& name);

#include <QWidget>
#include <gtest/gtest.h>

template <typename T> T* Steuerelement(QWidget* fenster, const QString& name)
{
    T* w = fenster ? fenster->findChild<T*>(name) : nullptr;
    if (!w)
        ADD_FAILURE() << "control not found: " << name.toStdString();
    return w;
}
