#include "Abwarten.h"
#include "Bediengeraetsimulator.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Infofrage.h"
#include "Lesefensterblick.h"
#include "PseudoComPorts.h"
#include "Testverein.h"
#include "Zeitdienst.h"
#include "frmEZLesen.h"
#include "frmLesen.h"
#include "frmflugdetails.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// "&Kommunikation / &Geräte auslesen" in the real main window, the control-unit simulator on
// COM2 holding Schmidt's number and a clocked pigeon of race 1's site.
class Lesebefehl : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        Zeitdienst::WartefaktorSetzen(0.5);
        for (auto [schlüssel, wert] : {std::pair{"PlovaCOM", "2"},
                                       {"TaurisCOM", "na"},
                                       {"ClubaCOM", "na"},
                                       {"Klubabschlag", "0"},
                                       {"Direktmodus", "0"},
                                       {"Echtzeit", "False"}})
            ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QString::fromLatin1(schlüssel),
                                    QString::fromLatin1(wert));
        Testverband(*Datenbank)
            .Taube(schmidt, QStringLiteral("D"), 26, 6013, 99, {{"ERing", "00000001FF"}});
        gerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(2).Master());
        Bediengerätsimulator::Daten daten;
        daten.züchternummer = "00000003004";
        daten.uhrenzeiten = "05062026070000"
                            "05062026180000"
                            "05062026183000";
        daten.flugdaten = {QByteArray("00000001") + "101010" + "03" + QByteArray(24, '0') + "0003" +
                           QByteArray(14, ' ') + QByteArray(10, '0') + '!'};
        gerät->DatenSetzen(daten);
        gerät->Starten();
    }
    void TearDown() override
    {
        gerät.reset();
        Fenstertest::TearDown();
    }

    PseudoComPorts ports;
    std::unique_ptr<Bediengerätsimulator> gerät;
};

// The clerk at a reading window, on its events: each message of its frame answered with OK as
// it comes (its text added to `meldungen`); otherwise, once the window waits for a device and
// lets him act and `bereit` holds, `warten` runs, which returns whether the clerk stays at the
// window.
void Bedienen(QWidget* lesen, QStringList* meldungen, std::function<bool()> bereit,
              std::function<bool()> warten)
{
    auto* ok = lesen->findChild<QPushButton*>(QStringLiteral("cmdInfoOk"));
    auto* info = lesen->findChild<QLabel*>(QStringLiteral("lblGeräteInfo"));
    QList<QObject*> objekte{lesen, Steuerelement<QLabel>(lesen, "StatusBar"),
                            Steuerelement<QPushButton>(lesen, "cmdSchließen")};
    if (ok)
        objekte << ok;
    const auto meldung = [ok] { return ok && ok->isEnabled(); };
    auto* wache = new Ereigniswache(
        objekte, Anzeigeereignisse,
        [=] { return meldung() || (warten && WartetBedienbar(lesen) && bereit()); },
        [=] {
            if (meldung()) {
                if (meldungen && info)
                    *meldungen << info->text();
                QTest::mouseClick(ok, Qt::LeftButton);
            } else if (!warten()) {
                return;
            }
            Bedienen(lesen, meldungen, bereit, warten);
        });
    wache->setParent(lesen);
}

} // namespace

TEST_F(Lesebefehl, an_empty_race_schedule_is_refused_in_its_view_only)
{
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Flüge"));
    Ansicht(QStringLiteral("F"));
    AktFlugnummer = 7;
    Taste(Qt::Key_F7);
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Sie können die Geräte nicht auslesen,\nweil es kein Flug im "
                          "Reiseplan vorhanden ist!"});
    EXPECT_EQ(AktFlugnummer, 7);
}

