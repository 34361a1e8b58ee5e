#pragma once

#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Inifile.h"
#include "Testumgebung.h"

#include <QStringList>
#include <functional>
#include <memory>

// A program folder as the installation leaves it ("Stamm.mdb" with the base tables, no database
// open), a program ini whose intro notice was confirmed and whose update server refuses at
// once, and recording start-up hooks: every call lands in `protokoll` in order; the upgrade
// and the repair are recorded and then run for real.
class Starttestumgebung : public Testumgebung
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs Form_Load on the main window; true when the program goes on.
    bool Starten();
    // The intro comes and closes itself.
    void IntroErwarten();
    // Closes the main window (the shutdown) and builds a new one for the next start.
    void Neustart();
    // Neustart, then the next start with no message and no call recorded yet, the intro
    // expected; true when the program goes on.
    bool WiederStarten();

    QString Datenbankdatei() const;
    // The first value of a query on the folder's database, through a connection of its own.
    QVariant Abfragen(const QString& sql) const;
    // Runs SQL on the folder's database before the start.
    void Ausführen(const QString& sql) const;

    // The folder's "Brevolux.ini", for the test to prepare and inspect.
    Inifile ini;
    std::unique_ptr<FRMMAIN> hauptfenster;
    Dialogfuehrer führer;
    QStringList& protokoll() { return m_protokoll; }
    // Run inside the recorded upgrade and repair before the real ones (tests throw from them).
    std::function<void()> BeimKonvertieren;
    std::function<void()> BeimReparieren;

private:
    QStringList m_protokoll;
};

// Flips the page header and the start of the cell directory on the root page of the table in
// the database file (the page of its rows, for a small table), as a failing disk does; returns
// the page's number.
qint64 TabellenseiteVerdrehen(const QString& datei, const QString& tabelle);
