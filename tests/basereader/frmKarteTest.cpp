/*
 * Drives the reader window frmKarte through its widgets, with simulated devices on
 * pseudo-terminals and dialogs answered from a prepared queue. Karte covers opening the ports,
 * reading two lines in turn and the question about rows left in PlovaDaten, where read data is
 * staged. Kartenuebernahme stages rows itself and follows the take-over: a question when site
 * codes differ, a race picked in frmOrtFlug, rows in Taubenflugdaten and a protocol to save.
 * Answers and picker steps have to be queued before the action that brings up their dialog.
 */
#include "frmKarte.h"
#include "Abwarten.h"
#include "Codepage.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Fehlernummern.h"
#include "Globale.h"
#include "Hakendienst.h"
#include "Lesestand.h"
#include "Lesetestumgebung.h"
#include "frmOrtFlug.h"

#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using Leitungswache::Zustand;

namespace {

// The two-line reader against two base devices on the pseudo-terminals of COM2 and COM3.
class Karte : public Taubentestumgebung
{
protected:
    // The base set-up comes first because it provides verband. The second fancier has to exist
    // before a device reports his number.
    void SetUp() override
    {
        Taubentestumgebung::SetUp();
        bussard = verband->Züchter(5, 8, QStringLiteral("Bussard"), {{"KV", 123}, {"RV", 4}});
        verband->Taube(bussard, "D", 24, 123, 3, {{"ERing", "00000003FF"}});
    }
    // The window goes first, while the device it may still be connected to exists, then the
    // device, and last the base with the ports that both use.
    void TearDown() override
    {
        fenster.reset();
        zweites.reset();
        Taubentestumgebung::TearDown();
    }

    // The second device, on line 2, of the fancier 05 008.
    Bediengerätsimulator& Zweites(const QList<QByteArray>& flugdaten)
    {
        zweites = std::make_unique<Bediengerätsimulator>(ports.Anschließen(TaurisPort).Master());
        Daten daten;
        // Reads as 0123, 04, 05 and 008: KV 123, RV 4 and the fancier 05 008, just as SetUp()
        // created him.
        daten.züchternummer = "01230405008";
        daten.flugdaten = flugdaten;
        zweites->DatenSetzen(daten);
        zweites->Starten();
        return *zweites;
    }

    // Each call makes a new window. The previous one is destroyed by the assignment, so it is gone
    // before the new one opens its ports.
    bool Öffnen()
    {
        fenster = std::make_unique<frmKarte>();
        return fenster->Öffnen({});
    }

    // Holds before a device wakes a line as well as after a finished read, so a wait for the end
    // must first have seen a line leave this state.
    bool Wartend() const
    {
        return fenster->Zustand(0) == Zustand::Wartend && fenster->Zustand(1) == Zustand::Wartend;
    }

    // Sorted by fancier and ring, so the result does not depend on which line was read first. A
    // row reads like 7|00000001FF|101010|25|0003|! for a fancier with the ID 7.
    QStringList Gestaged()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID,Ring,Uhrzeit,Tag,OrtsID,Status "
                                                 "FROM PlovaDaten ORDER BY ZüchterID,Ring"));
    }

    qint32 bussard = 0;
    std::unique_ptr<Bediengerätsimulator> zweites;
    std::unique_ptr<frmKarte> fenster;
};

} // namespace