TEST_F(Lesebefehl, f7_reads_a_unit_and_takes_it_over_into_the_race_picked)
{
    Ansicht(QStringLiteral("F"));
    fenster->Liste->setCurrentRow(0);
    fenster->Liste->item(0)->setSelected(true);
    Dialogfuehrer führer(60000);
    führer.Dulden(QStringLiteral("frmLesen"));
    führer.Erwarten(QStringLiteral("frmflugdetails"), [](QWidget* details) {
        auto* echtzeit = Steuerelement<QCheckBox>(details, "chkEchtzeit");
        if (echtzeit->isChecked())
            echtzeit->click();
        QTest::mouseClick(Steuerelement<QPushButton>(details, "cmduebernehmen"), Qt::LeftButton);
    });
    // Once the unit is read the clerk takes over.
    // "&Übernehmen" is enabled by the counters of the unit's data.
    führer.Erwarten(QStringLiteral("frmLesen"), [](QWidget* lesen) {
        auto* übernehmen = Steuerelement<QPushButton>(lesen, "cmdSpeichern");
        auto* wache = new Ereigniswache(
            {übernehmen}, {QEvent::EnabledChange}, [=] { return übernehmen->isEnabled(); },
            [=] { QTest::mouseClick(übernehmen, Qt::LeftButton); });
        wache->setParent(lesen);
    });
    führer.Erwarten(QStringLiteral("frmOrtFlug"), [](QWidget* picker) {
        EXPECT_EQ(Steuerelement<QLabel>(picker, "Ort")->text(), QStringLiteral("Alle PLOVA-Daten"));
        auto* liste = Steuerelement<QListWidget>(picker, "Reiseplan");
        for (int i = 0; i < liste->count(); ++i)
            if (liste->item(i)->data(Qt::UserRole).toInt() == 1)
                liste->setCurrentRow(i);
        QTest::mouseClick(Steuerelement<QPushButton>(picker, "cmdOK"), Qt::LeftButton);
    });
    führer.Erwarten(QStringLiteral("frmLesen"), [](QWidget* lesen) {
        QTest::mouseClick(Steuerelement<QPushButton>(lesen, "cmdSchließen"), Qt::LeftButton);
    });
    Taste(Qt::Key_F7);

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_FALSE(Echtzeitmodus);
    EXPECT_EQ(AktFlugnummer, 1);
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten", "Flugnummer=1 AND ZüchterID=?", {schmidt}), 1);
    EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 1);
}

TEST_F(Lesebefehl, f7_with_real_time_reading_opens_the_live_window_which_ranks_the_unit_read)
{
    ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QStringLiteral("Direktmodus"),
                            QStringLiteral("1"));
    // Every constated pigeon wins a prize.
    Testverband(*Datenbank)
        .Einfügen(QStringLiteral("RV"), {{"KVNr", 12}, {"RVNr", 3}, {"ProzentPreise", 100}});
    Ansicht(QStringLiteral("F"));
    fenster->Liste->setCurrentRow(0);
    fenster->Liste->item(0)->setSelected(true);
    Dialogfuehrer führer(60000);
    führer.Dulden(QStringLiteral("frmEZLesen"));
    führer.Dulden(QStringLiteral("frmOrtFlug"));
    führer.Erwarten(QStringLiteral("frmflugdetails"), [](QWidget* details) {
        auto* echtzeit = Steuerelement<QCheckBox>(details, "chkEchtzeit");
        if (!echtzeit->isChecked())
            echtzeit->click();
        QTest::mouseClick(Steuerelement<QPushButton>(details, "cmduebernehmen"), Qt::LeftButton);
    });
    QStringList meldungen;
    QStringList rangliste;
    bool eingesteckt = false;
    führer.Erwarten(QStringLiteral("frmEZLesen"), [&](QWidget* widget) {
        auto* ez = static_cast<frmEZLesen*>(widget);
        EXPECT_TRUE(EZLesenAktiv);
        // The unit is plugged in once the window waits, and the clerk closes the window once
        // the ranking shows it.
        Bedienen(
            ez, &meldungen, [&, ez] { return !eingesteckt || ez->lstFlugdaten->count() > 0; },
            [&, ez, this] {
                if (!eingesteckt) {
                    eingesteckt = true;
                    gerät->Einstecken();
                    return true;
                }
                for (int i = 0; i < ez->lstFlugdaten->count(); ++i)
                    rangliste << ez->lstFlugdaten->item(i)->text();
                QTest::mouseClick(ez->cmdSchließen, Qt::LeftButton);
                return false;
            });
    });
    Taste(Qt::Key_F7);

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join(u'|').toStdString();
    EXPECT_TRUE(Echtzeitmodus);
    EXPECT_FALSE(EZLesenAktiv);
    EXPECT_EQ(rangliste.filter(QStringLiteral("Schmidt")).size(), 1)
        << rangliste.join(u'|').toStdString();
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten", "Flugnummer=1 AND ZüchterID=?", {schmidt}), 1);
}

