/*
 * Runs the main window's device commands against simulators on pseudo COM ports: fancier data,
 * PIN, release sites, assignment table and rebuild. A test chooses a line or marks races, sends
 * the key or menu command, then reads the simulator's memory back and compares the messages shown.
 * Geraetebefehle holds the common set-up with the unit on COM2; the two derived fixtures add the
 * race schedule, or the terminal and a test printer. After most commands Aufgeräumt compares the
 * window with statusVorher, so a test that changes the status text has to renew that value first.
 */
#include "Bediengeraetsimulator.h"
#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Mindestversion.h"
#include "MsgBox.h"
#include "Plovabefehle.h"
#include "Portzuordnung.h"
#include "PseudoComPorts.h"
#include "Stammdateien.h"
#include "Tabellenstand.h"
#include "Terminalsimulator.h"
#include "Testdrucker.h"
#include "Testverein.h"
#include "Zeitdienst.h"
#include "Zuechterdaten.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace {

// The control unit's commands from the main window's menu "&Kommunikation", on the
// association in the real main window, with the control-unit simulator on COM2.
class Geraetebefehle : public Fenstertest
{
protected:
    // The base comes first because it provides the window and the settings used here. The port in
    // the settings has to agree with the line the simulator is attached to, 2 in both places.
    void SetUp() override
    {
        Fenstertest::SetUp();
        Zeitdienst::WartefaktorSetzen(0.5);
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaCOM"),
                                QStringLiteral("2"));
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("PlovaTimeout"),
                                QStringLiteral("1"));
        // Points the version settings at a file of the test's own, so that the minimum version for
        // the unit is the one set here.
        VersionenIni.File(Datei(QStringLiteral("Versionen.ini")));
        VersionenIni.StringValue(Mindestversion::Abschnitt, Mindestversion::Steuergerät,
                                 QStringLiteral("5.04"));
        // The simulator works on the master end of the line; the program reaches the other end
        // through its port number.
        gerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(2).Master());
        gerät->Starten();
        Ansicht(QStringLiteral("VZ"));
        // Taken after the view is shown, since the view writes its own status text.
        statusVorher = fenster->StatusText();
    }
    // The simulator goes before the base is taken down, while the line it works on still exists.
    void TearDown() override
    {
        gerät.reset();
        Fenstertest::TearDown();
    }

    // The main window after a command, whatever its outcome.
    void Aufgeräumt()
    {
        // Covers what a command may change while it runs: the window's enabled state, the status
        // text, the wait cursor and the open port. It has to hold after failures too, or the clerk
        // would be left with a locked window or an occupied port.
        EXPECT_TRUE(fenster->isEnabled());
        EXPECT_EQ(fenster->StatusText(), statusVorher);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(fenster->Comm.PortOpen());
    }

    // Declared before gerät and so destroyed after it, because the simulator uses a line that
    // comes from here.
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
    // The unit holds eleven digits. For an own fancier just the last five are filled, club 03 and
    // number 004, with zeros in front.
    EXPECT_EQ(daten.züchternummer, QByteArray("00000003004"));
    // The name is filled up with blanks to the unit's fixed width.
    EXPECT_EQ(daten.name, QByteArray("Schmidt             "));
    EXPECT_EQ(daten.koordinaten, QByteArray("00800000\t05030000\x04"));
    EXPECT_EQ(dialoge->texte(), QStringList({QStringLiteral("Züchterdaten wurden geschrieben.")}));
    Aufgeräumt();
}

TEST_F(Geraetebefehle, f8_writes_a_pin_into_the_unit_of_a_known_fancier)
{
    // Changes the owner's number and keeps the rest of the unit's data. Club 03, number 004 is
    // Schmidt in the master data, which is how the command can name him.
    gerät->DatenSetzen([&] {
        auto daten = gerät->DatenLesen();
        daten.züchternummer = "00000003004";
        return daten;
    }());
    ASSERT_TRUE(fenster->mnuGeheimzahl->isEnabled());
    QString besitzer;
    Dialogfuehrer führer;
    // The label is copied out while the dialog is still open and checked after the command, when
    // the dialog is done with.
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
    // The tag has to be empty again after the dialog, or its content would reach the next command.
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
    // Nothing may arrive at the unit within the wait, which confirms that the refusal comes before
    // any exchange.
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
    // One message here against two for F5: the PIN command ends with its first failed exchange.
    EXPECT_EQ(dialoge->texte(), QStringList({zeit}));
    Aufgeräumt();
}