TEST_F(Karte, two_devices_waking_at_once_are_read_one_after_the_other)
{
    Gerät({Flugsatz("00000001", "101010", "25", '!', "0003")});
    Zweites({Flugsatz("00000003", "111111", "25", '*', "0003")});
    ASSERT_TRUE(Öffnen());
    EXPECT_EQ(fenster->StatusBar[0]->text(), QStringLiteral("Warte auf Verbindung..."));
    EXPECT_EQ(fenster->GesamtZüchter->text(), QStringLiteral("0"));
    EXPECT_FALSE(fenster->cmdSpeichern->isEnabled());

    gerät->Einstecken();
    zweites->Einstecken();
    QSet<QString> status;
    bool schließenZuFrüh = false;
    bool speichernNachErstem = false;
    bool geweckt = false;
    ASSERT_TRUE(AbwartenBis(
        [&] {
            // The texts are gathered on every poll because the one about waiting for the free line
            // is gone again by the time both reads are done.
            for (QLabel* s : fenster->StatusBar)
                status << s->text();
            // Remembers that a line has left the waiting state. Without it the condition could
            // hold on the first poll, before either device was noticed.
            geweckt = geweckt || !Wartend();
            // Closing must stay blocked while either line is busy. Saving, in contrast, is
            // expected to become possible while a line is still busy, as soon as the first
            // device's rows are in.
            if (!Wartend() && fenster->cmdSchließen->isEnabled())
                schließenZuFrüh = true;
            if (!Wartend() && fenster->cmdSpeichern->isEnabled())
                speichernNachErstem = true;
            return geweckt && Wartend() && fenster->cmdSchließen->isEnabled();
        },
        true, 30000));

    // The devices send rings of eight digits. They are staged with FF behind them, which is how
    // the ERing values of the pigeons are written.
    EXPECT_EQ(Gestaged(), (QStringList{QString::number(züchter) + "|00000001FF|101010|25|0003|!",
                                       QString::number(bussard) + "|00000003FF|111111|25|0003|*"}));
    EXPECT_TRUE(status.contains(QStringLiteral("Verbindung aktiv. Warte auf freie Leitung...")));
    EXPECT_FALSE(schließenZuFrüh);
    EXPECT_TRUE(speichernNachErstem);
    EXPECT_EQ(fenster->GesamtZüchter->text(), QStringLiteral("2"));
    // Both rows count as set, but only the one with the status '!' counts as clocked; '*' does not
    // add to that number.
    EXPECT_EQ(fenster->TaubenGesetzt->text(), QStringLiteral("2"));
    EXPECT_EQ(fenster->TaubenKonstatiert->text(), QStringLiteral("1"));
    EXPECT_TRUE(fenster->cmdSpeichern->isEnabled());
    EXPECT_EQ(fenster->StatusBar[1]->text(), QStringLiteral("Warte auf Verbindung..."));
    EXPECT_EQ(dialoge->texte(), QStringList());
    // Each device checked its confirmation frame against its own link byte.
    EXPECT_EQ(gerät->Protokoll(), QStringList());
    EXPECT_EQ(zweites->Protokoll(), QStringList());
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QStringLiteral("25.05.2024 14:03:07"));
    EXPECT_TRUE(fenster->isEnabled());
}

TEST_F(Karte, a_device_that_refuses_the_connect_is_reported_under_its_line_and_frees_it)
{
    Zweites({Flugsatz("00000003", "111111", "25", '*')})
        .StörungHinzufügen({Art::NAK, Schritt::Verbinden});
    ASSERT_TRUE(Öffnen());
    zweites->Einstecken();
    bool geweckt = false;
    ASSERT_TRUE(AbwartenBis(
        [&] {
            geweckt = geweckt || !Wartend();
            return geweckt && Wartend();
        },
        true, 30000));
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Leitung 2:\nFehler beim Herstellen der Verbindung zum "
                          "PLOVA-Bediengerät!\nVergewissern Sie sich, daß das Bediengerät auf "
                          "<PC-Kommunikation> steht."});
    // The failure comes at the connect, before any flight record is read, so nothing may be
    // staged.
    EXPECT_EQ(Gestaged(), QStringList());
    EXPECT_TRUE(fenster->cmdSchließen->isEnabled());
    EXPECT_TRUE(fenster->isEnabled());
}