// However the flight details and the reading window close, the clerk's keys go to the main list
// again and act on the race he highlighted: F7 offers that race.
TEST_F(Lesebefehl, after_every_way_out_of_a_read_out_the_keys_act_on_the_race_highlighted)
{
    // The frame's messages answered as they come; the window closed once its status shows
    // `schließenBei` (never without).
    const auto bedienen = [](QWidget* lesen, const char* schließenBei) {
        auto* status = Steuerelement<QLabel>(lesen, "StatusBar");
        auto* schließen = Steuerelement<QPushButton>(lesen, "cmdSchließen");
        Bedienen(
            lesen, nullptr,
            [=] { return schließenBei && status->text() == QString::fromUtf8(schließenBei); },
            [=] {
                QTest::mouseClick(schließen, Qt::LeftButton);
                return false;
            });
    };
    struct Fall
    {
        const char* name;
        bool echtzeit;
        bool direkt;
        bool portFehlt;      // the answer time-out 300 keeps the unit's port shut
        bool gestaged;       // data left staged: the real-time window's load asks, answered Cancel
        bool abbrechen;      // the flight details cancelled
        const char* fenster; // the reading window the step is for
        const char* schließenBei; // the status at which the clerk closes it
    };
    const Fall fälle[] = {
        {"flight details cancelled", false, false, false, false, true, nullptr, nullptr},
        {"collecting window closed", false, false, false, false, false, "frmLesen",
         "Warte auf Verbindung..."},
        {"collecting window ended by its port", false, false, true, false, false, nullptr, nullptr},
        {"real-time window closed", true, true, false, false, false, "frmEZLesen",
         "Warte auf Verbindung..."},
        {"real-time window ended by its port", true, true, true, false, false, "frmEZLesen",
         nullptr},
        {"real-time window unloaded by its load", true, false, false, true, false, nullptr,
         nullptr},
    };
    // F7 typed where the focus is; `führen` expects the windows it opens. Afterwards the
    // window system hands the activation back once events run.
    const auto f7 = [this](const std::function<void(Dialogfuehrer&)>& führen) {
        Dialogfuehrer führer(60000);
        for (const char* name : {"frmLesen", "frmEZLesen"})
            führer.Dulden(QString::fromLatin1(name));
        führen(führer);
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_NE(fokus, nullptr);
        QTest::keyClick(fokus, Qt::Key_F7);
        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_TRUE(
            AbwartenBis([this] { return QApplication::activeWindow() == fenster.get(); }, true));
    };
    QListWidget* liste = fenster->Liste;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        for (auto [schlüssel, wert] : {std::pair{"Direktmodus", fall.direkt ? "1" : "0"},
                                       std::pair{"PlovaTimeout", fall.portFehlt ? "300" : "10"}})
            ProgrammIni.StringValue(QStringLiteral("Kommunikation"), QString::fromLatin1(schlüssel),
                                    QString::fromLatin1(wert));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        if (fall.gestaged) {
            Datenbank->Ausführen(QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Status) "
                                                "VALUES (?,'00000001FF','!')"),
                                 {schmidt});
            dialoge->Antworten({vbCancel});
        }
        Ansicht(QStringLiteral("F"));
        // The clerk clicks the second race.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(liste->item(1)).center());
        const QVariant rennen = liste->item(1)->data(Qt::UserRole);
        f7([&](Dialogfuehrer& führer) {
            führer.Erwarten(QStringLiteral("frmflugdetails"), [&](QWidget* details) {
                if (fall.abbrechen) {
                    QTest::keyClick(details, Qt::Key_Escape);
                    return;
                }
                auto* echtzeit = Steuerelement<QCheckBox>(details, "chkEchtzeit");
                if (echtzeit->isChecked() != fall.echtzeit)
                    echtzeit->click();
                QTest::mouseClick(Steuerelement<QPushButton>(details, "cmduebernehmen"),
                                  Qt::LeftButton);
            });
            if (fall.fenster)
                führer.Erwarten(QString::fromLatin1(fall.fenster),
                                [&](QWidget* lesen) { bedienen(lesen, fall.schließenBei); });
        });

        EXPECT_EQ(QApplication::focusWidget(), liste);
        ASSERT_NE(liste->currentItem(), nullptr);
        EXPECT_TRUE(liste->currentItem()->isSelected());
        EXPECT_EQ(liste->selectedItems().size(), 1);
        EXPECT_EQ(liste->currentItem()->data(Qt::UserRole), rennen);
        // F7 again: the flight details come with that race chosen and usable.
        QVariant gewählt;
        bool frei = false;
        f7([&](Dialogfuehrer& führer) {
            führer.Erwarten(QStringLiteral("frmflugdetails"), [&](QWidget* details) {
                gewählt = Steuerelement<QComboBox>(details, "cmbflug")->currentData();
                frei = Steuerelement<QPushButton>(details, "cmduebernehmen")->isEnabled();
                QTest::keyClick(details, Qt::Key_Escape);
            });
        });
        EXPECT_EQ(gewählt, rennen);
        EXPECT_TRUE(frei);
    }
}

