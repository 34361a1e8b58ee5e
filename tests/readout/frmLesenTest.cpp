#include "frmLesen.h"
#include "Abwarten.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Fremdprogramm.h"
#include "Globale.h"
#include "Hakendienst.h"
#include "Lesefensterblick.h"
#include "Lesesitzung.h"
#include "Lesetestumgebung.h"
#include "Plovabefehle.h"
#include "Portzuordnung.h"
#include "Protokollmitschnitt.h"
#include "Terminallesen.h"
#include "Zeigeraufzeichnung.h"
#include "Zeitdienst.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class Lesefenster : public Lesetestumgebung
{
protected:
    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        haken = std::make_shared<Hakendienst>();
        dialoge = haken;
        DialogdienstSetzen(haken);
        Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 5, 18), QTime(18, 0, 0)));
        const qint32 ort = verband->Ort(QStringLiteral("Hannover"), 5200000, 9700000);
        for (int flug : {1, 2})
            verband->Flug(flug, ort, QDateTime(QDate(2024, 5, 18), QTime(7, 0, 0)));
        verband->Taube(züchter, "D", 24, 123, 1, {{"ERing", "00000001FF"}});
        verband->Taube(züchter, "D", 24, 123, 2, {{"ERing", "00000002FF"}});
        // The reading window is active again between two pickers whenever the take-over
        // serves events; only its appearances that a step names are driven.
        führer.Dulden(QStringLiteral("frmLesen"));
    }

    // A picker step: the race of that number chosen with OK, or nothing with "&Daten nicht
    // übernehmen".
    static Dialogfuehrer::Schritt Flug(int nummer, QStringList* beschriftungen)
    {
        return [nummer, beschriftungen](QWidget* picker) {
            *beschriftungen << Steuerelement<QLabel>(picker, "Ort")->text();
            auto* liste = Steuerelement<QListWidget>(picker, "Reiseplan");
            if (nummer == 0) {
                QTest::mouseClick(Steuerelement<QPushButton>(picker, "cmdAbbrechen"),
                                  Qt::LeftButton);
                return;
            }
            for (int i = 0; i < liste->count(); ++i)
                if (liste->item(i)->data(Qt::UserRole).toInt() == nummer)
                    liste->setCurrentRow(i);
            QTest::mouseClick(Steuerelement<QPushButton>(picker, "cmdOK"), Qt::LeftButton);
        };
    }

    std::shared_ptr<Hakendienst> haken;
    frmLesen fenster;
    Dialogfuehrer führer{60000};
};

} // namespace

namespace {

// A session waiting for a device: the clerk acts then (and once `auch` holds too), when the
// window or its close button shows or is enabled, or the window repaints its status.
class Wartend : public Lesefenster
{
protected:
    void Sobald(
        std::function<void()> aktion, std::function<bool()> auch = [] { return true; })
    {
        wache = std::make_unique<Ereigniswache>(
            QList<QObject*>{&fenster, fenster.StatusBar, fenster.cmdSchließen}, Anzeigeereignisse,
            [this, auch] { return WartetBedienbar(&fenster) && auch(); }, std::move(aktion));
    }
    std::unique_ptr<Ereigniswache> wache;
};

// A whole session in either mode: a unit with clock records and a terminal, then the take-over.
class Sitzung : public Wartend, public ::testing::WithParamInterface<bool>
{
};

} // namespace