TEST_F(Karte, the_opening_asks_about_pending_data_and_follows_the_answer)
{
    struct Fall
    {
        const char* name;
        int antwort;
        bool offen;
        qint64 plova;
        QString gesamt;
        bool speichern;
    };
    // Cancelling keeps the rows and opens nothing, "Nein" empties the staging, "Ja" goes on with
    // the rows already there. The count in `plova` holds for TmpUhr as well. The order of the
    // cases matters: the cancelled one skips the clean-up at the end of the loop, and its TmpUhr
    // row is removed by the "Nein" run that follows. For a cancelled opening `gesamt` and
    // `speichern` are not compared.
    const Fall fälle[] = {
        {"Abbrechen", vbCancel, false, 1, QStringLiteral("1"), false},
        {"Nein", vbNo, true, 0, QStringLiteral("0"), false},
        {"Ja", vbYes, true, 1, QStringLiteral("1"), true},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        Datenbank->Ausführen(
            QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Uhrzeit,Tag,Wettdaten,Status) "
                           "VALUES (?,'00000001FF','101010','25',?,'!')"),
            {züchter, QString(34, u'0')});
        Datenbank->Ausführen(QStringLiteral("INSERT INTO TmpUhr (ZID) VALUES (?)"), {züchter});
        // The question has to quote this stamp. It lies on another day than the readings of the
        // other tests, so showing the current time instead would be noticed.
        Lesestand::LetztesAuslesenSchreiben(QDateTime(QDate(2024, 5, 24), QTime(8, 0)));
        dialoge->meldungen.clear();
        dialoge->Antworten({fall.antwort});

        EXPECT_EQ(Öffnen(), fall.offen);

        EXPECT_EQ(dialoge->texte(),
                  QStringList{"Es sind noch Daten vom 24.05.2024 08:00:00 vorhanden!\n\n"
                              "Ja     : Auslesen fortsetzten.\n"
                              "Nein : Daten zurücksetzen. Neuer Flug."});
        EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), fall.plova);
        EXPECT_EQ(fenster->KarteCOM[0]->PortOpen(), fall.offen);
        EXPECT_EQ(fenster->KarteCOM[1]->PortOpen(), fall.offen);
        if (!fall.offen)
            continue;
        EXPECT_EQ(fenster->GesamtZüchter->text(), fall.gesamt);
        EXPECT_EQ(fenster->TaubenKonstatiert->text(), fall.gesamt);
        EXPECT_EQ(fenster->cmdSpeichern->isEnabled(), fall.speichern);
        // "Nein" starts a new flight: the clock records go with the staged rows.
        EXPECT_EQ(Anzahl(*Datenbank, "TmpUhr"), fall.plova);
        // Only "Nein" clears the stamp. With "Ja" the earlier reading is continued and its time
        // stays.
        EXPECT_EQ(Lesestand::LetztesAuslesen().isEmpty(), fall.antwort == vbNo);
        // Closing has to release the port, which the window of the next case opens again.
        fenster->cmdSchließen->click();
        EXPECT_FALSE(fenster->KarteCOM[0]->PortOpen());
        Datenbank->Ausführen(QStringLiteral("DELETE FROM TmpUhr"));
    }
}

TEST_F(Karte, the_opening_fails_without_a_port_number)
{
    // An empty setting means there is no port number and gives 8002, unlike a number too large to
    // read, which gives 6 in the next test.
    Einstellen("PlovaCOM", QString());
    EXPECT_FALSE(Öffnen());
    ASSERT_EQ(dialoge->meldungen.size(), 1);
    // Only the beginning is compared; the text after the line break is left open.
    EXPECT_TRUE(dialoge->letzterText().startsWith(
        QStringLiteral("Beim Öffnen der Schnittstellen ist Fehler 8002 aufgetreten!\n")))
        << qPrintable(dialoge->letzterText());
}