// The release-site commands on the race schedule, with two races at sites whose names need
// their umlauts written out; the unit holds sites of an earlier season.
class Reiseplanortbefehle : public Geraetebefehle
{
protected:
    // The unit starts with "alt" as its sites, so a test can tell untouched, deleted and newly
    // written sites apart. The status text is read again at the end because the race schedule
    // shows a different one.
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
    // Goes through five views and ends in the race schedule; the entries have to be switched off
    // as well as on when the view changes.
    for (const char* ansicht : {"VZ", "T", "O", "FZ", "F"}) {
        SCOPED_TRACE(ansicht);
        Ansicht(QString::fromLatin1(ansicht));
        const bool f = QLatin1String(ansicht) == QLatin1String("F");
        EXPECT_EQ(fenster->mnuOrteSchreiben->isEnabled(), f);
        EXPECT_EQ(fenster->mnuOrteLöschen->isEnabled(), f);
    }
}

// The races are marked as 11, 2, 10 but arrive as 2, 10, 11. Each entry is the name filled to the
// longest one, Wuerzburg with nine letters, then a zero byte, four digits and an end character: 9
// + 1 + 4 + 1 = 15 bytes, 45 for three. The length has to be given because the zero bytes would
// otherwise end the array early. The literal is split after each \0 since the digits behind it
// would be read as part of the escape.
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
    // A single information box, so there was no question before the deletion.
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbInformation);
    EXPECT_EQ(gerät->DatenLesen().orte, QByteArray());
    Aufgeräumt();

    // No race marked: said after the connection.
    fenster->Liste->clearSelection();
    // Taking the marks away leaves the command enabled; it finds out by itself that there is
    // nothing to send.
    dialoge->meldungen.clear();
    fenster->mnuOrteSchreiben->trigger();
    EXPECT_EQ(dialoge->texte(), QStringList({QStringLiteral("Keine markierten Flüge gefunden!")}));
    Aufgeräumt();

    // A unit holding flight data keeps its sites.
    auto daten = gerät->DatenLesen();
    // Writing first deletes the old sites. A unit with flight data refuses that, so the write ends
    // with the deletion's message and "alt" stays in place.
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
    // The messages pile up over a test, so each step clears them before its own are compared.
    dialoge->meldungen.clear();
    fenster->mnuOrteLöschen->trigger();
    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Zeitüberschreitung beim Herstellen der Verbindung zum "
                                          "PLOVA-Bediengerät!\nPrüfen Sie die Kommunikation "
                                          "zum Bediengerät.")}));
    Aufgeräumt();
}

