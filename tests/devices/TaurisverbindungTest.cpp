/*
 * Tests the connection to the terminal at three levels: opening the port from the setting,
 * collecting an answer until the line falls quiet, and judging a read-out block that came over the
 * line. Each query follows the same path: TaurisPortOeffnen, TaurisAbfrage with a command,
 * TaurisPortSchließen. The simulator supplies whole, slow, garbled or cut answers, and the quiet
 * interval is 200 ms here because the fixture shortens the waits.
 */
#include "Taurisverbindung.h"
#include "Taurisumgebung.h"
#include "Terminalblock.h"
#include "Zeitdienst.h"

#include <gtest/gtest.h>

namespace {

using Terminalleitung = Taurisumgebung;

// Only the exact spelling na means no terminal; the function then returns false and leaves even an
// open port alone. NA and 0 name no port number and open the port already selected. A 7 is taken
// over as the port and fails on opening with 8006, while 300 is refused with 8002 and the old port
// stays.
TEST_F(Terminalleitung, opens_the_port_the_setting_names_and_stays_closed_for_none)
{
    const struct
    {
        const char* taurisCOM;
        int portVorher;
        bool vorherOffen; // open with the control unit's settings
        bool offen;
        int port;
        const char* meldung;
    } fälle[] = {
        {"na", Port, false, false, Port, nullptr},
        {"na", Port, true, true, Port, nullptr}, // untouched
        {"NA", Port, false, true, Port, nullptr},
        {"0", Port, true, true, Port, nullptr},
        {"3", 1, true, true, Port, nullptr},
        {"7", Port, false, false, 7,
         "Beim Öffnen der TauRIS-Schnittstelle ist Fehler 8006 aufgetreten!\n"},
        {"300", Port, false, false, Port,
         "Beim Öffnen der TauRIS-Schnittstelle ist Fehler 8002 aufgetreten!\n"},
    };
    // Needed by the case that starts with port 1 open and has to change over to port 3.
    ports.Anschließen(1);
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.taurisCOM);
        comm.PortOpenSetzen(false);
        comm.SettingsSetzen(QStringLiteral("9600,O,8,1"));
        comm.CommPortSetzen(f.portVorher);
        if (f.vorherOffen)
            comm.PortOpenSetzen(true);
        dialoge->meldungen.clear();
        TaurisCOM(QString::fromLatin1(f.taurisCOM));

        const bool ergebnis = TaurisPortOeffnen();

        // With na and a port open beforehand the two differ: the port stays open, yet the result
        // is false.
        EXPECT_EQ(ergebnis, f.offen && QByteArray(f.taurisCOM) != "na");
        EXPECT_EQ(comm.PortOpen(), f.offen);
        EXPECT_EQ(comm.CommPort(), f.port);
        if (ergebnis) {
            // The parity changes from O to N, so a port left open with other settings is set anew
            // and not just reused.
            EXPECT_EQ(comm.Settings(), QStringLiteral("9600,N,8,1"));
        }
        if (f.meldung) {
            ASSERT_EQ(dialoge->meldungen.size(), 1);
            EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(QString::fromUtf8(f.meldung)))
                << dialoge->meldungen[0].text.toStdString();
            EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
        } else {
            EXPECT_TRUE(dialoge->meldungen.isEmpty());
        }
    }
}

// Pauses of 20 ms lie inside the interval and the pieces join up. A pause of 600 ms ends the
// answer after the first piece, here 10 bytes, and a silent terminal gives an empty one.
TEST_F(Terminalleitung, an_answer_ends_once_the_line_has_been_quiet_for_the_interval)
{
    const QByteArray ganz = terminal->Zuordnung();
    const struct
    {
        const char* name;
        Terminalsimulator::Verhalten verhalten;
        int stück, pause; // bytes a piece, milliseconds between pieces
        QByteArray erwartet;
    } fälle[] = {
        {"whole", Terminalsimulator::Verhalten::Antworten, 0, 0, ganz},
        {"pieces inside the interval", Terminalsimulator::Verhalten::Antworten, 4, 20, ganz},
        {"a pause beyond the interval", Terminalsimulator::Verhalten::Antworten, 10, 600,
         ganz.left(10)},
        {"silent", Terminalsimulator::Verhalten::Schweigen, 0, 0, {}},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        Terminal().VerhaltenSetzen(f.verhalten);
        terminal->StückelungSetzen(f.stück, f.pause);
        ASSERT_TRUE(TaurisPortOeffnen());

        EXPECT_EQ(TaurisAbfrage(TaurisErkennung).toHex(' '), f.erwartet.toHex(' '));
        TaurisPortSchließen();
        EXPECT_EQ(terminal->Empfangen(), QByteArray(">3"));
    }
}

// Two records make a block of 23 + 2 * 39 + 1 = 102 bytes. Cut to 40 it no longer fits its count
// and is faulty; cut to 20 it is shorter than the 24 bytes of a block without records and is
// ignored.
TEST_F(Terminalleitung, a_read_out_block_from_the_line_is_checked_before_it_is_taken_apart)
{
    Terminalsimulator::Daten daten = Besitzerdaten();
    daten.gestellt = QDateTime(QDate(2026, 5, 3), QTime(6, 30));
    daten.kontrolle = QDateTime(QDate(2026, 5, 4), QTime(19, 45, 9));
    daten.kontrollschlag = QTime(19, 40, 1);
    Terminalsimulator::Flugsatz satz;
    satz.ring = Beispielcode();
    satz.flugnummer = 7;
    satz.tag = 3;
    satz.ankunft = QTime(11, 2, 3);
    daten.flugsätze = {satz, satz};
    const QDate heute(2026, 5, 4);

    const struct
    {
        const char* name;
        std::function<void(Terminalsimulator&)> stören;
        Blockbefund befund;
    } fälle[] = {
        {"whole", [](Terminalsimulator&) {}, Blockbefund::Gültig},
        {"a count that does not fit", [](Terminalsimulator& t) { t.AnzahlAbweichungSetzen(1); },
         Blockbefund::Fehlerhaft},
        {"garbled",
         [](Terminalsimulator& t) { t.VerhaltenSetzen(Terminalsimulator::Verhalten::Verstümmeln); },
         Blockbefund::Fehlerhaft},
        {"cut off after the header", [](Terminalsimulator& t) { t.AbschneidenNach(40); },
         Blockbefund::Fehlerhaft},
        {"cut off early", [](Terminalsimulator& t) { t.AbschneidenNach(20); },
         Blockbefund::Ignorieren},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        f.stören(Terminal(daten));
        ASSERT_TRUE(TaurisPortOeffnen());
        const QByteArray block = TaurisAbfrage(TaurisAuslesen);
        TaurisPortSchließen();

        EXPECT_EQ(AuslesungPrüfen(block, false), f.befund);
        const std::optional<Auslesung> auslesung = AuslesungLesen(block, false, heute);
        ASSERT_EQ(auslesung.has_value(), f.befund == Blockbefund::Gültig);
        if (auslesung) {
            EXPECT_EQ(auslesung->kopf.gestellt, QStringLiteral("03.05.26 06:30:00"));
            // Both records belong to flight 7, which is listed once, while the constated pigeons
            // are counted per record.
            EXPECT_EQ(auslesung->flugIDs, QStringLiteral("007 "));
            EXPECT_EQ(auslesung->konstatiert, 2);
        }
    }
}

} // namespace