TEST_F(Karte, a_port_setting_that_does_not_read_leaves_no_old_line_open)
{
    ASSERT_TRUE(Öffnen());
    ASSERT_TRUE(fenster->KarteCOM[0]->PortOpen());
    dialoge->meldungen.clear();
    // A number beyond the 32-bit range: reading it fails, after line 1 was closed.
    Einstellen("PlovaCOM", QStringLiteral("99999999999"));

    EXPECT_FALSE(fenster->Schnittstellen_oeffnen());

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->letzterText().startsWith(
        QStringLiteral("Beim Öffnen der Schnittstellen ist Fehler 6 aufgetreten!\n")))
        << qPrintable(dialoge->letzterText());
    EXPECT_FALSE(fenster->KarteCOM[0]->PortOpen());
}

namespace {

// The take-over run on two fanciers' staged rows, the site codes "0003" and "0005", and the
// races 4 and 7 in the schedule.
class Kartenuebernahme : public Karte
{
protected:
    // Wählen() relies on the picker listing race 4 before race 7. The two rows carry different
    // site codes, which is what brings up the question whether all data belongs to one flight.
    void SetUp() override
    {
        Karte::SetUp();
        const qint32 ort = verband->Ort(QStringLiteral("Aalen"), 0, 0);
        for (int flug : {4, 7})
            verband->Flug(flug, ort, QDateTime(QDate(2024, 5, 25), QTime(7, 0)));
        Stagen(züchter, "00000001FF", "0003", "!");
        Stagen(bussard, "00000003FF", "0005", "*");
        datei = Datei(QStringLiteral("P2505.log"));
    }

    // Time, day and race data are the same in each row. Fancier, ring, site code and status are
    // what the tests tell apart.
    static void Stagen(qint32 id, const char* ring, const char* ort, const char* status)
    {
        Datenbank->Ausführen(QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Uhrzeit,Tag,"
                                            "OrtsID,Wettdaten,Status) VALUES (?,?,'101010','25',"
                                            "?,?,?)"),
                             {id, ring, ort, QString(34, u'0'), status});
    }

    // The picker's step: its caption noted, then the race in line `zeile` (race 4 in line 0,
    // race 7 in line 1) taken with "&OK", with -1 "&Daten nicht übernehmen", with -2 "&OK" on
    // no line.
    Dialogfuehrer::Schritt Wählen(int zeile)
    {
        // The step runs later, when the picker is shown, so `zeile` is captured by value; a
        // reference would point to a parameter that is gone by then.
        return [this, zeile](QWidget* w) {
            // The cast is valid only because Übernehmen() queues the step under the name
            // frmOrtFlug.
            auto& picker = *static_cast<frmOrtFlug*>(w);
            beschriftungen << picker.Ort->text();
            if (zeile < 0) {
                picker.cmdAbbrechen->click();
                return;
            }
            QListWidget* liste = picker.Reiseplan;
            if (zeile >= 0)
                QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                                  liste->visualItemRect(liste->item(zeile)).center());
            // Alt+O is the mnemonic of "&OK". Together with the mouse click above it takes the way
            // a user takes, so the selection in the list is tested too.
            QTest::keyClick(&picker, Qt::Key_O, Qt::AltModifier);
        };
    }

    // Opens the window on the staged data ("Ja"), answers the site-code question when given,
    // runs the picks and presses "&Übernehmen".
    void Übernehmen(std::optional<int> frage, std::initializer_list<int> zeilen)
    {
        // The answers are used in the order the dialogs appear: first the question about pending
        // data on opening, then the one about the site codes after the click. Leave `frage` empty
        // when all rows carry the same code, since no second question comes then.
        dialoge->Antworten({vbYes});
        if (frage)
            dialoge->antworten.enqueue(*frage);
        for (int zeile : zeilen)
            führer.Erwarten(QStringLiteral("frmOrtFlug"), Wählen(zeile));
        // A failed ASSERT ends only this helper, not the test calling it, so the test's own checks
        // still run afterwards and may fail in turn.
        ASSERT_TRUE(Öffnen());
        ASSERT_TRUE(AktivZeigen(fenster.get()));
        ASSERT_TRUE(fenster->cmdSpeichern->isEnabled());
        QTest::mouseClick(fenster->cmdSpeichern, Qt::LeftButton);
        // Each queued pick must have been used, so a picker that did not come up fails here.
        EXPECT_EQ(führer.offeneSchritte(), 0);
    }

    // The texts are copied, so they remain usable after saving has closed the window and a new one
    // has replaced it.
    QStringList Protokollzeilen() const
    {
        QStringList zeilen;
        for (int i = 0; i < fenster->Protokoll->count(); ++i)
            zeilen << fenster->Protokoll->item(i)->text();
        return zeilen;
    }

    // A click on "&Protokoll speichern", the dialog answered with `pfad` ("" cancels).
    void Speichern(const QString& pfad)
    {
        // One button has two tasks: it takes the data over first and saves the protocol
        // afterwards. This helper therefore works only after a successful Übernehmen().
        dialoge->dateien.enqueue(pfad);
        QTest::mouseClick(fenster->cmdSpeichern, Qt::LeftButton);
    }

    qint64 ImFlug(int flug)
    {
        return Anzahl(*Datenbank, "Taubenflugdaten", QStringLiteral("Flugnummer=%1").arg(flug));
    }

    Dialogfuehrer führer;
    QStringList beschriftungen;
    QString datei;
};

