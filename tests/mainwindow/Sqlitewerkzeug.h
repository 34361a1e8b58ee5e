#pragma once

#include <QProcess>
#include <QString>

// The sqlite3 tool with a database open, as a clerk leaves it open beside the program: another
// process, with SQLite's own locks and files. It stops at its first error (-bail) and waits up
// to 5 s for a lock another connection holds, as viewers do.
class Sqlitewerkzeug
{
public:
    explicit Sqlitewerkzeug(const QString& datei);
    ~Sqlitewerkzeug();
    Sqlitewerkzeug(const Sqlitewerkzeug&) = delete;
    Sqlitewerkzeug& operator=(const Sqlitewerkzeug&) = delete;

    // Runs the statements and returns once the tool has run them; a tool that ended (at an
    // error) fails the test.
    void Ausführen(const QString& sql);

    // Ends the tool as a clerk quits it; what it said on its error output ("" when nothing)
    // and whether it ended with exit code 0.
    struct Ende
    {
        bool ordentlich = false;
        QString fehler;
    };
    Ende Beenden();
    bool Läuft() const { return m_werkzeug.state() != QProcess::NotRunning; }

private:
    QProcess m_werkzeug;
    int m_schritte = 0;
};
