/*
 * Triggers the menu commands that write release sites to a control unit or delete them there,
 * against a simulator on a pseudo serial port. The fixture prepares settings, races, view and
 * simulator, and notes the status text last. The tests then compare three things: the messages
 * shown, the sites the simulator holds, and the window's state against that note. Messages pile up
 * in the dialog record, so a test with several commands clears it between them.
 */
#include "Bediengeraetsimulator.h"
#include "Datenbank.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "MsgBox.h"
#include "PseudoComPorts.h"
#include "Testverein.h"
#include "Zeitdienst.h"

#include <QAction>
#include <QGuiApplication>
#include <QListWidget>

namespace {

// The release-site commands of the menu "&Kommunikation" in the real main window, on the
// association's race schedule with two races at sites whose names need their umlauts written
// out, and the control-unit simulator on COM2.
class Reiseplanortbefehle : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        Zeitdienst::WartefaktorSetzen(0.2);
        // The port number has to match the one passed to Anschließen below, or the command would
        // not reach the simulator.
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM"),
                                QStringLiteral("2"));
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaTimeout"),
                                QStringLiteral("1"));
        Testverband v(*Datenbank);
        const QDateTime auflaß(QDate(2026, 7, 4), QTime(7, 0));
        v.Flug(10, v.Ort(QStringLiteral("Würzburg"), 9935000, 49791000), auflaß);
        v.Flug(11, v.Ort(QStringLiteral("Gießen"), 8678000, 50584000), auflaß.addDays(7));
        // The race schedule has to be the current view, since both commands are disabled in the
        // others.
        Ansicht(QStringLiteral("F"));
        gerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(2).Master());
        Bediengerätsimulator::Daten daten;
        // Old content to begin with, so that an emptied or overwritten unit can be told from one
        // never touched.
        daten.orte = "alt";
        gerät->DatenSetzen(daten);
        gerät->Starten();
        statusVorher = fenster->StatusText();
    }
    void TearDown() override
    {
        // The simulator goes before the base class takes down the rest of the fixture.
        gerät.reset();
        Fenstertest::TearDown();
    }

    // The main window after a command, whatever its outcome.
    void Aufgeräumt()
    {
        EXPECT_TRUE(fenster->isEnabled());
        EXPECT_EQ(fenster->StatusText(), statusVorher);
        // Null only when each override cursor set during the command has been restored.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(fenster->Comm.PortOpen());
    }

    // Declared before the simulator, which uses one of its ports: members are destroyed in reverse
    // order, so the ports outlast it.
    PseudoComPorts ports;
    std::unique_ptr<Bediengerätsimulator> gerät;
    QString statusVorher;
};

TEST_F(Reiseplanortbefehle, the_entries_are_enabled_in_the_race_schedule_only)
{
    // SetUp leaves the window in "F", so the first pass sees the entries switched off and the last
    // one sees them switched on again.
    for (const char* ansicht : {"VZ", "T", "O", "FZ", "F"}) {
        SCOPED_TRACE(ansicht);
        Ansicht(QString::fromLatin1(ansicht));
        const bool f = QLatin1String(ansicht) == QLatin1String("F");
        EXPECT_EQ(fenster->mnuOrteSchreiben->isEnabled(), f);
        EXPECT_EQ(fenster->mnuOrteLöschen->isEnabled(), f);
    }
}

TEST_F(Reiseplanortbefehle, the_marked_races_go_into_the_unit_in_the_lists_order)
{
    // Marked out of order on purpose; the unit has to get 2, 10, 11. Each entry takes 15 bytes:
    // the name padded to 9, a zero byte, four digits and a tab, with 0x04 in place of the last
    // tab, so 3 * 15 = 45. The length is given because the zero bytes would otherwise end the
    // array early, and the literals are split so that the digits do not join the "\0" escape.
    Markieren({QStringLiteral("11"), QStringLiteral("2 "), QStringLiteral("10")});
    ASSERT_TRUE(fenster->mnuOrteSchreiben->isEnabled());

    fenster->mnuOrteSchreiben->trigger();

    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Reiseplanorte wurden erfolgreich geschrieben.")}));
    // Written by hand: race 2 at Bordeaux, 10 at Würzburg, 11 at Gießen, codes number + 2.
    EXPECT_EQ(gerät->DatenLesen().orte, QByteArray("Bordeaux \0"
                                                   "0004\t"
                                                   "Wuerzburg\0"
                                                   "0012\t"
                                                   "Giessen  \0"
                                                   "0013\x04",
                                                   45));
    Aufgeräumt();
}

TEST_F(Reiseplanortbefehle, the_delete_asks_nothing_and_every_outcome_leaves_the_window_as_before)
{
    fenster->mnuOrteLöschen->trigger();
    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Reiseplanorte wurden erfolgreich gelöscht.")}));
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
    EXPECT_EQ(gerät->DatenLesen().orte, QByteArray());
    Aufgeräumt();

    // No race marked: said after the connection.
    fenster->Liste->clearSelection();
    dialoge->meldungen.clear();
    fenster->mnuOrteSchreiben->trigger();
    EXPECT_EQ(dialoge->texte(), QStringList({QStringLiteral("Keine markierten Flüge gefunden!")}));
    Aufgeräumt();

    // A unit holding flight data keeps its sites.
    auto daten = gerät->DatenLesen();
    daten.hältFlugdaten = true;
    // The delete above emptied the unit, so it gets its old sites back. The refusal speaks of
    // deleting although a write was triggered: writing clears the old sites first.
    daten.orte = "alt";
    gerät->DatenSetzen(daten);
    // Without a marked race the command would end with the message checked above instead of the
    // refusal.
    Markieren({QStringLiteral("10")});
    dialoge->meldungen.clear();
    fenster->mnuOrteSchreiben->trigger();
    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Reiseplanorte konnten nicht gelöscht werden,\n"
                                          "da das Bediengerät noch Flugdaten enthält!")}));
    EXPECT_EQ(gerät->DatenLesen().orte, QByteArray("alt"));
    Aufgeräumt();

    // A silent unit: the link's message once.
    gerät->VerhaltenSetzen(Gerätesimulator::Verhalten::Schweigen);
    dialoge->meldungen.clear();
    // Comes last, as the simulator stays silent from here on.
    fenster->mnuOrteLöschen->trigger();
    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Zeitüberschreitung beim Herstellen der Verbindung zum "
                                          "PLOVA-Bediengerät!\nPrüfen Sie die Kommunikation "
                                          "zum Bediengerät.")}));
    Aufgeräumt();
}

} // namespace
