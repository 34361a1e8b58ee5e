#include "Geraetesimulator.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

Gerätesimulator::Gerätesimulator(int master) : m_master(master)
{
    if (::pipe2(m_wecker, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("pipe2 failed");
}

Gerätesimulator::~Gerätesimulator()
{
    Anhalten();
    ::close(m_wecker[0]);
    ::close(m_wecker[1]);
}

void Gerätesimulator::Starten()
{
    if (m_thread.joinable())
        return;
    char zeichen;
    while (::read(m_wecker[0], &zeichen, 1) == 1) {
        // drain a stop request left from an earlier run
    }
    m_thread = std::thread(&Gerätesimulator::Lauf, this);
}

void Gerätesimulator::Anhalten()
{
    if (!m_thread.joinable())
        return;
    const char zeichen = 1;
    [[maybe_unused]] const auto n = ::write(m_wecker[1], &zeichen, 1);
    m_thread.join();
}

void Gerätesimulator::Senden(const QByteArray& daten)
{
    Schreiben(daten);
}

QByteArray Gerätesimulator::Empfangen() const
{
    std::lock_guard sperre(m_mutex);
    return m_empfangen;
}

bool Gerätesimulator::AufEmpfangWarten(int anzahl, int höchstensMillisekunden) const
{
    std::unique_lock sperre(m_mutex);
    return m_neuEmpfangen.wait_for(sperre, std::chrono::milliseconds(höchstensMillisekunden),
                                   [&] { return m_empfangen.size() >= anzahl; });
}

QByteArray Gerätesimulator::verstümmeln(const QByteArray& antwort)
{
    QByteArray ergebnis = antwort;
    for (char& byte : ergebnis)
        byte = static_cast<char>(~byte);
    return ergebnis;
}

void Gerätesimulator::Lauf()
{
    pollfd quellen[2] = {{m_master, POLLIN, 0}, {m_wecker[0], POLLIN, 0}};
    char puffer[4096];
    while (true) {
        if (::poll(quellen, 2, -1) < 0 && errno != EINTR)
            return;
        if (quellen[1].revents != 0)
            return;
        const auto n = (quellen[0].revents & POLLIN) ? ::read(m_master, puffer, sizeof puffer) : 0;
        if (n <= 0) {
            // No slave side open (hang-up) or a spurious wake: look again shortly.
            if (quellen[0].revents != 0 && !Warten(10))
                return;
            continue;
        }
        const QByteArray empfangen(puffer, static_cast<qsizetype>(n));
        {
            std::lock_guard sperre(m_mutex);
            m_empfangen += empfangen;
        }
        m_neuEmpfangen.notify_all();

        const Verhalten verhalten = m_verhalten;
        if (verhalten == Verhalten::Schweigen)
            continue;
        QByteArray antwort = antworten(empfangen);
        if (antwort.isEmpty())
            continue;
        if (verhalten == Verhalten::Verstümmeln)
            antwort = verstümmeln(antwort);
        if (!Warten(m_verzögerung))
            return;
        Schreiben(antwort);
    }
}

bool Gerätesimulator::Warten(int millisekunden) const
{
    if (millisekunden <= 0)
        return true;
    pollfd wecker{m_wecker[0], POLLIN, 0};
    return ::poll(&wecker, 1, millisekunden) == 0;
}

void Gerätesimulator::Schreiben(const QByteArray& daten)
{
    std::lock_guard sperre(m_schreibMutex);
    qsizetype geschrieben = 0;
    while (geschrieben < daten.size()) {
        const auto n = ::write(m_master, daten.constData() + geschrieben,
                               static_cast<size_t>(daten.size() - geschrieben));
        if (n > 0) {
            geschrieben += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        // The line is full until the program reads: wait for room, or for Anhalten.
        pollfd quellen[2] = {{m_master, POLLOUT, 0}, {m_wecker[0], POLLIN, 0}};
        ::poll(quellen, 2, -1);
        if (quellen[1].revents != 0)
            return;
    }
}
