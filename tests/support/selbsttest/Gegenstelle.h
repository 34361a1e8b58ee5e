#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

// The stand-ins' own tests talk to them through these raw ends of a pseudo-terminal.

// Reads from `fd` until `anzahl` bytes have come or nothing came for `stilleMs`.
inline QByteArray lesen(int fd, int anzahl, int stilleMs = 10000)
{
    QByteArray daten;
    pollfd quelle{fd, POLLIN, 0};
    while (daten.size() < anzahl && ::poll(&quelle, 1, stilleMs) > 0) {
        char puffer[4096];
        const auto n = ::read(fd, puffer, sizeof puffer);
        if (n <= 0)
            break;
        daten.append(puffer, n);
    }
    return daten;
}

// The program's end of a pseudo-terminal, opened as a plain file: these tests check the
// stand-ins, not the program's serial link.
class Gegenstelle
{
public:
    explicit Gegenstelle(const QString& pfad)
        : m_fd(::open(QFile::encodeName(pfad).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        EXPECT_GE(m_fd, 0) << pfad.toStdString();
    }
    ~Gegenstelle() { ::close(m_fd); }
    Gegenstelle(const Gegenstelle&) = delete;
    Gegenstelle& operator=(const Gegenstelle&) = delete;

    void Schreiben(const QByteArray& daten)
    {
        ASSERT_EQ(::write(m_fd, daten.constData(), size_t(daten.size())), daten.size());
    }

    QByteArray Lesen(int anzahl, int stilleMs = 10000) { return lesen(m_fd, anzahl, stilleMs); }

private:
    int m_fd;
};
