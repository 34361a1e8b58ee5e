#pragma once

#include <QString>

// A wrapper script as one is written to start a program through another (a shell script that
// runs a Windows program under its compatibility layer): "#!/bin/sh" at `pfad`, replacing
// itself by `programm` with its own arguments. Each copy started waits at its start until the
// test lets it go (Freigeben), so that the process list shows it as the shell running the
// script for as long as the test needs; a held copy also ends once its script or the test's
// process is gone.
class Startskript
{
public:
    // Writes the script (its folders created, a file there replaced) and makes it executable;
    // Angelegt tells whether that worked.
    Startskript(QString pfad, const QString& programm);

    bool Angelegt() const { return m_angelegt; }
    const QString& Pfad() const { return m_pfad; }

    // Every copy held now or started later goes on to its program.
    void Freigeben();

private:
    QString m_pfad;
    bool m_angelegt = false;
};