TEST_P(Sitzung, reads_a_unit_and_a_terminal_and_takes_two_sites_over)
{
    const bool direktmodus = GetParam();
    Einstellen("Direktmodus", QString::number(direktmodus ? 1 : 0));
    Einstellen("TaurisCOM", QString::number(TaurisPort));
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0003"),
           Flugsatz("00000002", "111111", "18", '!', "0004")});
    Terminal({Terminaltaube(3)});
    if (direktmodus) {
        // Direct mode wakes units only: the terminal was read before, and the clerk goes on.
        Terminallesen::TaurisTerminal_auslesen(*Datenbank, terminal->Auslesung(), false, anzeige);
        dialoge->Antworten({vbYes});
        gerät->Einstecken();
    }
    dialoge->Antworten({vbNo});
    QString terminalstatus;
    haken->nach = [&](const QString& text) {
        if (text.startsWith(QStringLiteral("Terminal von ")))
            terminalstatus = fenster.StatusBar->text();
    };
    // The clerk takes over once the window waits with both devices read.
    Sobald([&] { QTest::mouseClick(fenster.cmdSpeichern, Qt::LeftButton); },
           [&] {
               return Anzahl(*Datenbank, "PlovaDaten") == 2 &&
                      Anzahl(*Datenbank, "TaurisDaten") == 1;
           });
    QStringList beschriftungen;
    führer.Erwarten(QStringLiteral("frmLesen"), [](QWidget*) {});
    führer.Erwarten(QStringLiteral("frmOrtFlug"), Flug(1, &beschriftungen));
    führer.Erwarten(QStringLiteral("frmOrtFlug"), Flug(2, &beschriftungen));
    führer.Erwarten(QStringLiteral("frmOrtFlug"), Flug(1, &beschriftungen));
    // Back from the last picker the window shows the protocol, which the clerk saves into the
    // file of an earlier save.
    führer.Erwarten(QStringLiteral("frmLesen"), [this](QWidget*) {
        EXPECT_TRUE(fenster.Protokoll->isVisible());
        QTest::mouseClick(fenster.cmdSpeichern, Qt::LeftButton);
    });
    const QString datei = Datei(QStringLiteral("P1805.log"));
    DateiSchreiben(datei, "Vorher\r\n");
    dialoge->dateien.enqueue(datei);
    fenster.Öffnen({});

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(beschriftungen,
              (QStringList{"PLOVA-Auflaßortnummer bzw. Flugnummer: 1",
                           "PLOVA-Auflaßortnummer bzw. Flugnummer: 2", "Alle TauRIS-Daten"}));
    EXPECT_TRUE(dialoge->texte().contains(
        QStringLiteral("Es wurden PLOVA-Daten mit verschiedenen Auflaßort- bzw. "
                       "Flugnummern ausgelesen.\nGehören alle ausgelesene Daten einem "
                       "Flug?")));
    // The probe shows the fancier as the terminal reader reads him.
    EXPECT_EQ(terminalstatus, direktmodus ? QString()
                                          : QStringLiteral("Flugdaten vom Züchter 123 04 05 007 "
                                                           "werden gelesen..."));
    EXPECT_FALSE(fenster.isVisible());
    // The save dialog appends: it asks nothing about the file that is there.
    ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
    EXPECT_TRUE(dialoge->dateiwahlen[0].anhängen);
    // The protocol file as the clerk would type it, appended to what was there.
    const auto block = [](const QByteArray& titel) {
        return titel + "\r\n" + QByteArray(titel.size() - 1, '=') +
               "\r\n\r\n"
               "Flugdaten des Z\xfc"
               "chters: 05 007 Adler\r\n"
               "\xdc"
               "bernommen: 1 Tauben, davon 1 konstatiert.\r\n" +
               QByteArray(130, '-') + "\r\n";
    };
    EXPECT_EQ(Dateiinhalt(datei), "Vorher\r\n" + block("PLOVA-Flugdaten f\xfcr den Flug 1") +
                                      block("PLOVA-Flugdaten f\xfcr den Flug 2") +
                                      block("TauRIS-Flugdaten f\xfcr den Flug 1"));

    // Each race holds the fancier and the pigeon of its site; the staged rows are still there.
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT Flugnummer,TaubenID FROM "
                                                "Taubenflugdaten ORDER BY Flugnummer")),
              (QStringList{"1|1", "1|3", "2|2"}));
    EXPECT_EQ(Anzahl(*Datenbank, "Züchterflugdaten", "ZüchterID=?", {züchter}), 2);
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT Flugnummer,Uhrnummer,Gestellt FROM Uhren "
                                                "ORDER BY Flugnummer,Uhrnummer")),
              (QStringList{"1|1|2024-05-17 12:00:00", "2|1|2024-05-17 12:00:00"}));
    EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 2);
    EXPECT_EQ(Anzahl(*Datenbank, "TaurisDaten"), 1);
    EXPECT_EQ(AktFlugnummer, 1);
}

INSTANTIATE_TEST_SUITE_P(Lesefenster, Sitzung, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "direct" : "polling");
                         });

