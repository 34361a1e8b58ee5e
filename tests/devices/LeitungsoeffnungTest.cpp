/*
 * Checks the opening of a serial line in two layers. LeitungEinrichten applies port, time-out and
 * settings to the control and opens it; LeitungÖffnen runs such a step, turns a run-time error
 * into a message under the link's name and returns whether it worked. The tests use a pseudo
 * terminal as the working port and read from the control's state how far a failed attempt got.
 */
#include "Leitungsoeffnung.h"
#include "Fehler.h"
#include "Portzuordnung.h"
#include "SeriellTestumgebung.h"

#include <QFile>
#include <unistd.h>

namespace {

class Leitungsoeffnung : public SeriellTestumgebung
{
protected:
    void SetUp() override
    {
        SeriellTestumgebung::SetUp();
        terminal = &ports.Anschließen(2);
        keinTerminal = Datei(QStringLiteral("keinport"));
        // Opening for writing creates the file; the temporary QFile closes it at once and leaves
        // it on disk, empty.
        QFile(keinTerminal).open(QIODevice::WriteOnly);
        // Port 2 a terminal, port 4 set by hand to a plain file, port 5 on its default path;
        // the list holds port 2 only.
        const QString pty = terminal->Pfad();
        // The function is called later, when a port is opened, so the path is captured by value.
        // An empty string stands for the port's default path.
        Portzuordnung::ZuordnungSetzen([this, pty](int n) {
            return n == 2 ? pty : n == 4 ? keinTerminal : QString();
        });
        Portzuordnung::PortlisteSetzen([pty] { return QStringList{pty}; });
    }

