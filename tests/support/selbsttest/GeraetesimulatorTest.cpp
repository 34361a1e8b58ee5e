/*
 * Tests the pseudo-terminal, the mapping of COM numbers to it and the simulated devices, using a
 * plain file descriptor as the program's end. A device works on the master end and, between
 * Starten and Anhalten, answers in the background while the test writes and reads at the other
 * end. Tests wait with AufEmpfangWarten for a total of received bytes, not for a time, before they
 * go on. Silence can only be shown by a read that times out, hence the short limits of 100 and 200
 * ms there.
 */
#include "Bediengeraetsimulator.h"
#include "Echosimulator.h"
#include "Gegenstelle.h"
#include "Portzuordnung.h"
#include "PseudoComPorts.h"
#include "Pseudoterminal.h"
#include "Testumgebung.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray alleBytes()
{
    QByteArray bytes;
    // Counts in an int, since a char could never reach 256 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

TEST(Pseudoterminal, passes_every_byte_value_unchanged_both_ways)
{
    Pseudoterminal leitung;
    Gegenstelle programm(leitung.Pfad());
    // Line ends, flow-control bytes and NUL first, where a cooked line would change them.
    const QByteArray bytes = QByteArray::fromHex("0d0a11130003047f") + alleBytes();

    // 264 bytes each way, the 8 special ones and then all 256 values; both sides are compared as
    // hex so that a difference can be read in the failure text.
    programm.Schreiben(bytes);
    const QByteArray amGerät = lesen(leitung.Master(), int(bytes.size()));
    ASSERT_EQ(::write(leitung.Master(), bytes.constData(), size_t(bytes.size())), bytes.size());

    EXPECT_EQ(amGerät.toHex(), bytes.toHex());
    EXPECT_EQ(programm.Lesen(int(bytes.size())).toHex(), bytes.toHex());
}

TEST(PseudoComPorts, map_and_list_the_connected_ports_until_they_end)
{
    Eingriffsschutz schutz;
    QString pfad3;
    {
        // The mapping lasts as long as this object; after the block, port 3 must be back at its
        // system device.
        PseudoComPorts ports;
        pfad3 = ports.Anschließen(3).Pfad();

        EXPECT_EQ(Portzuordnung::Pfad(3), pfad3);
        // A port that is not connected falls back to the system's name, numbered from 0: port 4 is
        // ttyS3.
        EXPECT_EQ(Portzuordnung::Pfad(4), QStringLiteral("/dev/ttyS3"));
        EXPECT_EQ(Portzuordnung::Portliste(), QStringList{pfad3});
        EXPECT_TRUE(Portzuordnung::Vorhanden(pfad3));
        EXPECT_FALSE(Portzuordnung::Vorhanden(QStringLiteral("/dev/ttyS3")));
    }
    EXPECT_EQ(Portzuordnung::Pfad(3), QStringLiteral("/dev/ttyS2"));
    EXPECT_FALSE(Portzuordnung::Portliste().contains(pfad3));
}

// `leitung` must stay declared before `programm`, which opens its path while being constructed and
// is closed before the line goes.
class Gerätesimulatoren : public ::testing::Test
{
protected:
    Pseudoterminal leitung;
    Gegenstelle programm{leitung.Pfad()};
};

TEST_F(Gerätesimulatoren, reply_at_once_or_garbled_as_told)
{
    const struct
    {
        const char* name;
        Gerätesimulator::Verhalten verhalten;
        // Garbling inverts every bit: 01 becomes fe and 7f becomes 80. The explicit length of 2
        // gives the exact bytes of the reply.
        QByteArray antwort;
    } fälle[] = {
        {"antworten", Gerätesimulator::Verhalten::Antworten, QByteArray("\x01\x7f", 2)},
        {"verstuemmeln", Gerätesimulator::Verhalten::Verstümmeln, QByteArray("\xfe\x80", 2)},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Echosimulator gerät(leitung.Master());
        gerät.VerhaltenSetzen(fall.verhalten);
        gerät.Starten();

        programm.Schreiben(QByteArray("\x01\x7f", 2));

        EXPECT_EQ(programm.Lesen(2).toHex(), fall.antwort.toHex());
        // The record holds the bytes as they arrived, also when the reply is garbled.
        EXPECT_EQ(gerät.Empfangen().toHex(), "017f");
    }
}

TEST_F(Gerätesimulatoren, a_silent_device_records_what_comes_and_never_replies)
{
    Echosimulator gerät(leitung.Master());
    gerät.VerhaltenSetzen(Gerätesimulator::Verhalten::Schweigen);
    gerät.Starten();

    programm.Schreiben("ab");
    ASSERT_TRUE(gerät.AufEmpfangWarten(2));
    programm.Schreiben("c");
    // The count runs over everything since the start: "ab" and "c" make 3.
    ASSERT_TRUE(gerät.AufEmpfangWarten(3));

    EXPECT_EQ(programm.Lesen(1, 200), QByteArray());
    EXPECT_EQ(gerät.Empfangen(), QByteArray("abc"));
}

TEST_F(Gerätesimulatoren, a_late_reply_comes_after_the_delay_and_stopping_ends_the_delay)
{
    Echosimulator gerät(leitung.Master());
    gerät.VerzögerungSetzen(50);
    gerät.Starten();
    programm.Schreiben("x");
    EXPECT_EQ(programm.Lesen(1), QByteArray("x"));

    // An hour, so that Anhalten can only return in time by breaking off the delay.
    gerät.VerzögerungSetzen(3600 * 1000);
    programm.Schreiben("y");
    // Makes sure the device has taken the "y" and owes a reply before it is stopped; stopped
    // earlier, the test would prove nothing about the delay.
    ASSERT_TRUE(gerät.AufEmpfangWarten(2));
    gerät.Anhalten(); // returns although the reply is an hour away

    EXPECT_EQ(programm.Lesen(1, 100), QByteArray());
    EXPECT_EQ(gerät.Empfangen(), QByteArray("xy"));
}

TEST_F(Gerätesimulatoren, stopping_returns_while_a_reply_fills_a_line_nobody_reads)
{
    Echosimulator gerät(leitung.Master());
    gerät.Starten();
    // A megabyte the program never reads: the sender blocks on the full line until stopped.
    std::thread sender([&] { gerät.Senden(QByteArray(1 << 20, 'y')); });
    // One byte read shows that the sender is at work. A read may return up to 4096 bytes at once,
    // so only the first is compared.
    EXPECT_EQ(programm.Lesen(1).left(1), QByteArray("y"));

    // Has to come before join(), which would otherwise wait for ever for the blocked sender.
    gerät.Anhalten();
    sender.join();
}

TEST_F(Gerätesimulatoren, unasked_bytes_reach_the_program_and_a_stopped_device_starts_again)
{
    Echosimulator gerät(leitung.Master());
    // Sending works on a device that has not been started.
    gerät.Senden("hallo");
    EXPECT_EQ(programm.Lesen(5), QByteArray("hallo"));

    gerät.Starten();
    gerät.Anhalten();
    gerät.Starten();
    programm.Schreiben("z");

    EXPECT_EQ(programm.Lesen(1), QByteArray("z"));
    EXPECT_EQ(gerät.Empfangen(), QByteArray("z"));
}

TEST_F(Gerätesimulatoren, a_cut_line_carries_the_given_bytes_and_nothing_after)
{
    Echosimulator gerät(leitung.Master());
    // Limits only what the device sends: all six bytes still arrive, but the echo ends after
    // "abc".
    gerät.AbschneidenNach(3);
    gerät.Starten();

    programm.Schreiben("abcde");
    ASSERT_TRUE(gerät.AufEmpfangWarten(5));
    programm.Schreiben("f");
    ASSERT_TRUE(gerät.AufEmpfangWarten(6));

    // Asks for one byte more than allowed, so that a fourth would show up.
    EXPECT_EQ(programm.Lesen(4, 100), QByteArray("abc"));
    EXPECT_EQ(gerät.Gesendet(), QByteArray("abc"));
}

TEST_F(Gerätesimulatoren, a_hang_up_fails_the_programs_reads)
{
    const int fd =
        ::open(QFile::encodeName(leitung.Pfad()).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    Echosimulator gerät(leitung.Master());
    gerät.Starten();
    gerät.Auflegen();

    pollfd quelle{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&quelle, 1, 10000), 1); // the hang-up, not a time-out
    // poll() reports POLLHUP without being asked for it.
    EXPECT_NE(quelle.revents & POLLHUP, 0);
    char byte;
    // After a hang-up a read gives 0 or an error, but no byte.
    EXPECT_LE(::read(fd, &byte, 1), 0);
    ::close(fd);
}

// A terminal's prompt on an idle control unit is not answered; the connect after it is.
TEST_F(Gerätesimulatoren, the_control_unit_ignores_foreign_bytes_when_idle)
{
    Bediengerätsimulator gerät(leitung.Master());
    gerät.Starten();

    programm.Schreiben(">3\r");
    ASSERT_TRUE(gerät.AufEmpfangWarten(3));
    programm.Schreiben("\xF7");

    // 20 bytes: one digit, ten for the date, eight for the time and the closing 04. An answer to
    // the prompt would stand before them.
    EXPECT_EQ(programm.Lesen(20), QByteArray("018.05.202407:30:05\x04"));
}

} // namespace