TEST_F(Wartend, the_pending_question_keeps_drops_or_cancels_the_staged_data)
{
    struct Fall
    {
        const char* name;
        bool plova;
        int antwort;
        qint64 zeilen;
        bool gezeigt;
    };
    const Fall fälle[] = {
        {"Yes keeps", true, vbYes, 1, true},
        {"No drops", true, vbNo, 0, true},
        {"terminal data only, Cancel", false, vbCancel, 1, false},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM TaurisDaten"));
        Stagen(fall.plova, !fall.plova);
        dialoge->meldungen.clear();
        dialoge->Antworten({fall.antwort});
        bool gezeigt = false;
        if (fall.antwort != vbCancel) {
            führer.Erwarten(QStringLiteral("frmLesen"), [](QWidget*) {});
            // Esc during the session stops it without a take-over.
            Sobald([&] {
                gezeigt = true;
                EXPECT_EQ(fenster.Liste->item(0)->text().right(2),
                          QString::fromLatin1(fall.antwort == vbYes ? "Ja" : "--"));
                QTest::keyClick(&fenster, Qt::Key_Escape);
            });
        }
        fenster.Öffnen({});
        EXPECT_EQ(gezeigt, fall.gezeigt);
        EXPECT_FALSE(fenster.isVisible());
        EXPECT_EQ(dialoge->texte().value(0),
                  QStringLiteral("Es sind noch Daten vom  vorhanden!\n\nJa     : Auslesen "
                                 "fortsetzten.\nNein : Daten zurücksetzen. Neuer Flug."));
        EXPECT_EQ(dialoge->meldungen.value(0).standardknopf(), vbDefaultButton2);
        EXPECT_EQ(Anzahl(*Datenbank, fall.plova ? "PlovaDaten" : "TaurisDaten"), fall.zeilen);
        EXPECT_EQ(Anzahl(*Datenbank, "Züchterflugdaten"), 0);
    }
    EXPECT_EQ(fenster.GesamtZüchter->text(), QStringLiteral("1"));
}

// The program lost its locks on the database (a descriptor of the log's index opened and closed
// in the process): "Nein" to the pending data cannot reset them. The refusal reaches the clerk
// as a message, not only stderr; the window stays closed and the data stay.
TEST_F(Wartend, a_reset_refused_for_a_lost_lock_is_told_to_the_clerk)
{
    Datenbank->VorausprotokollFühren();
    Stagen(true, false);
    QFile(Datei("Stamm.mdb-shm")).open(QIODevice::ReadOnly);
    dialoge->Antworten({vbNo});

    fenster.Öffnen({});

    EXPECT_FALSE(fenster.isVisible());
    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_TRUE(dialoge->meldungen[1].text.startsWith(
        QStringLiteral("Fehler 3197 ist aufgetreten!\nDie Änderung wurde nicht gespeichert: Das "
                       "Programm hat seine Sperre auf die Datei \"Stamm.mdb")))
        << dialoge->meldungen[1].text.toStdString();
    EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 1);
}

TEST_F(Wartend, the_list_shows_each_fancier_in_42_characters)
{
    verband->Verein(100, QStringLiteral("Fremde"));
    verband->Züchter(100, 7, QStringLiteral("Bussa"), {{"KV", 12}, {"RV", 3}, {"FremdVerein", 45}});
    verband->Züchter(5, 123, QStringLiteral("Brieftaubenzüchterverein West"));
    führer.Erwarten(QStringLiteral("frmLesen"), [](QWidget*) {});
    QStringList zeilen;
    Sobald([&] {
        for (int i = 0; i < fenster.Liste->count(); ++i)
            zeilen << fenster.Liste->item(i)->text();
        QTest::mouseClick(fenster.cmdSchließen, Qt::LeftButton);
    });
    fenster.Öffnen({});
    EXPECT_EQ(zeilen,
              (QStringList{QString(8, u' ') + "05 007 " + QString("Adler").leftJustified(25) + "--",
                           QString(8, u' ') + "05 123 Brieftaubenzüchterverein --",
                           " 012 03 45 007 " + QString("Bussa").leftJustified(25) + "--"}));
    for (const QString& zeile : zeilen)
        EXPECT_EQ(zeile.size(), 42);
}

