#pragma once

#include "Bedienzeichen.h"
#include "Hauptfenster.h"

#include <QByteArray>
#include <QString>

class Plovaverbindung;

// One exchange of a device command as the main window shows it: the busy pointer, the step's
// status text in place of the main window's (status texts end in two blanks) and the main
// window disabled, so that no second command starts while the link serves events. When the
// step ends, by any way out an error included, the window is enabled again, the earlier
// status text comes back and the pointer becomes normal, in this order.
class Geräteschritt
{
public:
    explicit Geräteschritt(const QString& statustext);
    ~Geräteschritt();
    Geräteschritt(const Geräteschritt&) = delete;
    Geräteschritt& operator=(const Geräteschritt&) = delete;

private:
    // Members end in reverse order: the status text before the pointer.
    Sanduhr m_sanduhr;
    Statustext m_statustext;
    Hauptfenster* m_fenster;
};

// How a device command's reply came back (Plovaverbindung: PlovaBefehl, PlovaBefehlDaten).
enum class Antwortart {
    Verweigert,         // "Fehler": the unit refused
    Zeitüberschreitung, // "TimeOut"
    Leer,               // connecting or unlocking failed and has been reported
    Daten,              // anything else
};
Antwortart AntwortEinordnen(const QByteArray& antwort);

// Reports a reply that is no data as a step reports it: a refusal by `fehlermeldung`, a
// time-out by `zeitmeldung`, a line break and "Prüfen Sie die Kommunikation zum Bediengerät."
// (both warnings), an empty reply by nothing more. True for data.
bool AntwortPrüfen(const QByteArray& antwort, const QString& fehlermeldung,
                   const QString& zeitmeldung);

// Closes the link's port when it goes, whatever way a command leaves.
class PortSchließer
{
public:
    explicit PortSchließer(Plovaverbindung& verbindung) : m_verbindung(verbindung) {}
    ~PortSchließer();
    PortSchließer(const PortSchließer&) = delete;
    PortSchließer& operator=(const PortSchließer&) = delete;

private:
    Plovaverbindung& m_verbindung;
};
