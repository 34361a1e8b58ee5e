/*
 * Times one-byte exchanges between a bare client and an echo simulator on a pseudo-terminal, and
 * divides the elapsed time by the computed wire time. The byte count helper adds up both
 * directions of a simulated device's traffic.
 */
#include "Leitungsboden.h"

#include "Echosimulator.h"
#include "Pseudoterminal.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

qsizetype Leitungsbytes(const Gerätesimulator& gerät)
{
    return gerät.Empfangen().size() + gerät.Gesendet().size();
}

double Leitungsboden(int baud, int bitsJeByte, int austausche)
{
    Pseudoterminal leitung;
    Echosimulator echo(leitung.Master());
    echo.TaktSetzen(baud, bitsJeByte);
    echo.Starten();
    const int client = ::open(QFile::encodeName(leitung.Pfad()).constData(), O_RDWR | O_NOCTTY);
    if (client < 0)
        throw std::runtime_error("pseudo-terminal");
    // Raw mode passes each byte at once and unchanged. The loop sends values such as 3, 4, 10 and
    // 13, which a terminal in line mode would interpret or hold back.
    termios art{};
    ::tcgetattr(client, &art);
    ::cfmakeraw(&art);
    ::tcsetattr(client, TCSANOW, &art);

    const auto beginn = std::chrono::steady_clock::now();
    for (int i = 0; i < austausche; ++i) {
        const char byte = static_cast<char>(i);
        char zurück = 0;
        pollfd bereit{client, POLLIN, 0};
        if (::write(client, &byte, 1) != 1 || ::poll(&bereit, 1, 1000) != 1 ||
            ::read(client, &zurück, 1) != 1)
            break;
    }
    const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - beginn;
    ::close(client);
    // 300 exchanges of 11 bits at 9600 baud take 2 * 300 * 11 / 9600 = 0.6875 s on the wire.
    return dauer.count() / (2.0 * austausche * bitsJeByte / baud);
}