// The assignment table from the main window: "Tabelle &schreiben" (F6) and, with Kestrum,
// "Züchterdaten + Tabelle schreiben" (Ctrl+F5). The unit belongs to Weber, whose one pigeon
// is a cock without ring; a terminal on COM3 stays silent unless a test wakes it.
class Tabellenbefehle : public Geraetebefehle
{
protected:
    // The base has already started a unit; Geräte replaces it with Weber's and adds the terminal,
    // silent at first so that commands go on to the unit.
    void SetUp() override
    {
        Geraetebefehle::SetUp();
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("TaurisCOM"),
                                QStringLiteral("3"));
        Geräte(false);
        // Copies the printed sheets whenever a document ends, so the size of dokumente is the
        // number of documents printed.
        drucker.eingriff = [this](const QString& aufruf) {
            if (aufruf == QLatin1String("DokumentBeenden"))
                dokumente << drucker.blätter;
        };
    }
    void TearDown() override
    {
        terminal.reset();
        Geraetebefehle::TearDown();
    }

    // Fresh simulators on fresh lines: the terminal answering or silent, Weber's unit with
    // the faults.
    void Geräte(bool terminalAntwortet, bool einheitAntwortet = true,
                const QList<Bediengerätsimulator::Störung>& störungen = {})
    {
        // Each call attaches new lines, so bytes left over from an earlier case cannot reach the
        // next one. Behaviour and faults are set before the simulator starts, so they apply from
        // its first byte.
        terminal = std::make_unique<Terminalsimulator>(ports.Anschließen(3).Master());
        if (!terminalAntwortet)
            terminal->VerhaltenSetzen(Gerätesimulator::Verhalten::Schweigen);
        terminal->Starten();
        gerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(2).Master());
        if (!einheitAntwortet)
            gerät->VerhaltenSetzen(Gerätesimulator::Verhalten::Schweigen);
        for (const auto& störung : störungen)
            gerät->StörungHinzufügen(störung);
        gerät->Starten();
        // The simulator exists only now, so the owner is set last. A test that needs another owner
        // calls Einheit again afterwards.
        Einheit("00000007001");
    }
    // Also puts the old table back, so a table equal to alteTabelle later means that nothing was
    // written.
    void Einheit(const QByteArray& nummer)
    {
        auto daten = gerät->DatenLesen();
        daten.züchternummer = nummer;
        daten.zuordnungstabelle = {"A1700001D0001010001w"};
        gerät->DatenSetzen(daten);
    }
    void Kestrum(const char* wert)
    {
        ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("Kestrum"),
                                QString::fromLatin1(wert));
        // The view is shown again because the menu entries follow this setting; the selection has
        // to be made anew after this call.
        Ansicht(QStringLiteral("VZ"));
    }
    void ZuordPrint(qint32 züchter, bool an)
    {
        Datenbank->Ausführen(QStringLiteral("UPDATE Züchter SET ZuordPrint=? WHERE ID=?"),
                             {an, züchter});
    }
    // Reads the flag from the database, so it shows what the command stored and not what the
    // window holds.
    bool ZuordPrintGesetzt(qint32 züchter)
    {
        return Datenbank
            ->Einzelwert(QStringLiteral("SELECT ZuordPrint FROM Züchter WHERE ID=?"), {züchter})
            .toBool();
    }
    QList<QByteArray> Tabelle() const { return gerät->DatenLesen().zuordnungstabelle; }

    const QString gesendet = QStringLiteral("Zuordnungen wurden gesendet.");
    // A row has 20 characters. Behind the first eight come the country, four digits, the two-digit
    // year and the number in four digits, then the sex, which is blank for Weber's cock: D, 6013,
    // 26, 0007.
    const QList<QByteArray> webersTabelle{"FFFFFFFFD6013260007 "};
    const QList<QByteArray> alteTabelle{"A1700001D0001010001w"};
    std::unique_ptr<Terminalsimulator> terminal;
    Testdruckerschutz druck;
    // Refers to the printer owned by druck and so has to be declared after it, as members are
    // initialised in the order of their declaration.
    Testdrucker& drucker = *druck.drucker;
    // Nested as documents, then sheets, then the lines of a sheet.
    QList<QList<QStringList>> dokumente;
};

TEST_F(Tabellenbefehle, f6_on_a_fanciers_line_writes_his_table_into_the_unit)
{
    // A club's heading has no fancier whose table could be written. The combined command stays
    // hidden as long as Kestrum is not set.
    Wählen(QStringLiteral("Verein 7"));
    EXPECT_FALSE(fenster->mnuSchreiben->isEnabled());
    EXPECT_FALSE(fenster->mnuZTSchreiben->isVisible());
    Wählen(QStringLiteral("07 001 Weber"));
    ASSERT_TRUE(fenster->mnuSchreiben->isEnabled());

    Taste(Qt::Key_F6);

    EXPECT_EQ(Tabelle(), webersTabelle);
    EXPECT_EQ(dialoge->texte(), QStringList({gesendet}));
    Aufgeräumt();
}

TEST_F(Tabellenbefehle, a_terminal_that_answers_is_served_and_the_unit_never_tried)
{
    const QString keinSystem = QStringLiteral("Es wurde kein angeschlossenes System erkannt!");
    // The pigeon as the pigeon dialog stores it, which the terminal's code needs.
    Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF' WHERE ID=?"),
                         {taubeWeber});
    // The unit's table changes in just one case, the silent terminal with an answering unit.
    // Declining the terminal's question does not lead on to the unit.
    const struct
    {
        const char* name;
        bool terminalAntwortet;
        bool einheitAntwortet;
        QList<int> antworten;
        QStringList texte; // the last ones; the terminal's question first when it answers
        QList<QByteArray> tabelle;
    } fälle[] = {
        {"terminal written", true, true, {vbYes}, {}, alteTabelle},
        {"terminal write declined", true, true, {vbNo}, {}, alteTabelle},
        {"silent terminal: the unit", false, true, {}, {gesendet}, webersTabelle},
        {"neither", false, false, {}, {keinSystem}, alteTabelle},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Geräte(fall.terminalAntwortet, fall.einheitAntwortet);
        Wählen(QStringLiteral("07 001 Weber"));
        dialoge->meldungen.clear();
        // Cases without a question add no answer, so an unexpected question finds nothing
        // prepared.
        dialoge->antworten.append(fall.antworten);

        Taste(Qt::Key_F6);

        EXPECT_EQ(Tabelle(), fall.tabelle);
        // An answering terminal means that not a single byte went to the unit. The frames at the
        // terminal are empty exactly when the question was declined. antworten[0] is read only in
        // this branch, since the other cases have an empty list.
        if (fall.terminalAntwortet) {
            EXPECT_EQ(gerät->Empfangen(), QByteArray());
            EXPECT_EQ(terminal->Rahmen().isEmpty(), fall.antworten[0] == vbNo);
        } else {
            EXPECT_EQ(dialoge->texte(), fall.texte);
        }
        // Every prepared answer was used, so the question really was asked.
        EXPECT_TRUE(dialoge->antworten.isEmpty());
        Aufgeräumt();
    }
}