TEST_F(Wartend, a_cancelled_save_closes_the_protocol_view_without_a_file)
{
    Stagen(true, false);
    dialoge->Antworten({vbYes});
    QStringList beschriftungen;
    führer.Erwarten(QStringLiteral("frmLesen"), [](QWidget*) {});
    führer.Erwarten(QStringLiteral("frmOrtFlug"), Flug(1, &beschriftungen));
    führer.Erwarten(QStringLiteral("frmLesen"), [this](QWidget*) {
        EXPECT_TRUE(fenster.Protokoll->isVisible());
        EXPECT_EQ(fenster.cmdSpeichern->text(), QStringLiteral("&Protokoll speichern"));
        EXPECT_EQ(fenster.cmdSchließen->text(), QStringLiteral("&Fertig"));
        QTest::mouseClick(fenster.cmdSpeichern, Qt::LeftButton);
    });
    Sobald([&] { QTest::mouseClick(fenster.cmdSpeichern, Qt::LeftButton); });
    dialoge->dateien.enqueue(QString());
    fenster.Öffnen({});
    EXPECT_EQ(beschriftungen, QStringList{"Alle PLOVA-Daten"});
    EXPECT_FALSE(fenster.isVisible());
    ASSERT_EQ(dialoge->dateiwahlen.size(), 1);
    EXPECT_EQ(dialoge->dateiwahlen[0].dateiname, QStringLiteral("P1805.log"));
    EXPECT_EQ(Anzahl(*Datenbank, "Taubenflugdaten", "Flugnummer=1"), 1);
}

TEST_F(Wartend, a_take_over_that_fails_in_its_second_fancier_keeps_the_first_and_goes_on)
{
    const qint32 zweiter =
        verband->Züchter(5, 8, QStringLiteral("Bussard"), {{"KV", 123}, {"RV", 4}});
    const qint32 taube = verband->Taube(zweiter, "D", 24, 123, 3, {{"ERing", "00000003FF"}});
    Stagen(true, false);
    Datenbank->Ausführen(QStringLiteral("INSERT INTO PlovaDaten (ZüchterID,Ring,Uhrzeit,Tag,"
                                        "OrtsID,Wettdaten,Status,transponder) VALUES "
                                        "(?,'00000003FF','101010','18','0003',?,'!',''),"
                                        "(?,'00000002FF','101010','18','0004',?,'!','')"),
                         {zweiter, QString(34, u'0'), züchter, QString(34, u'0')});
    ::Störung(*Datenbank,
              QStringLiteral("INSERT ON Taubenflugdaten WHEN NEW.TaubenID=%1").arg(taube));
    // Continue with the staged data; the sites one by one; the failure answered Abbrechen.
    dialoge->Antworten({vbYes, vbNo, vbAbort});
    QStringList beschriftungen;
    führer.Erwarten(QStringLiteral("frmLesen"), [](QWidget*) {});
    führer.Erwarten(QStringLiteral("frmOrtFlug"), Flug(1, &beschriftungen));
    führer.Erwarten(QStringLiteral("frmOrtFlug"), Flug(2, &beschriftungen));
    führer.Erwarten(QStringLiteral("frmLesen"),
                    [this](QWidget*) { QTest::mouseClick(fenster.cmdSchließen, Qt::LeftButton); });
    Sobald([&] { QTest::mouseClick(fenster.cmdSpeichern, Qt::LeftButton); });
    fenster.Öffnen({});

    EXPECT_EQ(beschriftungen, (QStringList{"PLOVA-Auflaßortnummer bzw. Flugnummer: 1",
                                           "PLOVA-Auflaßortnummer bzw. Flugnummer: 2"}));
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT Flugnummer,ZüchterID FROM "
                                                "Taubenflugdaten ORDER BY Flugnummer")),
              (QStringList{"1|" + QString::number(züchter), "2|" + QString::number(züchter)}));
    // Abbrechen keeps what was committed before the question: his race record, no pigeon.
    EXPECT_EQ(Zeilen(*Datenbank,
                     QStringLiteral("SELECT Flugnummer,IFNULL(TGesetzt,0) FROM Züchterflugdaten "
                                    "WHERE ZüchterID=?"),
                     {zweiter}),
              QStringList{"1|0"});
    EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), 3);
}