const QString Kopf4 = QStringLiteral("PLOVA-Flugdaten für den Flug 4");
const QString Kopf7 = QStringLiteral("PLOVA-Flugdaten für den Flug 7");
const QString Gleich = QString(29, u'=');
const QString Frage = QStringLiteral("Es wurden PLOVA-Daten mit verschiedenen Auflaßort- bzw. "
                                     "Flugnummern ausgelesen.\nGehören alle ausgelesene Daten "
                                     "einem Flug?");

} // namespace

TEST_F(Kartenuebernahme, codes_answered_no_get_a_pick_each_and_the_protocol_is_saved_and_appended)
{
    // Race 7 for the first code, none for the second.
    Übernehmen(vbNo, {1, -1});
    // The captions show the site code lowered by 2: "0003" appears as 1 and "0005" as 3.
    EXPECT_EQ(beschriftungen, (QStringList{"PLOVA-Auflaßortnummer bzw. Flugnummer: 1",
                                           "PLOVA-Auflaßortnummer bzw. Flugnummer: 3"}));
    // Index 1, because the question about pending data was asked first. value() gives an empty
    // text if there was no second dialog, so the check fails without reading past the end.
    EXPECT_EQ(dialoge->texte().value(1), Frage);
    const QStringList erstes = Protokollzeilen();
    EXPECT_EQ(erstes.mid(0, 3), (QStringList{Kopf7, Gleich, QString()}));
    EXPECT_GT(erstes.size(), 3);
    // The race picked for the first code stays current; declining the second does not reset it.
    EXPECT_EQ(AktFlugnummer, 7);
    EXPECT_EQ(ImFlug(7), 1);
    EXPECT_TRUE(fenster->Protokoll->isVisible());
    EXPECT_FALSE(fenster->Frame[0]->isVisible());
    EXPECT_FALSE(fenster->Frame[1]->isVisible());
    EXPECT_EQ(fenster->cmdSpeichern->text(), QStringLiteral("&Protokoll speichern"));
    EXPECT_EQ(fenster->cmdSchließen->text(), QStringLiteral("&Fertig"));
    // The rows stay staged.
    EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 2);

    Speichern(datei);
    ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
    EXPECT_EQ(dialoge->dateiwahlen[0].titel,
              QStringLiteral("Tauben-Stammdatendatei speichern unter"));
    EXPECT_EQ(dialoge->dateiwahlen[0].dateiname, QStringLiteral("P2505.log"));
    EXPECT_TRUE(dialoge->dateiwahlen[0].anhängen);
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_FALSE(fenster->KarteCOM[0]->PortOpen());

    // The same race for both codes: two headers, two hand-overs; saved behind the first.
    beschriftungen.clear();
    Übernehmen(vbNo, {0, 0});
    const QStringList zweites = Protokollzeilen();
    EXPECT_EQ(zweites.count(Kopf4), 2);
    // Both staged rows land in race 4, one from each hand-over, although they came under different
    // site codes.
    EXPECT_EQ(ImFlug(4), 2);
    Speichern(datei);

    QFile gespeichert(datei);
    ASSERT_TRUE(gespeichert.open(QIODevice::ReadOnly));
    // The last line of a protocol ends in CRLF too; without it the appended protocol would
    // continue on that line instead of starting its own. The comparison is made on the ANSI bytes
    // as they lie in the file.
    EXPECT_EQ(gespeichert.readAll(),
              Codepage::AlsAnsi((erstes + zweites).join(QStringLiteral("\r\n"))) + "\r\n");
    EXPECT_EQ(dialoge->texte().filter(QStringLiteral("Fehler")), QStringList());
}

