#include "Bediengeraetsimulator.h"
#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Mindestversion.h"
#include "MsgBox.h"
#include "PseudoComPorts.h"
#include "Testverein.h"
#include "Zeitdienst.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// The control unit's commands from the main window's menu "&Kommunikation", on the
// association in the real main window, with the control-unit simulator on COM2.
class Geraetebefehle : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        Zeitdienst::WartefaktorSetzen(0.5);
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM"),
                                QStringLiteral("2"));
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaTimeout"),
                                QStringLiteral("1"));
        VersionenIni.File(Datei(QStringLiteral("Versionen.ini")));
        VersionenIni.StringValue(Mindestversion::Abschnitt, Mindestversion::Steuergerät,
                                 QStringLiteral("5.04"));
        gerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(2).Master());
        gerät->Starten();
        Ansicht(QStringLiteral("VZ"));
        statusVorher = fenster->StatusText();
    }
    void TearDown() override
    {
        gerät.reset();
        Fenstertest::TearDown();
    }

    // The main window after a command, whatever its outcome.
    void Aufgeräumt()
    {
        EXPECT_TRUE(fenster->isEnabled());
        EXPECT_EQ(fenster->StatusText(), statusVorher);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(fenster->Comm.PortOpen());
    }

    PseudoComPorts ports;
    std::unique_ptr<Bediengerätsimulator> gerät;
    QString statusVorher;
};

TEST_F(Geraetebefehle, a_fanciers_line_enables_the_write_and_f5_writes_him_into_the_unit)
{
    fenster->Liste->setCurrentRow(0); // the first club's heading
    EXPECT_FALSE(fenster->mnuZüchterdaten->isEnabled());
    Wählen(QStringLiteral("03 004 Schmidt"));
    ASSERT_TRUE(fenster->mnuZüchterdaten->isEnabled());

    Taste(Qt::Key_F5);

    const auto daten = gerät->DatenLesen();
    EXPECT_EQ(daten.züchternummer, QByteArray("00000003004"));
    EXPECT_EQ(daten.name, QByteArray("Schmidt             "));
    EXPECT_EQ(daten.koordinaten, QByteArray("00800000\t05030000\x04"));
    EXPECT_EQ(dialoge->texte(), QStringList({QStringLiteral("Züchterdaten wurden geschrieben.")}));
    Aufgeräumt();
}

TEST_F(Geraetebefehle, f8_writes_a_pin_into_the_unit_of_a_known_fancier)
{
    gerät->DatenSetzen([&] {
        auto daten = gerät->DatenLesen();
        daten.züchternummer = "00000003004";
        return daten;
    }());
    ASSERT_TRUE(fenster->mnuGeheimzahl->isEnabled());
    QString besitzer;
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmGeheimzahl"), [&](QWidget* dialog) {
        besitzer = Steuerelement<QLabel>(dialog, QStringLiteral("Label(0)"))->text();
        auto* feld = Steuerelement<QLineEdit>(dialog, QStringLiteral("Geheimzahl"));
        QTest::keyClicks(feld, QStringLiteral("112233"));
        QTest::keyClick(feld, Qt::Key_Return);
    });

    Taste(Qt::Key_F8);

    EXPECT_EQ(besitzer, QStringLiteral("Verein:  03    Züchter: 004\nName: Schmidt"));
    EXPECT_EQ(gerät->DatenLesen().geheimzahl, QByteArray("112233"));
    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Geheimzahl wurde erfolgreich geändert.")}));
    EXPECT_EQ(fenster->Tag(), QString());
    Aufgeräumt();
}

TEST_F(Geraetebefehle, after_a_refusal_or_a_silent_unit_the_window_is_as_before)
{
    // A foreign fancier: refused before the port is opened.
    Wählen(QStringLiteral("012 34 07 008 Janssen"));
    Taste(Qt::Key_F5);
    EXPECT_EQ(dialoge->letzterText(),
              QStringLiteral("Daten eines Fremdzüchters dürfen nicht geschrieben werden!"));
    EXPECT_FALSE(gerät->AufEmpfangWarten(1, 100));
    Aufgeräumt();

    // A unit that does not answer: the link's message, both commands.
    gerät->VerhaltenSetzen(Gerätesimulator::Verhalten::Schweigen);
    const QString zeit =
        QStringLiteral("Zeitüberschreitung beim Herstellen der Verbindung zum "
                       "PLOVA-Bediengerät!\nPrüfen Sie die Kommunikation zum Bediengerät.");
    Wählen(QStringLiteral("03 004 Schmidt"));
    dialoge->meldungen.clear();
    Taste(Qt::Key_F5);
    // The first version query's failure goes on to the owner query, which fails alike.
    EXPECT_EQ(dialoge->texte(), QStringList({zeit, zeit}));
    Aufgeräumt();

    dialoge->meldungen.clear();
    Taste(Qt::Key_F8);
    EXPECT_EQ(dialoge->texte(), QStringList({zeit}));
    Aufgeräumt();
}

// The release-site commands on the race schedule, with two races at sites whose names need
// their umlauts written out; the unit holds sites of an earlier season.
class Reiseplanortbefehle : public Geraetebefehle
{
protected:
    void SetUp() override
    {
        Geraetebefehle::SetUp();
        Testverband v(*Datenbank);
        const QDateTime auflaß(QDate(2026, 7, 4), QTime(7, 0));
        v.Flug(10, v.Ort(QStringLiteral("Würzburg"), 9935000, 49791000), auflaß);
        v.Flug(11, v.Ort(QStringLiteral("Gießen"), 8678000, 50584000), auflaß.addDays(7));
        Ansicht(QStringLiteral("F"));
        auto daten = gerät->DatenLesen();
        daten.orte = "alt";
        gerät->DatenSetzen(daten);
        statusVorher = fenster->StatusText();
    }
};

TEST_F(Reiseplanortbefehle, the_entries_are_enabled_in_the_race_schedule_only)
{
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
    daten.orte = "alt";
    gerät->DatenSetzen(daten);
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
    fenster->mnuOrteLöschen->trigger();
    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Zeitüberschreitung beim Herstellen der Verbindung zum "
                                          "PLOVA-Bediengerät!\nPrüfen Sie die Kommunikation "
                                          "zum Bediengerät.")}));
    Aufgeräumt();
}

} // namespace
