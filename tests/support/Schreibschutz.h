#pragma once

#include <QFileDevice>
#include <QString>

// Takes the write permission off a folder for as long as it lives, so that no file can be made
// in it, for root as well: a process running as root (as CI does) writes anywhere while its
// thread holds the override of file permissions, so the calling thread gives that capability up
// meanwhile. Everything is put back when it ends.
class Schreibschutz
{
public:
    explicit Schreibschutz(const QString& ordner);
    ~Schreibschutz();
    Schreibschutz(const Schreibschutz&) = delete;
    Schreibschutz& operator=(const Schreibschutz&) = delete;

    // Whether the folder now refuses a new file (tried with one).
    bool Wirksam() const;

private:
    QString m_ordner;
    QFileDevice::Permissions m_rechte;
    bool m_überschreibenAbgegeben = false;
};
