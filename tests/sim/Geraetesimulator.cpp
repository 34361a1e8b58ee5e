#include "Geraetesimulator.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <unistd.h>

Gerätesimulator::Gerätesimulator(int master) : m_master(master)
{
    if (::pipe2(m_wecker, O_CLOEXEC | O_NONBLOCK) != 0 ||
        ::pipe2(m_anstoß, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("pipe2 failed");
}

Gerätesimulator::~Gerätesimulator()
{
    Anhalten();
    ::close(m_wecker[0]);
    ::close(m_wecker[1]);
    ::close(m_anstoß[0]);
    ::close(m_anstoß[1]);
}

void Gerätesimulator::Starten()
{
    if (m_thread.joinable())
        return;
    char zeichen;
    while (::read(m_wecker[0], &zeichen, 1) == 1) {
        // drain a stop request left from an earlier run
    }
    m_läuft = true;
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

Zeitdienst::Gegenstelle::Stand Gerätesimulator::Stand() const
{
    // Looked at in the order the thread changes them: bytes waiting, then taken up while busy.
    int wartend = 0;
    if (!m_läuft || ::ioctl(m_master, FIONREAD, &wartend) != 0)
        wartend = 0;
    const auto jetzt = std::chrono::steady_clock::now();
    const Zeitpunkt fällig = m_fällig;
    bool schuldet = false;
    if (fällig != Zeitpunkt::max())
        // In its own delay it takes nothing up, as a slow device: only the reply once due.
        schuldet = jetzt >= fällig;
    else
        schuldet = wartend > 0 || m_beschäftigt || jetzt >= m_taktFällig.load();
    // What the program sent it so far: an exchange between two readings of the clock shows.
    return {m_läuft && schuldet, m_empfangenZahl + wartend};
}

void Gerätesimulator::ZeitgeberSetzen(int millisekunden)
{
    m_zeitgeber = millisekunden;
    // A thread waiting without a time limit takes up the new interval at once.
    const char zeichen = 1;
    [[maybe_unused]] const auto n = ::write(m_anstoß[1], &zeichen, 1);
}

void Gerätesimulator::TaktSetzen(int baud, int bitsJeByte)
{
    m_byteNs = baud > 0 ? qint64(bitsJeByte) * 1'000'000'000 / baud : 0;
}

void Gerätesimulator::Auflegen()
{
    // A thread blocked in poll on the master holds the pty's device end open until it wakes:
    // from another thread, stop it first, so that the end is gone when this returns (the
    // program's very next write fails).
    if (std::this_thread::get_id() != m_thread.get_id())
        Anhalten();
    m_abschneiden = 0;
    // The master's descriptor becomes /dev/null: the program's side of the pty sees its
    // device gone, and the pty still closes the descriptor at its end.
    const int leer = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (leer < 0)
        return;
    ::dup2(leer, m_master);
    ::close(leer);
    // A poll of the simulator's thread keeps the old master alive until it returns.
    const char zeichen = 1;
    [[maybe_unused]] const auto n = ::write(m_anstoß[1], &zeichen, 1);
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

QByteArray Gerätesimulator::Gesendet() const
{
    std::lock_guard sperre(m_mutex);
    return m_gesendet;
}

bool Gerätesimulator::AufEmpfangWarten(int anzahl, int höchstensMillisekunden) const
{
    std::unique_lock sperre(m_mutex);
    return m_neuEmpfangen.wait_for(sperre, std::chrono::milliseconds(höchstensMillisekunden),
                                   [&] { return m_empfangen.size() >= anzahl; });
}

QList<Gerätesimulator::Sendung> Gerätesimulator::reagieren(const QByteArray& empfangen)
{
    return {{0, antworten(empfangen)}};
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
    using Uhr = std::chrono::steady_clock;
    // The kernel may delay this thread's timed wake-ups by its timer slack (50 µs unless set),
    // and a paced byte would leave that much after its wire time.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    // However the thread ends, it owes nothing any more.
    struct Ende
    {
        Gerätesimulator& gerät;
        ~Ende()
        {
            gerät.m_läuft = false;
            gerät.m_beschäftigt = false;
            gerät.m_fällig = Zeitpunkt::max();
            gerät.m_taktFällig = Zeitpunkt::max();
        }
    } ende{*this};
    pollfd quellen[3] = {{m_master, POLLIN, 0}, {m_wecker[0], POLLIN, 0}, {m_anstoß[0], POLLIN, 0}};
    char puffer[4096];
    int intervall = 0;
    Uhr::time_point nächsterTakt{};
    while (true) {
        if (m_zeitgeber != intervall) {
            intervall = m_zeitgeber;
            nächsterTakt = Uhr::now() + std::chrono::milliseconds(intervall);
            m_taktFällig = intervall > 0 ? nächsterTakt : Zeitpunkt::max();
        }
        int frist = -1;
        if (intervall > 0)
            frist = static_cast<int>(std::max<qint64>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(nächsterTakt - Uhr::now())
                       .count()));
        if (::poll(quellen, 3, frist) < 0 && errno != EINTR)
            return;
        if (quellen[1].revents != 0)
            return;
        if (quellen[2].revents != 0) {
            char angestoßen[16];
            while (::read(m_anstoß[0], angestoßen, sizeof angestoßen) > 0) {
            }
            continue;
        }
        if (intervall > 0 && Uhr::now() >= nächsterTakt) {
            nächsterTakt = Uhr::now() + std::chrono::milliseconds(intervall);
            m_beschäftigt = true;
            if (!Ausführen(zeitgeber()))
                return;
            m_taktFällig = nächsterTakt;
            m_beschäftigt = false;
        }
        if (quellen[0].revents == 0)
            continue;
        // Busy before the bytes leave the line, so that they are owed all along.
        m_beschäftigt = true;
        const auto n = (quellen[0].revents & POLLIN) ? ::read(m_master, puffer, sizeof puffer) : 0;
        if (n > 0)
            m_empfangenZahl += n;
        if (n <= 0) {
            m_beschäftigt = false;
            // No slave side open (hang-up) or a spurious wake: look again shortly.
            if (!Warten(10))
                return;
            continue;
        }
        const QByteArray empfangen(puffer, static_cast<qsizetype>(n));
        {
            std::lock_guard sperre(m_mutex);
            m_empfangen += empfangen;
        }
        m_neuEmpfangen.notify_all();
        if (const qint64 byteNs = m_byteNs) {
            // The bytes are taken in once the wire has carried them: the reply starts no
            // earlier. One wait for both wire times, so that an exchange of single bytes does
            // not pay two late wake-ups.
            m_eingangFrei =
                std::max(Uhr::now(), m_eingangFrei) + std::chrono::nanoseconds(byteNs * n);
            std::lock_guard sperre(m_schreibMutex);
            m_ausgangFrei = std::max(m_ausgangFrei, m_eingangFrei);
        }

        if (m_verhalten == Verhalten::Schweigen) {
            m_beschäftigt = false;
            continue;
        }
        if (!Ausführen(reagieren(empfangen)))
            return;
        m_beschäftigt = false;
    }
}

bool Gerätesimulator::Ausführen(const QList<Sendung>& sendungen)
{
    for (const Sendung& sendung : sendungen) {
        if (sendung.daten.isEmpty())
            continue;
        const int verzögerung = m_verzögerung + sendung.verzögerung;
        if (verzögerung > 0) {
            // Its own delay counts against the program's limits, its timer calls wait behind
            // it; once over, the reply is owed.
            const Zeitpunkt takt = m_taktFällig.exchange(Zeitpunkt::max());
            m_fällig = std::chrono::steady_clock::now() + std::chrono::milliseconds(verzögerung);
            m_beschäftigt = false;
            const bool weiter = Warten(verzögerung);
            m_beschäftigt = true;
            m_fällig = Zeitpunkt::max();
            m_taktFällig = takt;
            if (!weiter)
                return false;
        }
        Schreiben(m_verhalten == Verhalten::Verstümmeln ? verstümmeln(sendung.daten)
                                                        : sendung.daten);
    }
    return true;
}

// Waits without blocking Anhalten; false when the simulator is to stop.
bool Gerätesimulator::Warten(int millisekunden) const
{
    if (millisekunden <= 0)
        return true;
    return WartenBis(std::chrono::steady_clock::now() + std::chrono::milliseconds(millisekunden));
}

// A thread woken by a timer runs tens of microseconds after it: the wait sleeps until shortly
// before the point and watches the clock for the rest, so that a paced byte leaves at its wire
// time and not a wake-up later.
bool Gerätesimulator::WartenBis(std::chrono::steady_clock::time_point zeitpunkt) const
{
    constexpr auto Wachzeit = std::chrono::microseconds(150);
    pollfd wecker{m_wecker[0], POLLIN, 0};
    while (true) {
        const auto rest = zeitpunkt - std::chrono::steady_clock::now();
        if (rest <= std::chrono::nanoseconds(0))
            return true;
        if (rest <= Wachzeit)
            continue;
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(rest - Wachzeit).count();
        const timespec frist{static_cast<time_t>(ns / 1'000'000'000),
                             static_cast<long>(ns % 1'000'000'000)};
        const int r = ::ppoll(&wecker, 1, &frist, nullptr);
        if (r > 0)
            return false;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

void Gerätesimulator::Schreiben(const QByteArray& bytes)
{
    std::lock_guard sperre(m_schreibMutex);
    QByteArray daten = bytes;
    const int rest = m_abschneiden;
    if (rest >= 0) {
        daten.truncate(std::min<qsizetype>(rest, daten.size()));
        m_abschneiden = rest - static_cast<int>(daten.size());
    }
    const qint64 byteNs = m_byteNs;
    if (byteNs == 0) {
        Hinausschreiben(daten.constData(), daten.size());
        return;
    }
    // Each byte leaves once the wire has carried it; a late wake-up does not delay the bytes
    // after it.
    const auto beginn = std::max(std::chrono::steady_clock::now(), m_ausgangFrei);
    for (qsizetype i = 0; i < daten.size(); ++i) {
        m_ausgangFrei = beginn + std::chrono::nanoseconds(byteNs * (i + 1));
        if (!WartenBis(m_ausgangFrei))
            return;
        Hinausschreiben(daten.constData() + i, 1);
    }
}

void Gerätesimulator::Hinausschreiben(const char* daten, qsizetype länge)
{
    {
        std::lock_guard sperre(m_mutex);
        m_gesendet.append(daten, länge);
    }
    qsizetype geschrieben = 0;
    while (geschrieben < länge) {
        const auto n =
            ::write(m_master, daten + geschrieben, static_cast<size_t>(länge - geschrieben));
        if (n > 0) {
            geschrieben += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        // The line is full until the program reads: wait for room, or for Anhalten. Meanwhile
        // the program has more than it took up, and the device owes it nothing.
        pollfd quellen[2] = {{m_master, POLLOUT, 0}, {m_wecker[0], POLLIN, 0}};
        const bool eigenerFaden = std::this_thread::get_id() == m_thread.get_id();
        if (eigenerFaden)
            m_beschäftigt = false;
        ::poll(quellen, 2, -1);
        if (eigenerFaden)
            m_beschäftigt = true;
        if (quellen[1].revents != 0)
            return;
    }
}
