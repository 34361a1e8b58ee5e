/*
 * Opens both ends of a pseudo-terminal raw and holds them for the object's lifetime; programs
 * started by exec inherit neither.
 */
#include "Pseudoterminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

Pseudoterminal::Pseudoterminal()
{
    // Handed to openpty itself, so no byte is echoed or translated at first.
    termios roh{};
    ::cfmakeraw(&roh);
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, &roh, nullptr) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_pfad = QString::fromLocal8Bit(name);
}

Pseudoterminal::~Pseudoterminal()
{
    ::close(m_slave);
    ::close(m_master);
}
