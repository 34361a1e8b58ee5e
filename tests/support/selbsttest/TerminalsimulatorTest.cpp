/*
 * Plays both ends of a pseudo terminal against each other: one side sends the program's prompts
 * and frames, the simulated terminal on the other side answers, and the answers are compared byte
 * by byte. The terminal's state goes in through `DatenSetzen` and, after a written frame, is read
 * back through `DatenHolen`. The tests hand every changed set of data over with `DatenSetzen`
 * before the next prompt. The lengths passed to `Lesen` are sums of the parts, so a change to a
 * record's layout changes them too.
 */
#include "Terminalsimulator.h"
#include "Gegenstelle.h"
#include "Pseudoterminal.h"
#include "Testumgebung.h"

#include <gtest/gtest.h>

namespace {

// Each ring has 15 bytes. An identification is 8 bytes of head, the rings and a closing FE: 24
// bytes with one ring, 39 with two.
const QByteArray Ring1 = Hexbytes("81 67 05 00 5E C7 6D 18 01 20 00 00 00 00 00");
const QByteArray Ring2 = Hexbytes("21 00 00 00 5E C7 6D 98 00 20 01 02 03 04 05");

class TerminalsimulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Terminalsimulator::Daten daten;
        daten.kv = 999;
        daten.rv = 5;
        daten.verein = 7;
        daten.zNr = 23;
        daten.tauben = {Ring1};
        terminal.DatenSetzen(daten);
        terminal.Starten();
    }

    // The line comes first: the two members below are built from its path and its master side, and
    // are destroyed before it.
    Pseudoterminal leitung;
    Gegenstelle programm{leitung.Pfad()};
    Terminalsimulator terminal{leitung.Master()};
};

TEST_F(TerminalsimulatorTest, answers_the_identification_and_ignores_other_bytes)
{
    // In the answer 999 is 03 E7 and 23 is 17. After the unknown `>9`, the second `>` of `>>3`
    // still opens a prompt.
    programm.Schreiben("xx>9>>3");
    EXPECT_EQ(programm.Lesen(24).toHex(' '),
              (Hexbytes("FF 03 E7 05 07 17 00 01") + Ring1 + Hexbytes("FE")).toHex(' '));
    programm.Schreiben(">");
    programm.Schreiben("3");
    EXPECT_EQ(programm.Lesen(24).size(), 24);
    // One answer for one prompt: nothing may follow the 24 bytes.
    EXPECT_EQ(programm.Lesen(1, 100), QByteArray());
}

TEST_F(TerminalsimulatorTest, takes_a_written_frame_as_its_new_list)
{
    // Owner 012 05 07 023, name "Abc", two pigeons, Monday 6 May 2024 08:09:10.
    const QByteArray rahmen = QByteArray(">1") + Hexbytes("00 39 00 0C 05 07 17") +
                              QByteArray("Abc").leftJustified(20) + Hexbytes("00 02") + Ring1 +
                              Ring2 + Hexbytes("3E 06 05 18 01 08 09 0A");
    ASSERT_EQ(rahmen.size(), 39 + 30);
    // The frame in two chunks; a prompt right after it is answered with the new list.
    programm.Schreiben(rahmen.left(20));
    // Without this wait both chunks could arrive as one. The cut after 20 bytes falls into the
    // name, which starts at byte 9.
    ASSERT_TRUE(terminal.AufEmpfangWarten(20));
    programm.Schreiben(rahmen.mid(20) + ">3");

    EXPECT_EQ(programm.Lesen(39).toHex(' '),
              (Hexbytes("FF 00 0C 05 07 17 00 02") + Ring1 + Ring2 + Hexbytes("FE")).toHex(' '));
    EXPECT_EQ(terminal.Rahmen(), QList<QByteArray>{rahmen});
    const Terminalsimulator::Daten daten = terminal.DatenHolen();
    EXPECT_EQ(daten.name, QByteArray("Abc                 "));
    EXPECT_EQ(daten.datumZeit, Hexbytes("06 05 18 01 08 09 0A"));
}

TEST_F(TerminalsimulatorTest, builds_a_read_out_block_of_either_variant)
{
    Terminalsimulator::Flugsatz satz;
    satz.ring = Ring2;
    satz.flugnummer = 7;
    satz.tag = 0x83;
    satz.ankunft = QTime(10, 11, 12);
    satz.benennungen = 0x91;
    satz.aktionSK = 12;
    satz.sonderserie = 5;
    satz.geldspiele = Hexbytes("34 56 78 90");
    Terminalsimulator::Daten daten = terminal.DatenHolen();
    daten.gestellt = QDateTime(QDate(2024, 5, 3), QTime(6, 30));
    daten.kontrolle = QDateTime(QDate(2024, 5, 4), QTime(19, 45, 9));
    daten.kontrollschlag = QTime(19, 40, 1);
    daten.flugsätze = {satz};
    terminal.DatenSetzen(daten);

    const QByteArray kopf = Hexbytes("FF 03 E7 05 07 17 00 01 A3 05 06 1E 00 A4 05 13 2D 09 FE FE "
                                     "13 28 01");
    // 23 bytes of head, 15 of ring, 12 of flight data, 12 zeros and FE make 63. In the head A3 is
    // 160 plus day 3 and 13 2D 09 is 19:45:09; in the record the action code 12 is written as hex
    // 12.
    programm.Schreiben(">5");
    EXPECT_EQ(programm.Lesen(63).toHex(' '),
              (kopf + Ring2 + Hexbytes("07 83 0A 0B 0C 91 12 05 34 56 78 90") +
               QByteArray(12, '\0') + Hexbytes("FE"))
                  .toHex(' '));

    daten.kurzeSätze = true;
    terminal.DatenSetzen(daten);
    // Raises only the count in the head, from 1 to 2, while one record follows as before. The
    // short variant keeps 7 of the ring's 15 bytes, so 63 becomes 55.
    terminal.AnzahlAbweichungSetzen(1);
    programm.Schreiben(">5");
    QByteArray kopf2 = kopf;
    kopf2[7] = 2;
    EXPECT_EQ(programm.Lesen(55).toHex(' '),
              (kopf2 + Ring2.left(7) + Hexbytes("07 83 0A 0B 0C 91 12 05 34 56 78 90") +
               QByteArray(12, '\0') + Hexbytes("FE"))
                  .toHex(' '));
}

TEST_F(TerminalsimulatorTest, answers_in_pieces_with_the_pause_between_them)
{
    // The 24 bytes go out as 10, 10 and 4.
    terminal.StückelungSetzen(10, 20);
    programm.Schreiben(">3");
    EXPECT_EQ(programm.Lesen(24).size(), 24);

    // A long pause: the first piece comes, the rest waits, and stopping ends the wait.
    terminal.StückelungSetzen(10, 3600 * 1000);
    programm.Schreiben(">3");
    EXPECT_EQ(programm.Lesen(10).size(), 10);
    EXPECT_EQ(programm.Lesen(1, 100), QByteArray());
    terminal.Anhalten();
}

} // namespace
