#pragma once

#include "QtAusgabe.h"
#include "SkriptDialogdienst.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Keeps the working folder of the test process and gives it back.
class Arbeitsordner
{
public:
    Arbeitsordner() : m_vorher(QDir::currentPath()) {}
    ~Arbeitsordner() { QDir::setCurrent(m_vorher); }
    Arbeitsordner(const Arbeitsordner&) = delete;
    Arbeitsordner& operator=(const Arbeitsordner&) = delete;

private:
    QString m_vorher;
};

// The number of the Fehler that the action throws, 0 when it throws none.
long FehlerBei(const std::function<void()>& aktion);

// Bytes written as hexadecimal pairs, blanks between them ignored ("3E 01 FF").
QByteArray Hexbytes(const char* text);

// A file of the tests' own data, tests/data/<name>.
QString Testdaten(const QString& name);

// Copies that file to `ziel` (replacing a file there), writable like any file the program
// finds; a failure fails the test.
void TestdatenKopieren(const QString& name, const QString& ziel);

// A file's bytes, empty when it cannot be read.
QByteArray Dateiinhalt(const QString& pfad);
// Writes the bytes as the whole file; a failure fails the test.
void DateiSchreiben(const QString& pfad, const QByteArray& bytes);

// Points the passing file that the program writes in place of `ziel` (`ziel` and ".neu", see
// Ersatzdatei) at a device, so that the real system calls fail as a failing disk makes them:
// "/dev/full" refuses every write for a full disk (61); "/dev/null" takes every write but
// cannot put it on a disk, so the failure shows only when the file is closed (75).
void Durchgangsdatei(const QString& ziel, const char* gerät);

// The federation file of 2,000 sites (verbandsorte/vorte-2000.mdb) with a page of its table
// counting FF FF rows: a damaged file that once crashed the reader.
QByteArray BeschädigteVerbandsdatei();

// Puts every hook and seam that tests set back to what a program that just started has: no
// test point handlers (Testeingriffe), the system clock, real waits and no observer of them
// (Zeitdienst), no dialog service and the file dialogs' folder unset (MsgBox), no main window
// (Hauptfenster), the platform's port paths and port list (Portzuordnung), no registered
// serial control (CommSetzen), the setting's removable drive (WechsellaufwerkSetzen), the
// program inis bound to no file (ProgrammIni, VersionenIni) and no settings file told yet
// (Einstellungsdatei), the desktop's opener of files that are not programs (Außenprogramm),
// every running process in the process list (Prozesse). It does so when it is made and when
// it ends, so that no test leaks a hook into the next one.
class Eingriffsschutz
{
public:
    Eingriffsschutz();
    ~Eingriffsschutz();
    Eingriffsschutz(const Eingriffsschutz&) = delete;
    Eingriffsschutz& operator=(const Eingriffsschutz&) = delete;

    static void Zurücksetzen();
};

// A fresh program folder, scripted message boxes and short waits for every test, and a process
// list of the programs started from the folder only (tests run side by side); every hook
// and seam back as it was afterwards (Eingriffsschutz, which ends after the fixture's own
// members).
class Testumgebung : public ::testing::Test
{
protected:
    void SetUp() override;

    // A file in the program folder.
    QString Datei(const QString& name) const;

private:
    Eingriffsschutz m_schutz;

protected:
    QTemporaryDir ordner;
    std::shared_ptr<SkriptDialogdienst> dialoge;
};
