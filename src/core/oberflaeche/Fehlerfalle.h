#pragma once

#include <QApplication>
#include <QString>
#include <functional>

// An event handler's error trap: an error that leaves `rumpf` shows "Fehler <n> ist in der Prozedur
// '<prozedur>' aufgetreten!" with its description (Fehler_anzeigen), the pointer returns to normal,
// and the event goes no further. True when `rumpf` ran to its end.
bool MitFehlerfalle(const QString& prozedur, const std::function<void()>& rumpf);

// The same as a slot for connect(): runs `rumpf` under MitFehlerfalle whenever it is called.
std::function<void()> Fehlerfalle(QString prozedur, std::function<void()> rumpf);

// The application with the last-resort guard: an error that escaped every trap is reported as
// MitFehlerfalle does, under the object name of the event's receiver (its class name when it
// has none), and the event loop goes on. Qt would end the program without a word instead.
// While it lives, Mauszeiger and Beep act on the screen (QtBedienzeichen), and what the
// database layer has for the clerk reaches him (Datenbankhinweise).
class Anwendung : public QApplication
{
public:
    Anwendung(int& argc, char** argv);
    ~Anwendung() override;
    bool notify(QObject* empfänger, QEvent* ereignis) override;

protected:
    // After such a report; the tests' application counts it as a fault of the test.
    virtual void Entkommen(const QString& prozedur) { Q_UNUSED(prozedur) }
};