TEST_F(Lesefenster, a_window_destroyed_while_shown_leaves_the_progress_to_the_main_window)
{
    Gerät({Flugsatz("00000001", "101010", "18", '!')});
    auto lesen = std::make_unique<frmLesen>();
    lesen->show();
    lesen.reset();
    Auslesen();
    EXPECT_TRUE(hauptfenster.balkentexte.contains(QStringLiteral("Empfangen: 1")))
        << hauptfenster.balkentexte.join(u'|').toStdString();
}

// Another program (a process of its own with SQLite's own locks, as the sqlite3 tool) writes to
// "Stamm.mdb" while each message box of the collecting window's read waits for the clerk: a
// damaged strip between two records, the rebuild question after a refused table, the unit read.
TEST_F(Wartend, another_program_writes_to_the_database_while_each_message_box_waits)
{
    Einstellen("Direktmodus", QStringLiteral("0"));
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0003"), QByteArray(65, '0'),
           Flugsatz("00000009", "101111", "18", '!', "0003")},
          {}, {{Art::NAK, Schritt::Befehl, -1, 0, Plova::BefehlZuordnungstabelle, 0}});
    Datenbank->Ausführen(QStringLiteral("CREATE TABLE Fremd (Nr INTEGER)"));
    Fremdprogramm anderes(Datenbankdatei());
    QStringList geschrieben;
    dialoge->vorAntwort = [&](const QString& text) {
        geschrieben << anderes.BeiDerBoxSchreiben(text, 40);
    };
    dialoge->Antworten({vbCancel});
    Sobald([&] { fenster.cmdSchließen_Click(); });
    fenster.Öffnen({});

    const QStringList texte = dialoge->texte();
    ASSERT_EQ(texte.size(), 3) << texte.join(u'|').toStdString();
    EXPECT_TRUE(texte[0].startsWith(QStringLiteral("Flugdaten des Züchters: \n05 007 Adler\n")));
    EXPECT_TRUE(
        texte[1].contains(QStringLiteral("Es wird empfohlen, den Vorgang zu wiederholen.")));
    EXPECT_TRUE(texte[2].startsWith(QStringLiteral("Gerät von 05 007 Adler wurde ausgelesen.")));
    for (const QString& zeile : std::as_const(geschrieben))
        EXPECT_TRUE(zeile.endsWith(QStringLiteral(": ok"))) << zeile.toStdString();
    EXPECT_EQ(Anzahl(*Datenbank, "Fremd"), 3);
    EXPECT_TRUE(anderes.Beenden());
}

// A USB adapter pulled in the pause between two polls once its first device is staged, then,
// once the clerk has read the message, a new line plugged in on the same port with the next
// device: the unit's line, whose wait the status shows, and the terminal's, probed each pass.
TEST_F(Wartend, a_line_gone_in_the_pause_between_two_polls_is_told_once_and_read_on_when_back)
{
    struct Fall
    {
        const char* name;
        int port;
        const char* tabelle; // where its devices are staged
        std::function<void()> anschließen;
        std::function<void()> ziehen;
        std::function<void()> neueLeitung;
        QString status; // while the clerk reads the message
    };
    Einstellen("Direktmodus", QStringLiteral("0"));
    const Terminalsimulator::Flugsatz taube3 = Terminaltaube(3);
    const Terminalsimulator::Flugsatz taube4 = Terminaltaube(4);
    const Fall fälle[] = {
        {"the unit's line", PlovaPort, "PlovaDaten",
         [this] { Gerät({Flugsatz("00000001", "101010", "18", '!', "0003")}); },
         [this] { gerät->Auflegen(); },
         [this] { Gerät({Flugsatz("00000002", "111111", "18", '!', "0003")}); },
         Lesesitzung::Getrennttext(PlovaPort)},
        {"the terminal's line", TaurisPort, "TaurisDaten",
         [&] {
             Einstellen("TaurisCOM", QString::number(TaurisPort));
             Terminal({taube3});
         },
         [this] { terminal->Auflegen(); }, [&] { Terminal({taube4}); }, Leseanzeige::Wartetext},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        gerät.reset();
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        fall.anschließen();
        const QString pfad = Portzuordnung::Pfad(fall.port);
        const auto gelesen = [&] { return Anzahl(*Datenbank, fall.tabelle); };
        bool gezogen = false;
        Zeitdienst::WartenBeobachten([&](Zeitdienst::Wartart art, int millisekunden) {
            if (gezogen || art != Zeitdienst::Wartart::Frist || millisekunden != 2000 ||
                gelesen() == 0)
                return;
            gezogen = true;
            fall.ziehen();
        });
        QStringList stände;
        haken->nach = [&](const QString& text) {
            if (!text.startsWith(QStringLiteral("Fehler 57")))
                return;
            stände << fenster.StatusBar->text();
            QMetaObject::invokeMethod(&fenster, fall.neueLeitung, Qt::QueuedConnection);
        };
        Protokollmitschnitt protokoll;
        Sobald([this] { QTest::mouseClick(fenster.cmdSchließen, Qt::LeftButton); },
               [&] { return gelesen() == 2; });
        fenster.Öffnen({});
        Zeitdienst::WartenBeobachten({});
        haken->nach = {};

        EXPECT_TRUE(gezogen);
        EXPECT_FALSE(fenster.isVisible());
        const QStringList texte = dialoge->texte();
        EXPECT_EQ(texte.filter(QRegularExpression(QStringLiteral("^(Fehler 57|Beim Öffnen)"))),
                  QStringList{QStringLiteral("Fehler 57 ist aufgetreten!\n"
                                             "Geräte-E/A-Fehler (COM%1: %2)")
                                  .arg(fall.port)
                                  .arg(pfad)})
            << texte.join(u'|').toStdString();
        EXPECT_EQ(stände, QStringList{fall.status});
        EXPECT_EQ(gelesen(), 2);
        EXPECT_EQ(
            protokoll.Zeilen().filter(QStringLiteral("Leitung")),
            QStringList{QStringLiteral("Leitung COM%1: %2 getrennt").arg(fall.port).arg(pfad)});
        dialoge->meldungen.clear();
        Einstellen("TaurisCOM", QStringLiteral("na"));
    }
}

