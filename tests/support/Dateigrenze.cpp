#include "Dateigrenze.h"

#include <csignal>
#include <gtest/gtest.h>

Dateigrenze::Dateigrenze(qint64 bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_vorher);
    // Else the system ends the process at that write.
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit grenze = m_vorher;
    grenze.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &grenze), 0);
}

Dateigrenze::~Dateigrenze()
{
    setrlimit(RLIMIT_FSIZE, &m_vorher);
    std::signal(SIGXFSZ, m_signal);
}
