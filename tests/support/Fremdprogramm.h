#pragma once

#include <QProcess>
#include <QString>

// What the program says while another program has the database file `datei` open: what it
// does not do then (the clause after "Solange sie dort geöffnet ist, "), and what "Abbrechen"
// does (without the full stop).
QString Offenmeldung(const QString& datei, const QString& tutNicht, const QString& abbrechen);

// What it does not do then, with the reason and that it changed nothing: "repariert dieses
// Programm sie nicht, denn …; es hat nichts an ihr geändert."
QString NichtsGeändert(const QString& tutNicht);

// Another program on the database file, as the sqlite3 tool works on it
// (Fremdprogrammprogramm.cpp): a process of its own, with SQLite's own locks and files. It
// closes the file when the object ends.
class Fremdprogramm
{
public:
    explicit Fremdprogramm(const QString& datei);
    ~Fremdprogramm() { Beenden(); }
    Fremdprogramm(const Fremdprogramm&) = delete;
    Fremdprogramm& operator=(const Fremdprogramm&) = delete;

    // Its answer: the rows and "ok", or "fehler …", each on a line of its own.
    QString Ausführen(const QString& sql);
    // A row written into the table "Fremd" (which the test makes) while the box `text` waits,
    // without waiting for a lock: the box's first `zeichen` characters, ": " and the answer
    // ("ok" while the program holds no write lock).
    QString BeiDerBoxSchreiben(const QString& text, qsizetype zeichen);
    // The statement given without waiting for its answer (while it waits for a lock of this
    // process), and the answer read later.
    void Senden(const QString& sql);
    QString Antwort();

    // Closes the file; true when it closed without a failure.
    bool Beenden();

    // Kills the process where it stands (SIGKILL): its files stay as a crash leaves them.
    void Töten();

private:
    QProcess m_prozess;
};

// Another program that has the database file open and has read it, and so holds no lock
// between two commits in the rollback mode. It inserts club `verein` ("Anderes") once, at the
// program's test point `stelle` (Testeingriffe): where the program holds its write lock there
// (`wartet`) without waiting for the answer, which comes after the program's write and is
// awaited once the program has written the file ("Umschreiben geschrieben"); otherwise at
// once. The test point handler goes with the object.
class Zwischenschreiber
{
public:
    Zwischenschreiber(const QString& datei, const QString& stelle, bool wartet, int verein);
    ~Zwischenschreiber();
    Zwischenschreiber(const Zwischenschreiber&) = delete;
    Zwischenschreiber& operator=(const Zwischenschreiber&) = delete;

    // After the program's command: whether the insert came, and was committed; the other
    // program closes the file.
    void Prüfen();

private:
    Fremdprogramm m_programm;
    bool m_gesendet = false;
    bool m_ausstehend = false; // the insert was sent and its answer not yet read
};
