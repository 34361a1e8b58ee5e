#pragma once

#include "Abwarten.h"
#include "Zeitdienst.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>

// The stand-in of the club-striking program (Clubabschlagzeugenprogramm.cpp) as a test uses it:
// a copy at the path where the program is to find it, told what to do while it runs, asked
// what it was started with, and ended with the object. It is a peer of the program's wait clock
// (Zeitdienst::Gegenstelle): while its running copy has orders to carry out or a request to
// answer, no wait of the program runs on, so a request answered "at once" is answered within
// the program's wait however busy the machine is.
class Clubabschlagzeuge
{
public:
    // Copies the stand-in to `pfad` (its folders created, a file there replaced) and makes it
    // executable; Angelegt tells whether that worked.
    explicit Clubabschlagzeuge(QString pfad);
    // Ends every process running from the copy.
    ~Clubabschlagzeuge();
    Clubabschlagzeuge(const Clubabschlagzeuge&) = delete;
    Clubabschlagzeuge& operator=(const Clubabschlagzeuge&) = delete;

    bool Angelegt() const { return m_angelegt; }
    const QString& Pfad() const { return m_pfad; }

    struct Start
    {
        quint32 prozess = 0;
        QStringList argumente;
    };
    // What the copy recorded at its last start. Waits until the record appears, at most
    // `höchstensMs` (a bound against a hanging test, not a measurement: 0 looks once); nothing
    // when the copy did not start.
    std::optional<Start> Aufruf(int höchstensMs = Hängegrenze) const;

    // The requests ("open.port", "close.port") the copy has carried out, in order.
    QStringList Erledigt() const;

    // Orders for the running copy, carried out in the order given, also those given before its
    // start (they come first there). Erledigt waits until all are done (bounded as Aufruf).
    // The delay before it deletes a request file; nothing: never. A request lying there keeps
    // the program's wait clock standing, so a late answer still comes within the program's
    // wait: a time-out case uses "never".
    void AntwortVerzögern(std::optional<int> millisekunden);
    // A file of the hand-over folder ("W0101002.d00", "org/B01.txt") with the source's bytes
    // and the modification time given.
    void DateiAblegen(const QString& name, const QString& quelle, const QDateTime& geändert);
    // The marker "altes.bg".
    void AltesBgAblegen();
    bool AufträgeErledigt(int höchstensMs = Hängegrenze) const;

private:
    void Auftrag(const QString& zeile);
    // The ids of the processes running from the copy.
    QList<pid_t> Prozesse() const;
    // A running copy has something still to do: its start record, an order, or a request in
    // its hand-over folder that it answers.
    bool Schuldet() const;

    QString m_pfad;
    // The copy's file with every link resolved, as a process running it names it.
    QString m_programm;
    bool m_angelegt = false;
    int m_aufträge = 0;
    bool m_antwortetNie = false;
    Zeitdienst::Gegenstelle m_gegenstelle;
};
