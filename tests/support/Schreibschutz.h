#pragma once

#include <QFileDevice>
#include <QString>

// Takes the write permission off a folder for as long as it lives, so that no file can be made
// in it, or off a file, so that it cannot be opened for writing; for root as well: a process
// running as root (as CI does) writes anywhere while its thread holds the override of file
// permissions, so the calling thread gives that capability up meanwhile. Everything is put back
// when it ends.
class Schreibschutz
{
public:
    // A folder or a file.
    explicit Schreibschutz(const QString& pfad);
    ~Schreibschutz();
    Schreibschutz(const Schreibschutz&) = delete;
    Schreibschutz& operator=(const Schreibschutz&) = delete;

    // Whether the folder now refuses a new file (tried with one), or the file its opening for
    // writing (tried without changing it).
    bool Wirksam() const;

private:
    QString m_pfad;
    QFileDevice::Permissions m_rechte;
    bool m_überschreibenAbgegeben = false;
};