TEST_F(Wartend, either_stop_request_ends_with_the_normal_pointer)
{
    for (const bool übernehmen : {false, true}) {
        SCOPED_TRACE(übernehmen ? "take over" : "close");
        Zeigeraufzeichnung zeiger;
        // With nothing staged the take-over leaves no protocol, and the window closes.
        Sobald([&] { übernehmen ? fenster.cmdSpeichern_Click() : fenster.cmdSchließen_Click(); });
        fenster.Öffnen({});
        EXPECT_FALSE(fenster.isVisible());
        EXPECT_TRUE(zeiger.NormalNachBeschäftigt());
    }
}

TEST_F(Wartend, after_an_error_in_its_flights_phase_the_window_closes_by_its_close_button_or_esc)
{
    Stagen(true, false);
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "S&chließen");
        dialoge->Antworten({vbYes});
        Zeigeraufzeichnung zeiger;
        führer.Erwarten(QStringLiteral("frmLesen"), [](QWidget*) {});
        // The clerk takes over once the staging table has gone: the flights phase fails.
        Sobald([&] {
            Datenbank->Ausführen(QStringLiteral("ALTER TABLE PlovaDaten RENAME TO PlovaDatenWeg"));
            QTest::mouseClick(fenster.cmdSpeichern, Qt::LeftButton);
        });
        bool übernehmenFrei = true;
        bool geschlossen = false;
        haken->nach = [&](const QString& text) {
            if (!text.startsWith(QStringLiteral("Fehler ")))
                return;
            QTimer::singleShot(0, &fenster, [&] {
                übernehmenFrei = fenster.cmdSpeichern->isEnabled();
                if (esc)
                    QTest::keyClick(&fenster, Qt::Key_Escape);
                else
                    QTest::mouseClick(fenster.cmdSchließen, Qt::LeftButton);
                geschlossen = !fenster.isVisible();
                // A window left open would hold the test up: it goes once the failure is seen.
                if (!geschlossen)
                    fenster.done(QDialog::Rejected);
            });
        };
        fenster.Öffnen({});
        haken->nach = {};
        Datenbank->Ausführen(QStringLiteral("ALTER TABLE PlovaDatenWeg RENAME TO PlovaDaten"));

        EXPECT_TRUE(dialoge->letzterText().contains(QStringLiteral(" ist aufgetreten!\n")))
            << dialoge->letzterText().toStdString();
        EXPECT_TRUE(geschlossen);
        EXPECT_FALSE(übernehmenFrei);
        EXPECT_TRUE(zeiger.NormalNachBeschäftigt());
    }
}
