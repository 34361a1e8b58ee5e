/*
 * Checks the opening of the unit's serial port from the program's INI file. Each case writes the
 * section Kommunikation, calls PlovaPortOeffnen and then compares the serial control, the fields
 * of the connection and the messages shown. A connection uses the serial control registered for
 * the program unless it was given its own.
 */
#include "Globale.h"
#include "MsgBox.h"
#include "Plovaverbindung.h"
#include "Programmschnittstelle.h"
#include "SeriellTestumgebung.h"

namespace {

// Ports 2 and 3 exist here and no others are attached, which the case with port 5 relies on. The
// connection is built before SetUp registers comm, so it cannot know that control from its
// construction. As comm is declared first, it is also destroyed after the connection.
class PlovaPortOeffnen : public SeriellTestumgebung
{
protected:
    void SetUp() override
    {
        SeriellTestumgebung::SetUp();
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
        ports.Anschließen(2);
        ports.Anschließen(3);
        CommSetzen(&comm);
    }
    SerielleSchnittstelle comm;
    Plovaverbindung verbindung;
};

TEST_F(PlovaPortOeffnen, opens_with_the_communication_settings_or_reports_the_failure)
{
    // A port of 0 or none leaves the control's 3 in place, blank settings give 9600,O,8,1, and a
    // timeout of 0 or none gives 30. The largest timeout is 255; 256 and -1 end in an overflow
    // message before the settings are applied.
    const struct
    {
        const char* name;
        QByteArray ini; // section Kommunikation
        bool offen;
        int port;
        const char* settings;
        int antwortTimeout;
        const char* meldung;
    } fälle[] = {
        {"port 0 keeps the port", "PlovaCOM=0\r\n", true, 3, "9600,O,8,1", 30, nullptr},
        {"port missing keeps it", "", true, 3, "9600,O,8,1", 30, nullptr},
        {"port set", "PlovaCOM=2\r\n", true, 2, "9600,O,8,1", 30, nullptr},
        {"settings blank", "ESAComSet=   \r\n", true, 3, "9600,O,8,1", 30, nullptr},
        {"settings set", "ESAComSet=19200,E,7,2\r\n", true, 3, "19200,E,7,2", 30, nullptr},
        {"timeout 0", "PlovaTimeout=0\r\n", true, 3, "9600,O,8,1", 30, nullptr},
        {"timeout 7", "PlovaTimeout=7\r\n", true, 3, "9600,O,8,1", 7, nullptr},
        {"timeout 255", "PlovaTimeout=255\r\n", true, 3, "9600,O,8,1", 255, nullptr},
        // The settings are not reached.
        {"timeout 256", "PlovaTimeout=256\r\n", false, 3, "9600,N,8,1", 0,
         "Beim Öffnen der PLOVA-Schnittstelle ist Fehler 6 aufgetreten!\nÜberlauf"},
        {"timeout negative", "PlovaTimeout=-1\r\n", false, 3, "9600,N,8,1", 0,
         "Beim Öffnen der PLOVA-Schnittstelle ist Fehler 6 aufgetreten!\nÜberlauf"},
        {"settings malformed", "ESAComSet=9600;O;8;1\r\n", false, 3, "9600,N,8,1", 30,
         "Beim Öffnen der PLOVA-Schnittstelle ist Fehler 380 aufgetreten!\nUngültiger "
         "Eigenschaftswert"},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // Closed first, so that port and settings can be changed. The N in the settings differs
        // from the default's O, which shows whether the opening got as far as setting them.
        comm.PortOpenSetzen(false);
        comm.CommPortSetzen(3);
        comm.SettingsSetzen(QStringLiteral("9600,N,8,1"));
        // 0 and the 0x5A below differ from what a successful opening must leave, so a value that
        // was not set is noticed.
        verbindung.AntwortTimeout = 0;
        verbindung.XorByte = 0x5A;
        // Replaces the whole file, so no key from the row before hides a default.
        DateiSchreiben(ProgrammIni.File(), "[Kommunikation]\r\n" + fall.ini);
        dialoge->meldungen.clear();

        EXPECT_EQ(verbindung.PlovaPortOeffnen(), fall.offen);

        EXPECT_EQ(comm.PortOpen(), fall.offen);
        EXPECT_EQ(comm.CommPort(), fall.port);
        EXPECT_EQ(comm.Settings(), QString::fromUtf8(fall.settings));
        // Holds for the failed rows too: the control is assigned before anything can go wrong.
        EXPECT_EQ(verbindung.PortComm, &comm);
        if (fall.offen) {
            EXPECT_EQ(verbindung.AntwortTimeout, fall.antwortTimeout);
            EXPECT_EQ(verbindung.XorByte, 0);
            EXPECT_EQ(comm.InputLen(), 0);
            EXPECT_TRUE(dialoge->meldungen.isEmpty());
            continue;
        }
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text, QString::fromUtf8(fall.meldung));
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
    }
}

TEST_F(PlovaPortOeffnen, an_absent_port_names_its_number_in_the_message)
{
    DateiSchreiben(ProgrammIni.File(), "[Kommunikation]\r\nPlovaCOM=5\r\n");

    EXPECT_FALSE(verbindung.PlovaPortOeffnen());

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    const QString text = dialoge->meldungen[0].text;
    // Only the first line is compared exactly; of the rest just the port's name matters.
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Beim Öffnen der PLOVA-Schnittstelle ist Fehler 8006 aufgetreten!\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COM5"))) << text.toStdString();
    EXPECT_FALSE(comm.PortOpen());
}

TEST_F(PlovaPortOeffnen, an_own_serial_control_is_used_instead_of_the_programs)
{
    // Declared before the connection that points to it, and so destroyed after it.
    SerielleSchnittstelle eigene;
    Plovaverbindung zweiteLeitung(&eigene);
    DateiSchreiben(ProgrammIni.File(), "[Kommunikation]\r\nPlovaCOM=2\r\n");

    ASSERT_TRUE(zweiteLeitung.PlovaPortOeffnen());

    EXPECT_EQ(zweiteLeitung.PortComm, &eigene);
    EXPECT_TRUE(eigene.PortOpen());
    // The registered control stays untouched although it was available.
    EXPECT_FALSE(comm.PortOpen());
    zweiteLeitung.PortSchließen();
    EXPECT_FALSE(eigene.PortOpen());
}

} // namespace