// The unit's port set by hand to the database file: the opening is refused by the path's name
// (8006) with its one message, and the table write (F6) and the rebuild (F3) add no "no system"
// box after it: the clerk has read why no unit answered. Nothing is written, the database keeps
// its rows.
TEST_F(Tabellenbefehle, a_refused_port_is_one_box_and_no_no_system_box_follows)
{
    // The terminal's port is set to "na" and adds no message of its own, so the one box expected
    // is the unit's. Port 9 gets its path from the COM9Pfad entry, and the port assignment is read
    // again once all three entries are written; before that it would not know the new path.
    const QString abschnitt = QStringLiteral("Kommunikation");
    ProgrammIni.StringValue(abschnitt, QStringLiteral("TaurisCOM"), QStringLiteral("na"));
    ProgrammIni.StringValue(abschnitt, QStringLiteral("PlovaCOM"), QStringLiteral("9"));
    ProgrammIni.StringValue(abschnitt, QStringLiteral("COM9Pfad"), Datenbankdatei());
    Portzuordnung::AusProgrammIni();
    // The second half comes from the program's own function, so the test fixes the introduction
    // and the number 8006 but not the wording of the refusal.
    const QString abweisung =
        QStringLiteral("Beim Öffnen der PLOVA-Schnittstelle ist Fehler 8006 aufgetreten!\n") +
        Stammdateien::Abweisung(Datenbankdatei(), abschnitt, QStringLiteral("COM9Pfad"));
    // Taken once before both keys, so a change made by the first would also show in the second
    // round.
    const QStringList vorher = Tabellenstand(*Datenbank);
    for (const int taste : {Qt::Key_F6, Qt::Key_F3}) {
        SCOPED_TRACE(taste == Qt::Key_F6 ? "F6" : "F3");
        Wählen(QStringLiteral("07 001 Weber"));
        dialoge->meldungen.clear();

        Taste(taste);

        EXPECT_EQ(dialoge->texte(), QStringList{abweisung});
        EXPECT_EQ(Tabelle(), alteTabelle);
        EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
        Aufgeräumt();
    }
}

TEST_F(Tabellenbefehle, a_foreign_fancier_and_the_young_birds_follow_kestrum_and_the_option)
{
    // The text of the same refusal that F5 gives for a foreign fancier.
    const QString fremd =
        QStringLiteral("Daten eines Fremdzüchters dürfen nicht geschrieben werden!");
    Wählen(QStringLiteral("012 34 07 008 Janssen"));
    Taste(Qt::Key_F6);
    EXPECT_EQ(dialoge->texte(), QStringList({fremd}));
    EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
    // Refused before the unit hears anything, as with the fancier data.
    EXPECT_FALSE(gerät->AufEmpfangWarten(1, 100));
    Aufgeräumt();

    // With Kestrum "1" he is written, his foreign club in his number.
    Kestrum("1");
    // The unit has to belong to the fancier chosen. His number fills ten of the eleven digits:
    // 012, 34, 07 and 008 behind a zero.
    Einheit("00123407008");
    Wählen(QStringLiteral("012 34 07 008 Janssen"));
    dialoge->meldungen.clear();
    // Janssen has no pigeons, so the command asks whether to delete the table instead. "No" leaves
    // the unit's old row as it was.
    dialoge->Antworten({vbNo});
    Taste(Qt::Key_F6);
    EXPECT_EQ(dialoge->texte(), QStringList({QStringLiteral("In Stammdaten sind keine Tauben "
                                                            "vorhanden!\nWollen Sie die "
                                                            "Zuordnungstabelle löschen?")}));
    EXPECT_EQ(Tabelle(), alteTabelle);
    Aufgeräumt();

    // The young-birds option: its notice, then Müller's young bird alone.
    fenster->mnuJungtauben->setChecked(true);
    // The unit changes hands to Müller, club 03, number 012, to match the line selected next.
    Einheit("00000003012");
    Wählen(QStringLiteral("03 012"));
    dialoge->meldungen.clear();
    Taste(Qt::Key_F6);
    EXPECT_EQ(dialoge->texte(),
              QStringList({QStringLiteral("Sie haben die Option 'Nur Jungtauben bearbeiten' "
                                          "aktiviert.\nBitte beachten Sie, daß damit nur "
                                          "Jungtauben ins Bediengerät\nbzw. Terminal geschrieben "
                                          "werden!"),
                           gesendet}));
    // Of Müller's pigeons just number 45 of 2026 is sent; his older ones are left out by the
    // option.
    EXPECT_EQ(Tabelle(), QList<QByteArray>({"00000000D6013260045 "}));
    Aufgeräumt();
}

