#pragma once

#include "Druckdialog.h"
#include "Drucker.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <optional>

// A printer that records what is printed: the sheets of the job as lines, and every other call
// in order. Its settings are the test's to set.
class Testdrucker : public Drucker
{
public:
    // What the printer offers.
    int drucker = 1;
    QSizeF bereich{190, 277};
    int papier = 9;
    bool courierNew = true;

    // Its current settings; the font before any set-up is the printer's own.
    QString schrift = QStringLiteral("Arial");
    double punkte = 10;
    bool fett = false;
    int kopien = 1;

    // "Kopien 2", "Schrift Courier New 8.9", "Schrift Courier New 10 fett", "Beginnen",
    // "NeueSeite", "DokumentBeenden", in order.
    QStringList protokoll;
    // The sheets of the last job, each its lines; a new job starts them afresh.
    QList<QStringList> blätter;
    bool läuft = false;

    // Runs at the start of each call with the call's name ("Drucken", "NeueSeite",
    // "DokumentBeenden", ...); may throw to make that call fail (a failed end still ends the
    // job, as a Qt painter's does).
    std::function<void(const QString& aufruf)> eingriff;

    int AnzahlDrucker() const override { return drucker; }
    QSizeF Druckbereich_mm() const override { return bereich; }
    int Papiercode() const override { return papier; }
    bool SchriftVorhanden(const QString& name) const override;
    void SchriftSetzen(const QString& name, double punkte, bool fett) override;
    QString Schriftname() const override { return schrift; }
    void KopienSetzen(int anzahl) override;
    int Kopien() const override { return kopien; }
    void Beginnen() override;
    void Drucken(const QString& text) override;
    void NeueSeite() override;
    void DokumentBeenden() override;

private:
    void Eingreifen(const QString& aufruf);
};

// The print dialog as a script: answers in turn, and records what each call offered.
class Testdruckdialog : public Druckdialog
{
public:
    // The printing form's answers: the chosen range and copies, nothing for "Abbrechen". A
    // call without a queued answer fails the test and cancels.
    QQueue<std::optional<Druckwahl>> antworten;
    // What the printing form offered, one entry per call.
    QList<Druckwahl> angebote;
    // Calls of the set-up form and its answer; the hook runs in it and may throw.
    int einrichtungen = 0;
    bool einrichtenAntwort = true;
    std::function<void()> beimEinrichten;

    bool Drucken(Drucker& drucker, Druckwahl& wahl) override;
    bool Einrichten(Drucker& drucker) override;
};

// Installs both for its lifetime, and the program's own afterwards.
class Testdruckerschutz
{
public:
    Testdruckerschutz();
    ~Testdruckerschutz();
    Testdruckerschutz(const Testdruckerschutz&) = delete;
    Testdruckerschutz& operator=(const Testdruckerschutz&) = delete;

    std::shared_ptr<Testdrucker> drucker;
    std::shared_ptr<Testdruckdialog> dialog;
};
