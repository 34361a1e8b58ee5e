#pragma once

#include <QtGlobal>
#include <sys/resource.h>

// A limit of the size that the test's process may give a file (RLIMIT_FSIZE), as long as the
// object lives: a write beyond it fails with the system's "file too large" (EFBIG), and only
// that write, whatever room the disk has. SQLite takes that for an input/output error.
class Dateigrenze
{
public:
    explicit Dateigrenze(qint64 bytes);
    ~Dateigrenze();
    Dateigrenze(const Dateigrenze&) = delete;
    Dateigrenze& operator=(const Dateigrenze&) = delete;

private:
    rlimit m_vorher{};
    void (*m_signal)(int) = nullptr;
};