// The combined command writes the fancier data first and goes on to the table if that succeeded,
// so a fault at each stage shows where it stops.
TEST_F(Tabellenbefehle, the_combined_write_goes_on_to_the_table_only_after_all_four_fields)
{
    EXPECT_FALSE(fenster->mnuZTSchreiben->isVisible());
    Kestrum("1");
    EXPECT_TRUE(fenster->mnuZTSchreiben->isVisible());
    const QString geschrieben = QStringLiteral("Züchterdaten wurden geschrieben.");
    using Art = Bediengerätsimulator::Störungsart;
    using Schritt = Bediengerätsimulator::Schritt;
    // On success neither part reports anything. In the last case the fancier data are complete and
    // reported, yet the fault hits the second version query, the one that opens the table write,
    // so the old table stays.
    const struct
    {
        const char* name;
        const char* zeile;
        QList<Bediengerätsimulator::Störung> störungen;
        QStringList texte;
        bool tabelle;
    } fälle[] = {
        // Another fancier's unit: no owner question, no message in between.
        {"success", "07 001 Weber", {}, {}, true},
        {"a name the unit cannot take",
         "03 012",
         {},
         {QStringLiteral("Züchtername enthält Sonderzeichen, die nicht ins Bediengerät "
                         "geschrieben werden können!\nÄndern Sie den Züchternamen und "
                         "wiederholen Sie den Vorgang.")},
         false},
        {"the name refused",
         "07 001 Weber",
         {{Art::NAK, Schritt::Daten, 3, 0, Plova::BefehlZuechternameSchreiben}},
         {QStringLiteral("Beim Schreiben des Züchternamen ist ein Fehler aufgetreten!")},
         false},
        {"the second version query refused",
         "07 001 Weber",
         {{Art::NAK, Schritt::Befehl, 3, 0, Plova::BefehlVersion, 2}},
         {geschrieben},
         false},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Geräte(false, true, fall.störungen);
        // Another fancier's number replaces the Weber set by Geräte. The table write still
        // succeeds in the first case because the fancier data written before it have made the unit
        // Weber's.
        Einheit("09870102003");
        Wählen(QString::fromLatin1(fall.zeile));
        dialoge->meldungen.clear();

        Taste(Qt::Key_F5, Qt::ControlModifier);

        EXPECT_EQ(dialoge->texte(), fall.texte);
        EXPECT_EQ(Tabelle(), fall.tabelle ? webersTabelle : alteTabelle);
        // The mark that ties the two writes together has to be empty after failures too, or it
        // would carry over into the next single write.
        EXPECT_EQ(ZTSchreibenMarke, QString());
        Aufgeräumt();
    }
}

