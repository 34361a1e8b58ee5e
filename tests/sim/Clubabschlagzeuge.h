#pragma once

#include "Abwarten.h"
#include "Zeitdienst.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/types.h>

// The stand-in of the club-striking program (Clubabschlagzeugenprogramm.cpp) as a test uses it:
// a copy at the path where the program is to find it, told what to do while it runs, asked
// what it was started with, and ended with the object. It is a peer of the program's wait clock
// (Zeitdienst::Gegenstelle): while its running copy has orders to carry out or a request to
// answer, no wait of the program runs on, so a request answered "at once" is answered within
// the program's wait however busy the machine is.
//
// Only this test's process can end its copies (the stand-in passes over signals of others, a
// copy of the race office program beside the tests ending every club program it finds). A copy
// that ends all the same, killed or crashed, is told at once at the next look of the wait clock
// (FremdesEnde), so that its test does not wait for the bound of its window.
class Clubabschlagzeuge
{
public:
    // Copies the stand-in to `pfad` (its folders created, a file there replaced) and makes it
    // executable, naming this process its test; Angelegt tells whether that worked.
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

    // Ends the running copies as the club program ends when its user closes it; true once none
    // runs (bounded as Aufruf).
    bool Beenden();

    // Told once, with who ended it as far as known, when the copy of the last start ended not by
    // this test's process (killed, crashed); by default it fails the test.
    std::function<void(const QString& text)> FremdesEnde;

private:
    void Auftrag(const QString& zeile);
    // The ids of the processes running from the copy.
    QList<pid_t> Prozesse() const;
    // A running copy has something still to do: its start record (`start`, the last one
    // recorded), an order, or a request in its hand-over folder that it answers.
    bool Schuldet(const std::optional<Start>& start) const;
    // Tells FremdesEnde when the copy of the last start no longer runs and recorded no end of
    // its own.
    void EndePrüfen(const std::optional<Start>& start);
    QStringList Zeilen(const char* endung) const;

    QString m_pfad;
    // The copy's file with every link resolved, as a process running it names it.
    QString m_programm;
    bool m_angelegt = false;
    int m_aufträge = 0;
    bool m_antwortetNie = false;
    bool m_endeGemeldet = false;
    // The last copy seen ended with a record of its own.
    quint32 m_eigenesEnde = 0;
    Zeitdienst::Gegenstelle m_gegenstelle;
};
