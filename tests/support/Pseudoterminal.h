#pragma once

#include <QString>

// A pseudo-terminal pair in raw mode: the program opens the slave's path as its serial port,
// a device simulator reads and writes the master. Throws std::runtime_error when the system
// gives none.
class Pseudoterminal
{
public:
    Pseudoterminal();
    ~Pseudoterminal();
    Pseudoterminal(const Pseudoterminal&) = delete;
    Pseudoterminal& operator=(const Pseudoterminal&) = delete;

    // The slave's device path, e.g. "/dev/pts/7".
    const QString& Pfad() const { return m_pfad; }
    // The master's file descriptor (non-blocking), owned by this object.
    int Master() const { return m_master; }

private:
    int m_master = -1;
    // Kept open so that the master never sees a hang-up while the program has the port closed.
    int m_slave = -1;
    QString m_pfad;
};
