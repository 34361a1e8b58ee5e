#include "Bediengeraetsimulator.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Infofrage.h"
#include "PseudoComPorts.h"
#include "Testverein.h"
#include "Zeitdienst.h"
#include "frmEZLesen.h"
#include "frmLesen.h"
#include "frmflugdetails.h"

#include <QCheckBox>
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
    führer.Erwarten(QStringLiteral("frmLesen"), [this](QWidget* lesen) {
        auto* status = Steuerelement<QLabel>(lesen, "StatusBar");
        auto* takt = new QTimer(lesen);
        QObject::connect(takt, &QTimer::timeout, [=, this] {
            if (Anzahl(*Datenbank, "PlovaDaten") > 0 &&
                status->text() == QStringLiteral("Warte auf Verbindung...")) {
                takt->stop();
                QTest::mouseClick(Steuerelement<QPushButton>(lesen, "cmdSpeichern"),
                                  Qt::LeftButton);
            }
        });
        takt->start(10);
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
        auto* takt = new QTimer(ez);
        QObject::connect(takt, &QTimer::timeout, [&, ez, takt, this] {
            // The frame's messages answered with OK as they come.
            if (ez->frmInfo->cmdInfoOk->isEnabled()) {
                meldungen << ez->frmInfo->lblGeräteInfo->text();
                QTest::mouseClick(ez->frmInfo->cmdInfoOk, Qt::LeftButton);
                return;
            }
            if (ez->StatusBar->text() != QStringLiteral("Warte auf Verbindung..."))
                return;
            // The unit is plugged in once the window waits, and the clerk closes the window
            // once the ranking shows it.
            if (!eingesteckt) {
                eingesteckt = true;
                gerät->Einstecken();
            } else if (ez->lstFlugdaten->count() > 0) {
                takt->stop();
                for (int i = 0; i < ez->lstFlugdaten->count(); ++i)
                    rangliste << ez->lstFlugdaten->item(i)->text();
                QTest::mouseClick(ez->cmdSchließen, Qt::LeftButton);
            }
        });
        takt->start(10);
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
