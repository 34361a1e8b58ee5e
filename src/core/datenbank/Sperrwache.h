#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// Whether this process still holds SQLite's locks on a database file in the log mode: the shared
// lock on the file's reader bytes and the lock on byte 128 of the log's index ("-shm") that tells
// every other connection that the index is in use. A process gives up all its locks on a file as
// soon as it closes any descriptor of that file, whatever opened it; another program that then
// connects takes the index for its own and starts it afresh (cut short) under this process's
// mapping of it, and the next commit dies of SIGBUS or writes beside the other program. Asks
// only the system (/proc/locks and the files' inodes) and opens neither file.
class Sperrwache
{
public:
    // Call once the connection holds its locks (after its first read in the log mode).
    explicit Sperrwache(const QString& datenbankpfad);
    ~Sperrwache();
    Sperrwache(const Sperrwache&) = delete;
    Sperrwache& operator=(const Sperrwache&) = delete;

    // "" while the process holds both locks on the files it locked; else the name of the file
    // ("Stamm.mdb-shm") whose lock is gone, or that another file has replaced. Also "" where the
    // system's list of locks cannot be read.
    QString Verloren();

private:
    struct Gesperrt
    {
        QString pfad;
        dev_t gerät = 0;
        ino_t knoten = 0;
        off_t byte = 0; // a byte that the lock covers
        bool gefunden = false;
    };
    Gesperrt m_datei;
    Gesperrt m_index;
    int m_liste = -1;  // /proc/locks, read afresh from its start for each question
    QByteArray m_text; // its text, the memory kept from one question to the next
};