    // Points to an object held by ports, so it is not deleted here.
    Pseudoterminal* terminal = nullptr;
    QString keinTerminal;
    SerielleSchnittstelle comm;
};

// The order shows in what a failed case leaves behind. A time-out of 256 stops before the settings
// change, whereas port 5 fails only on opening, with its number and settings already in place.
TEST_F(Leitungsoeffnung, sets_the_line_up_in_order_and_reports_the_failing_step_under_its_name)
{
    // Differs from the settings of all cases, so finding it afterwards means the new ones were
    // never applied.
    const QString angelegt = QStringLiteral("9600,N,8,1");
    const struct
    {
        const char* name;
        // Fields left out are a case of their own: without a port the control keeps its number,
        // without a time-out the variable is not touched.
        Leitungseinstellungen leitung;
        bool offen;
        int port;
        const char* settings;
        int timeout; // handed over; 99 untouched
        int rThreshold;
        // Empty for success; otherwise the complete text, with the error's number and description.
        QString meldung; // under the name "TauRIS-Schnittstelle"
    } fälle[] = {
        {"port, settings, stored time-out",
         {.port = 2, .settings = "19200,O,8,1", .antwortTimeout = 7, .timeoutStandard = 30},
         true,
         2,
         "19200,O,8,1",
         7,
         0,
         {}},
        {"a stored 0 gives the link's own default",
         {.port = 2, .settings = "9600,O,8,1", .antwortTimeout = 0, .timeoutStandard = 10},
         true,
         2,
         "9600,O,8,1",
         10,
         0,
         {}},
        {"no port keeps the control's number, no time-out leaves it",
         {.settings = "19200,O,8,1", .eingangVerwerfen = true},
         true,
         2,
         "19200,O,8,1",
         99,
         0,
         {}},
        {"a watched line raises OnComm for every byte",
         {.port = 2, .settings = "19200,O,8,1", .empfangMelden = true},
         true,
         2,
         "19200,O,8,1",
         99,
         1,
         {}},
        {"a time-out beyond a byte stops before the settings",
         {.port = 2, .settings = "19200,O,8,1", .antwortTimeout = 256, .timeoutStandard = 30},
         false,
         2,
         "9600,N,8,1",
         99,
         0,
         QStringLiteral("Beim Öffnen der TauRIS-Schnittstelle ist Fehler 6 aufgetreten!\n"
                        "Überlauf")},
        {"port 0 is no port",
         {.port = 0, .settings = "19200,O,8,1"},
         false,
         2,
         "9600,N,8,1",
         99,
         0,
         QStringLiteral("Beim Öffnen der TauRIS-Schnittstelle ist Fehler 8002 aufgetreten!\n") +
             Fehlertext(Fehlernummer::UngültigePortnummer)},
        {"malformed settings",
         {.port = 2, .settings = "19200;O;8;1"},
         false,
         2,
         "9600,N,8,1",
         99,
         0,
         QStringLiteral("Beim Öffnen der TauRIS-Schnittstelle ist Fehler 380 aufgetreten!\n"
                        "Ungültiger Eigenschaftswert")},
        {"a default path the port list leaves out",
         {.port = 5, .settings = "19200,O,8,1"},
         false,
         5,
         "19200,O,8,1",
         99,
         0,
         QStringLiteral("Beim Öffnen der TauRIS-Schnittstelle ist Fehler 8006 aufgetreten!\n") +
             Fehlertext(Fehlernummer::PortNichtVorhanden) + QStringLiteral(" (COM5: /dev/ttyS4)")},
        {"a path set by hand that is no terminal",
         {.port = 4, .settings = "19200,O,8,1"},
         false,
         4,
         "19200,O,8,1",
         99,
         0,
         QStringLiteral("Beim Öffnen der TauRIS-Schnittstelle ist Fehler 8006 aufgetreten!\n"
                        "Der Pfad %1 (COM4Pfad) ist keine serielle Schnittstelle")
             .arg(keinTerminal)},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // One control serves all cases, so it is closed first, put back to a known state and then
        // opened again.
        comm.PortOpenSetzen(false);
        comm.CommPortSetzen(2);
        comm.SettingsSetzen(angelegt);
        comm.RThresholdSetzen(0);
        comm.PortOpenSetzen(true); // every opening starts by closing the line
        // A marker no case asks for. A stored 7 gives 7, a stored 0 takes the default 10, and 99
        // means nothing was assigned.
        quint8 timeout = 99;
        QStringList meldungen;

        const bool offen = LeitungÖffnen(
            TaurisSchnittstelle, [&] { LeitungEinrichten(comm, fall.leitung, &timeout); },
            [&](const QString& text) { meldungen << text; });

        EXPECT_EQ(offen, fall.offen);
        // After a failure the line must be closed, although it was open before the attempt.
        EXPECT_EQ(comm.PortOpen(), fall.offen);
        EXPECT_EQ(comm.CommPort(), fall.port);
        EXPECT_EQ(comm.Settings(), QString::fromUtf8(fall.settings));
        EXPECT_EQ(timeout, fall.timeout);
        EXPECT_EQ(comm.RThreshold(), fall.rThreshold);
        EXPECT_EQ(meldungen, fall.meldung.isEmpty() ? QStringList() : QStringList{fall.meldung});
        if (fall.offen) {
            EXPECT_EQ(comm.InputLen(), 0);
        }
    }
    // Failures went to the receiver passed in, so no box may have appeared as well.
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// The bytes a unit sends once the line is open reach the link, discarded or not: dropping what
// waited takes nothing that comes later.
TEST_F(Leitungsoeffnung, the_open_line_carries_what_the_unit_sends_afterwards)
{
    for (const bool verwerfen : {false, true}) {
        SCOPED_TRACE(verwerfen);
        // Called without LeitungÖffnen, so an error would not be turned into a message here. The
        // second pass finds the line still open from the first and sets it up anew.
        LeitungEinrichten(comm,
                          {.port = 2, .settings = Direktsettings, .eingangVerwerfen = verwerfen});
        // Written at the master end, the byte reaches the control as if a unit had sent it. It
        // must come after the opening, or discarding could rightly remove it.
        ASSERT_EQ(::write(terminal->Master(), "\x8D", 1), 1);
        EXPECT_EQ(Sammeln(comm, 1), QByteArray("\x8D"));
    }
}

TEST_F(Leitungsoeffnung, a_failure_without_a_receiver_is_a_message_box_with_the_exclamation_icon)
{
    // Without the third argument there is no receiver, and the message goes to a box.
    EXPECT_FALSE(LeitungÖffnen(BeideSchnittstellen, [&] {
        LeitungEinrichten(comm, {.port = 0, .settings = Direktsettings});
    }));
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Beim Öffnen der Schnittstellen ist Fehler 8002 "
                                         "aufgetreten!\n") +
                          Fehlertext(Fehlernummer::UngültigePortnummer)});
    // Stops here if there is no message, since the next line takes the first one by index.
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
    // A step that raises nothing counts as success and adds no box: the count stays at the 1 from
    // the failure before.
    EXPECT_TRUE(LeitungÖffnen(BeideSchnittstellen, [] {}));
    EXPECT_EQ(dialoge->meldungen.size(), 1);
}

} // namespace