TEST_F(Tabellenbefehle, a_ring_list_asked_for_is_printed_once_for_the_written_fancier)
{
    // Both have asked for a list, but the print belongs to the fancier written: Weber's request is
    // used up and Müller's stays.
    ZuordPrint(weber, true);
    ZuordPrint(müller, true);
    Wählen(QStringLiteral("07 001 Weber"));
    Taste(Qt::Key_F6);
    // Ends the test if there is no document, since the next line takes the first one by index.
    ASSERT_EQ(dokumente.size(), 1);
    EXPECT_TRUE(dokumente[0][0].join(u'\n').contains(QStringLiteral("ZÜCHTERNR.: 001")));
    EXPECT_FALSE(ZuordPrintGesetzt(weber));
    EXPECT_TRUE(ZuordPrintGesetzt(müller));
    Aufgeräumt();

    // The next write prints nothing.
    Taste(Qt::Key_F6);
    // The first print cleared the request, so the same command with the same line has nothing to
    // print.
    EXPECT_EQ(dokumente.size(), 1);

    // Whatever the write's outcome: a unit of another fancier.
    ZuordPrint(weber, true);
    // The unit belongs to someone else, yet the list is printed and the request cleared: the print
    // does not depend on the table having reached the unit.
    Einheit("09870102003");
    Taste(Qt::Key_F6);
    EXPECT_EQ(dokumente.size(), 2);
    EXPECT_FALSE(ZuordPrintGesetzt(weber));

    // With Kestrum "1" nothing is printed and the request stays.
    Kestrum("1");
    ZuordPrint(weber, true);
    // The unit is Weber's again, so the missing print can be due to Kestrum alone.
    Einheit("00000007001");
    Wählen(QStringLiteral("07 001 Weber"));
    Taste(Qt::Key_F6);
    EXPECT_EQ(dokumente.size(), 2);
    EXPECT_TRUE(ZuordPrintGesetzt(weber));
    Aufgeräumt();
}

TEST_F(Tabellenbefehle, f3_rebuilds_from_the_terminal_or_else_the_unit_and_selects_the_fancier)
{
    const QString vorhanden =
        QStringLiteral("Züchter 07 001 Weber, dem das %1 gehört, ist bereits in Stammdaten "
                       "vorhanden.\nWollen Sie die Daten dieses Züchters aktualisieren?");
    // The cases build on one another because the database is kept between them: the terminal
    // leaves 4 pigeons in the totals, the unit adds one to make 5, and the last case changes
    // nothing and stays at 5.
    const struct
    {
        const char* name;
        bool terminalAntwortet;
        bool einheitAntwortet;
        QStringList texte;
        int tauben; // in the reloaded list's totals
    } fälle[] = {
        {"the terminal",
         true,
         true,
         {vorhanden.arg("Terminal"),
          QStringLiteral("Züchterdaten und Taubenzuordnungen wurden erfolgreich rekonstruiert.")},
         4},
        // The list is reloaded after the commit: its totals count the pigeon the unit added.
        {"a silent terminal: the unit",
         false,
         true,
         {vorhanden.arg("Bediengerät"),
          QStringLiteral("Züchterdaten und Taubenzuordnungen wurden rekonstruiert.")},
         5},
        {"neither",
         false,
         false,
         {QStringLiteral("Es wurde kein angeschlossenes System erkannt!")},
         5},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Geräte(fall.terminalAntwortet, fall.einheitAntwortet);
        // Club 7, number 1 makes the terminal Weber's as well, so both devices lead to the same
        // fancier and the same question.
        auto daten = terminal->DatenHolen();
        daten.verein = 7;
        daten.zNr = 1;
        terminal->DatenSetzen(daten);
        // Starts on Müller's line, so a move to "07 001" can come only from the command. When no
        // device answers, the selection has to stay here.
        Wählen(QStringLiteral("03 012"));
        ASSERT_TRUE(fenster->mnuRekonstruieren->isEnabled());
        dialoge->meldungen.clear();
        // Two texts mean a question and a result, one text means that no device was found; an
        // answer is prepared for the first kind only.
        if (fall.texte.size() > 1)
            dialoge->Antworten({vbYes});

        Taste(Qt::Key_F3);

        EXPECT_EQ(dialoge->texte(), fall.texte);
        if (fall.terminalAntwortet) {
            EXPECT_EQ(gerät->Empfangen(), QByteArray());
        }
        // The rebuilt fancier's line is the current one.
        EXPECT_EQ(AktuelleZeile().left(6),
                  fall.texte.size() > 1 ? QStringLiteral("07 001") : QStringLiteral("03 012"));
        // The rebuild may change the totals in the status text, so the expected text is built from
        // the case before Aufgeräumt compares it.
        statusVorher =
            QStringLiteral(" Gesamt: 4 Vereine   4 Züchter   %1 Tauben").arg(fall.tauben);
        Aufgeräumt();
    }
}

} // namespace