// A current row that the clerk moved off the highlighted one (Ctrl with an arrow key) or whose
// highlight he took away (Ctrl+Space): once the flight details close, the current row is the
// highlighted one again, or none, so that Enter and F7 act on what the list shows.
TEST_F(Lesebefehl, after_the_flight_details_the_current_row_is_the_row_highlighted)
{
    const struct
    {
        const char* name;
        Qt::Key taste;
        int aktuell; // the current row afterwards, -1 for none
    } fälle[] = {
        {"moved off the highlight", Qt::Key_Down, 1},
        {"highlight taken away", Qt::Key_Space, -1},
    };
    QListWidget* liste = fenster->Liste;
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Ansicht(QStringLiteral("F"));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(liste->item(1)).center());
        QTest::keyClick(liste, fall.taste, Qt::ControlModifier);
        ASSERT_FALSE(liste->currentItem()->isSelected());
        QVariant gewählt;
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmflugdetails"), [&](QWidget* details) {
            gewählt = Steuerelement<QComboBox>(details, "cmbflug")->currentData();
            QTest::keyClick(details, Qt::Key_Escape);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
        EXPECT_EQ(führer.offeneSchritte(), 0);

        // F7 offered the race highlighted, none without one.
        EXPECT_EQ(gewählt, fall.aktuell < 0 ? QVariant() : liste->item(1)->data(Qt::UserRole));
        EXPECT_EQ(liste->currentRow(), fall.aktuell);
        EXPECT_EQ(liste->selectedItems().size(), fall.aktuell < 0 ? 0 : 1);
        EXPECT_EQ(AktuellerSchlüssel(),
                  fall.aktuell < 0 ? -1 : liste->item(fall.aktuell)->data(Qt::UserRole).toInt());
        EXPECT_TRUE(
            AbwartenBis([this] { return QApplication::activeWindow() == fenster.get(); }, true));
        EXPECT_EQ(QApplication::focusWidget(), liste);
    }
}