TEST_F(Kartenuebernahme, one_pick_for_all_a_cancelled_pick_and_a_cancelled_save)
{
    // "Ja": one pick under "Alle PLOVA-Daten"; declined, the window closes.
    AktFlugnummer = 9;
    Übernehmen(vbYes, {-1});
    EXPECT_EQ(beschriftungen, QStringList{"Alle PLOVA-Daten"});
    EXPECT_FALSE(fenster->isVisible());
    // The schedule has no race 9, so finding the value unchanged shows that the declined pick left
    // the global alone.
    EXPECT_EQ(AktFlugnummer, 9);
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten"), 0);

    // One code alone: no question; the save cancelled writes nothing and says nothing.
    Datenbank->Ausführen(QStringLiteral("UPDATE PlovaDaten SET OrtsID='0001'"));
    // The messages of the first half are still in the list, so the second half counts from here.
    const int gezeigt = static_cast<int>(dialoge->meldungen.size());
    Übernehmen(std::nullopt, {1});
    EXPECT_EQ(dialoge->meldungen.size(), gezeigt + 1); // the pending-data question only
    // Both rows now carry the same code, so the single pick of race 7 takes both over.
    EXPECT_EQ(ImFlug(7), 2);
    Speichern(QString());
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_EQ(dialoge->meldungen.size(), gezeigt + 1);
}

TEST_F(Kartenuebernahme, an_empty_schedule_offers_no_race_and_the_window_closes)
{
    // Even without races each of the two codes has to bring up its picker; Übernehmen() checks
    // that both steps were used.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Flüge"));
    Übernehmen(vbNo, {-2, -2});
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten"), 0);
    EXPECT_FALSE(fenster->isVisible());
    // The rows are still staged, so the take-over can be repeated once there are races.
    EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 2);
}

TEST_F(Kartenuebernahme, a_save_that_fails_is_told_with_the_normal_pointer_and_the_window_closes)
{
    Übernehmen(vbNo, {1, -1});
    // Drops the messages of the take-over, so that exactly one pointer state, the one at the
    // failed save, is expected below.
    dialoge->meldungen.clear();
    // The test does not create the folder "fehlt", so the file cannot be opened there and error 75
    // results.
    Speichern(Datei(QStringLiteral("fehlt/P2505.log")));
    const QList<bool> beschäftigt = Zeigerstände(*dialoge);
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("Fehler 75 ist aufgetreten!\n") +
                                          Fehlertext(Fehlernummer::PfadDateizugriffsfehler));
    EXPECT_EQ(beschäftigt, QList<bool>{false});
    // A null override cursor means that each busy pointer set on the way has been taken back, also
    // on the path through the error.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(fenster->isVisible());
}
