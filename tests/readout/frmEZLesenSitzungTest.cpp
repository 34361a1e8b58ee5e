// The real-time window's session end to end: devices against the simulators on
// pseudo-terminals, the clerk acting whenever the window waits for the next device, the
// information frame answered as its messages come.

#include "Abwarten.h"
#include "Bedienzeichen.h"
#include "Clubabschlagzeuge.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Fremdprogramm.h"
#include "Globale.h"
#include "Hakendienst.h"
#include "Infofrage.h"
#include "Lesefensterblick.h"
#include "Lesesitzung.h"
#include "Lesetestumgebung.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"
#include "Portzuordnung.h"
#include "Protokollmitschnitt.h"
#include "SerielleSchnittstelle.h"
#include "Testdrucker.h"
#include "Zeigeraufzeichnung.h"
#include "Zeitdienst.h"
#include "frmEZLesen.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QQueue>
#include <QTest>

namespace {

QStringList Texte(const QListWidget* liste)
{
    QStringList texte;
    for (int i = 0; i < liste->count(); ++i)
        texte << liste->item(i)->text();
    return texte;
}

// The real-time window, telling the test each status its session sets.
class Echtzeitfenster : public frmEZLesen
{
public:
    void StatusSetzen(const QString& text) override
    {
        frmEZLesen::StatusSetzen(text);
        if (statusGesetzt)
            statusGesetzt(text);
    }
    std::function<void(const QString&)> statusGesetzt;
};

// Race 1 from Hannover at 7:00 on 18.05.2024, half the pigeons set in the prizes, Adler's
// pigeons 1 and 2 with their rings, and Bussard (05 008) with pigeon 3, which has no electronic
// ring yet; both lofts at the same place. Race 1 is current.
class Echtzeitsitzung : public Lesetestumgebung
{
protected:
    using Knopf = QPushButton* Infofrage::*;

    void SetUp() override
    {
        Lesetestumgebung::SetUp();
        haken = std::make_shared<Hakendienst>();
        dialoge = haken;
        DialogdienstSetzen(haken);
        Echtzeitflüge({1});
        bussard = verband->Züchter(5, 8, QStringLiteral("Bussard"), {{"KV", 123}, {"RV", 4}});
        Datenbank->Ausführen(QStringLiteral("UPDATE Züchter SET Länge=8000000,Breite=51000000"));
        taube1 = verband->Taube(züchter, "D", 24, 123, 1, {{"ERing", "00000001FF"}});
        verband->Taube(züchter, "D", 24, 123, 2, {{"ERing", "00000002FF"}});
        verband->Taube(bussard, "D", 24, 123, 3);
        AktFlugnummer = 1;
        führer.Dulden(QStringLiteral("frmEZLesen"));
        fenster.statusGesetzt = [this](const QString& text) { StatusGesetzt(text); };
        // The clerk looks again whenever the window, its status, its close button or the
        // frame's OK is shown, enabled or disabled, or painted.
        sachbearbeiter = std::make_unique<Ereignisbeobachter>(
            QList<QObject*>{&fenster, fenster.StatusBar, fenster.cmdSchließen,
                            fenster.frmInfo->cmdInfoOk},
            Anzeigeereignisse, [this] { Hinsehen(); });
    }
    void TearDown() override
    {
        sachbearbeiter.reset();
        EZLesenAktiv = false;
        Lesetestumgebung::TearDown();
    }

    // Opens the window as the reading command does; `wartet` runs once in each wait of the
    // session for the next device (the status set to `wartetext` in place of another), as soon
    // as the clerk can act in it, until it returns false.
    void Öffnen(std::function<bool()> wartet)
    {
        m_wartet = std::move(wartet);
        m_status.reset();
        m_schrittFällig = false;
        ++m_wartung;
        fenster.Öffnen(false);
    }

    // The counters as "fanciers|set|constated".
    QString Zähler() const
    {
        return fenster.GesamtZüchter->text() + u'|' + fenster.TaubenGesetzt->text() + u'|' +
               fenster.TaubenKonstatiert->text();
    }

    void Schließen() { QTest::mouseClick(fenster.cmdSchließen, Qt::LeftButton); }

    // Bussard's unit on the same line, plugged in: pigeon 3 clocked, its table naming it.
    void BussardEinstecken()
    {
        Daten daten = gerät->DatenLesen();
        daten.züchternummer = "01230405008";
        daten.flugdaten = {Flugsatz("00000003", "102020", "18", '!', "0001")};
        daten.zuordnungstabelle = {"00000003D0123240003W"};
        gerät->DatenSetzen(daten);
        gerät->Einstecken();
    }

    QStringList Rennen()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID,TaubenID FROM Taubenflugdaten "
                                                 "WHERE Flugnummer=1 ORDER BY TaubenID"));
    }

    // A wait's step once the unit is on its way: on while the race has nothing of it, then the
    // clerk closes the window.
    bool BisImRennen()
    {
        if (Rennen().isEmpty())
            return true;
        Schließen();
        return false;
    }

    std::shared_ptr<Hakendienst> haken;
    qint32 bussard = 0;
    qint32 taube1 = 0;
    Echtzeitfenster fenster;
    Dialogfuehrer führer{60000};
    std::unique_ptr<Ereignisbeobachter> sachbearbeiter;
    QStringList rahmenTexte;
    std::function<void(const QString&)> rahmenHaken;
    QQueue<Knopf> antworten;
    // The status in which the window waits for the next device.
    QString wartetext = QStringLiteral("Warte auf Verbindung...");

private:
    // A wait begins when the session sets the waiting text in place of another status, and
    // ends with the next other status; the script's step is due once in it.
    void StatusGesetzt(const QString& text)
    {
        const bool beginnt = text == wartetext && m_status != text;
        if (beginnt || text != wartetext) {
            ++m_wartung;
            m_schrittFällig = beginnt;
        }
        m_status = text;
        Hinsehen();
    }

    // What the clerk sees now: a message of the frame (its OK enabled) is answered once, by the
    // next scripted button (OK by default); a step due in the wait runs once the window lets
    // him act. Each reaction runs queued, as the clerk's.
    void Hinsehen()
    {
        Infofrage* rahmen = fenster.frmInfo;
        if (!rahmen->cmdInfoOk->isEnabled()) {
            m_beantwortet = false;
        } else if (!m_beantwortet) {
            m_beantwortet = true;
            QMetaObject::invokeMethod(
                &fenster, [this] { Antworten(); }, Qt::QueuedConnection);
        }
        if (!m_schrittFällig || !WartetBedienbar(&fenster, wartetext))
            return;
        m_schrittFällig = false;
        QMetaObject::invokeMethod(
            &fenster,
            [this, wartung = m_wartung] {
                // A wait that ended before the clerk came to act takes no step.
                if (wartung != m_wartung)
                    return;
                if (!WartetBedienbar(&fenster, wartetext)) {
                    m_schrittFällig = true;
                    return;
                }
                if (m_wartet && !m_wartet())
                    m_wartet = {};
            },
            Qt::QueuedConnection);
    }

    void Antworten()
    {
        Infofrage* rahmen = fenster.frmInfo;
        const QString text = rahmen->lblGeräteInfo->text();
        rahmenTexte << text;
        if (rahmenHaken)
            rahmenHaken(text);
        const Knopf knopf = antworten.isEmpty() ? &Infofrage::cmdInfoOk : antworten.dequeue();
        QTest::mouseClick(rahmen->*knopf, Qt::LeftButton);
    }

    std::function<bool()> m_wartet;
    std::optional<QString> m_status; // the last one the session set in this opening
    int m_wartung = 0;               // counts the waits begun and ended
    bool m_schrittFällig = false;
    bool m_beantwortet = false; // the frame's message now was answered
};

const QString Adlergerät =
    QStringLiteral("Gerät von 05 007 Adler wurde ausgelesen. Bitte nächstes anschließen.");

} // namespace

TEST_F(Echtzeitsitzung, direct_units_one_after_another_each_taken_into_the_race_and_ranked)
{
    Einstellen("Direktmodus", QStringLiteral("1"));
    Testdruckerschutz drucker;
    // Bussard's table fails once; the clerk repeats the rebuild.
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0001"),
           Flugsatz("00000002", "000000", "00", '*', "0001")},
          {}, {{Art::NAK, Schritt::Befehl, -1, 0, Plova::BefehlZuordnungstabelle, 1}});
    QStringList stände;
    int schritt = 0;
    Öffnen([&] {
        switch (schritt++) {
        case 0:
            gerät->Einstecken();
            return true;
        case 1:
            stände << Zähler() + u'|' + Texte(fenster.lstFlugdaten).join(u'/') + u'|' +
                          Texte(fenster.lstLetzten).join(u'/');
            BussardEinstecken();
            return true;
        default:
            stände << Zähler() + u'|' + Texte(fenster.lstFlugdaten).join(u'/') + u'|' +
                          Texte(fenster.lstLetzten).join(u'/');
            Schließen();
            return false;
        }
    });

    EXPECT_FALSE(fenster.isVisible());
    EXPECT_FALSE(EZLesenAktiv);
    EXPECT_EQ(führer.offeneSchritte(), 0);
    // Direct mode asks for no next unit; the rebuild failed once, was repeated and told.
    ASSERT_EQ(rahmenTexte.size(), 2);
    EXPECT_TRUE(rahmenTexte[0].endsWith(
        QStringLiteral("Es wird empfohlen, den Vorgang zu wiederholen.\nWenn Sie jetzt "
                       "<Abbrechen> wählen,\nwerden keine Flugdaten von dem Züchter übernommen!")));
    EXPECT_TRUE(rahmenTexte[1].startsWith(
        QStringLiteral("Die Zuordnungstabelle wurde erfolgreich rekonstruiert.")));
    ASSERT_EQ(drucker.drucker->blätter.size(), 1);
    EXPECT_TRUE(drucker.drucker->blätter[0].join(u'\n').contains(QStringLiteral("Bussard")));
    // After each unit: the race's counters and both lists from a fresh evaluation (half of the
    // pigeons set in the prizes, the faster first).
    ASSERT_EQ(stände.size(), 2);
    EXPECT_TRUE(stände[0].startsWith(QStringLiteral("1|2|1|0001  Adler")))
        << stände[0].toStdString();
    EXPECT_TRUE(stände[0].endsWith(u'|'));
    EXPECT_TRUE(stände[1].startsWith(QStringLiteral("2|3|2|0001  Adler")))
        << stände[1].toStdString();
    EXPECT_TRUE(stände[1].contains(QStringLiteral("/0002  Bussard")));
    EXPECT_EQ(Rennen(),
              (QStringList{QString::number(züchter) + "|1", QString::number(züchter) + "|2",
                           QString::number(bussard) + "|3"}));
    EXPECT_EQ(Anzahl(*Datenbank, "Auswertung", "Rang<10000"), 2);
    // One log record per unit; the first fixed the window's reference.
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT UeberlaufA FROM LaufzeitBerechnungen "
                                                "ORDER BY rowid")),
              (QStringList{"1", "0"}));

    // A second opening: the staged data are dropped, the reference stays the window's.
    dialoge->Antworten({vbNo});
    schritt = 0;
    Öffnen([&] {
        if (schritt++ == 0) {
            gerät->Einstecken();
            return true;
        }
        Schließen();
        return false;
    });
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT UeberlaufA FROM LaufzeitBerechnungen "
                                                "ORDER BY rowid")),
              (QStringList{"1", "0", "0"}));
    EXPECT_FALSE(EZLesenAktiv);
}

TEST_F(Echtzeitsitzung, a_polled_pass_reads_a_unit_and_then_a_terminal_answering_in_pieces)
{
    Einstellen("TaurisCOM", QString::number(TaurisPort));
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0001"),
           Flugsatz("00000002", "000000", "00", '*', "0001")});
    Terminal({Terminaltaube(4)}).StückelungSetzen(7, 30);
    // What the window shows when each device is told.
    QStringList stände;
    rahmenHaken = [&](const QString& text) {
        stände << text.left(12) + u'|' + Zähler() + u'|' + fenster.StatusBar->text();
    };
    Öffnen([&] {
        if (Rennen().size() < 3)
            return true;
        Schließen();
        return false;
    });

    EXPECT_FALSE(EZLesenAktiv);
    EXPECT_EQ(rahmenTexte,
              QStringList({Adlergerät, QStringLiteral("Terminal von 05 007 Adler wurde "
                                                      "ausgelesen. Bitte nächstes anschließen.")}));
    // The unit is told before its take-over, the terminal while its fancier shows in the
    // status; each take-over is followed by the live update.
    EXPECT_EQ(stände, QStringList({QStringLiteral("Gerät von 05|0|0|0|"),
                                   QStringLiteral("Terminal von|1|2|1|Flugdaten vom Züchter 123 "
                                                  "04 05 007 werden gelesen...")}));
    EXPECT_EQ(fenster.TaubenGesetzt->text(), QStringLiteral("3"));
    EXPECT_EQ(fenster.lstFlugdaten->count(), 2);
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT Version FROM TaurisDaten")),
              QStringList{"8.1*"});
}

TEST_F(Echtzeitsitzung, a_polled_session_without_a_terminal_probes_none)
{
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0001")});
    Öffnen([&] {
        Schließen();
        return false;
    });
    EXPECT_EQ(rahmenTexte, QStringList{Adlergerät});
    EXPECT_TRUE(dialoge->texte().isEmpty());
    EXPECT_EQ(Rennen(), QStringList{QString::number(züchter) + "|1"});
    EXPECT_FALSE(EZLesenAktiv);
}

TEST_F(Echtzeitsitzung, the_close_request_ends_the_session_with_the_normal_pointer)
{
    Zeigeraufzeichnung zeiger;
    Öffnen([&] {
        Schließen();
        return false;
    });
    EXPECT_FALSE(fenster.isVisible());
    EXPECT_TRUE(zeiger.NormalNachBeschäftigt());
}

TEST_F(Echtzeitsitzung, a_direct_port_that_does_not_open_is_told_in_the_frame_and_ends_it)
{
    Einstellen("Direktmodus", QStringLiteral("1"));
    Einstellen("PlovaCOM", QStringLiteral("na"));
    Öffnen([] { return true; });
    ASSERT_EQ(rahmenTexte.size(), 1);
    EXPECT_TRUE(rahmenTexte[0].startsWith(
        QStringLiteral("Beim Öffnen der PLOVA-Schnittstelle ist Fehler ")));
    EXPECT_TRUE(dialoge->texte().isEmpty());
    EXPECT_FALSE(fenster.isVisible());
    EXPECT_FALSE(EZLesenAktiv);
}

TEST_F(Echtzeitsitzung, the_start_picks_the_race_and_continues_or_drops_what_was_staged)
{
    struct Fall
    {
        const char* name;
        int aktFlug;
        int antwort;        // to the load's question; 0: nothing staged
        bool gewählt;       // the picker answered with race 1
        bool flugdaten;     // the race holds Adler's pigeon 1, clocked, before the opening
        QStringList rennen; // the race before any device
        qint64 gestaged;
        int rangzeilen; // the lines of the prize list before any device
    };
    const QString adler1 = QString::number(züchter) + "|1";
    const Fall fälle[] = {
        {"picker cancelled", 0, 0, false, false, {}, 0, 0},
        {"picker", 0, 0, true, false, {}, 0, 0},
        {"race with flight data", 1, 0, false, true, {adler1}, 0, 1},
        {"continued", 1, vbYes, false, false, {adler1}, 1, 1},
        {"dropped", 1, vbNo, false, false, {}, 0, 0},
    };
    Einstellen("Direktmodus", QStringLiteral("1"));
    Gerät({});
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Taubenflugdaten"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Züchterflugdaten"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Uhren"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Auswertung (Name) VALUES ('alt')"));
        AktFlugnummer = fall.aktFlug;
        if (fall.flugdaten) {
            verband->ZüchterImFlug(1, züchter, 1);
            verband->Einfügen(QStringLiteral("Uhren"),
                              {{"Flugnummer", 1},
                               {"ZüchterID", züchter},
                               {"Uhrnummer", 1},
                               {"Gestellt", QDateTime(QDate(2024, 5, 17), QTime(12, 0))},
                               {"Kontrolle", QDateTime(QDate(2024, 5, 18), QTime(18, 0))},
                               {"Kontrollschlag", QDateTime(QDate(2024, 5, 18), QTime(18, 0))}});
            verband->TaubeImFlug(
                1, züchter, taube1,
                {{"Ankunft", QDateTime(QDate(2024, 5, 18), QTime(10, 10, 10))}, {"Uhrnummer", 1}});
        }
        if (fall.antwort) {
            Stagen(true, false);
            dialoge->Antworten({fall.antwort});
        }
        if (fall.aktFlug == 0)
            führer.Erwarten(QStringLiteral("frmOrtFlug"), [&](QWidget* picker) {
                auto* abbrechen = Steuerelement<QPushButton>(picker, "cmdAbbrechen");
                EXPECT_EQ(abbrechen->text(), QStringLiteral("Abbrechen"));
                if (!fall.gewählt) {
                    QTest::mouseClick(abbrechen, Qt::LeftButton);
                    return;
                }
                auto* liste = Steuerelement<QListWidget>(picker, "Reiseplan");
                liste->setCurrentRow(0);
                QTest::mouseClick(Steuerelement<QPushButton>(picker, "cmdOK"), Qt::LeftButton);
            });
        QStringList rennen;
        int rangzeilen = 0;
        bool gewartet = false;
        Öffnen([&] {
            gewartet = true;
            rennen = Rennen();
            rangzeilen = fenster.lstFlugdaten->count();
            Schließen();
            return false;
        });
        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_FALSE(fenster.isVisible());
        EXPECT_FALSE(EZLesenAktiv);
        EXPECT_EQ(gewartet, fall.aktFlug != 0 || fall.gewählt);
        EXPECT_EQ(AktFlugnummer, fall.aktFlug != 0 || fall.gewählt ? 1 : 0);
        EXPECT_EQ(rennen, fall.rennen);
        EXPECT_EQ(rangzeilen, fall.rangzeilen);
        EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), fall.gestaged);
        // The evaluation table emptied at the start, filled again only by an evaluation.
        EXPECT_EQ(Anzahl(*Datenbank, "Auswertung", "Name='alt'"), 0);
    }
}

// Another program (a process of its own with SQLite's own locks, as the sqlite3 tool) writes to
// "Stamm.mdb" while each message and question of the frame waits for the clerk: none of them
// waits inside a write transaction of the read-out or its take-over.
TEST_F(Echtzeitsitzung, another_program_writes_to_the_database_while_each_message_waits)
{
    struct Fall
    {
        const char* name;
        bool direkt; // the unit plugged in directly, else found by polling
        std::function<void()> einrichten;
        QList<Knopf> antworten;
        QStringList texte; // the beginnings of the messages expected, in order
        // The status in which the window waits after the unit; empty: for the next device.
        QString danach = {};
    };
    const QByteArray adler1 = Flugsatz("00000001", "101010", "18", '!', "0001");
    const QList<Fall> fälle{
        {"a damaged strip between two records",
         true,
         [&] {
             Gerät({adler1, QByteArray(65, '0'), Flugsatz("00000002", "101111", "18", '!')});
         },
         {},
         {"Flugdaten des Züchters: \n05 007 Adler\nkonnten nicht ordnungsgemäß"}},
        {"a ring of no pigeon of his, the table refused, the rebuild cancelled",
         true,
         [&] {
             Gerät({Flugsatz("00000009", "101010", "18", '!', "0001")}, {},
                   {{Art::NAK, Schritt::Befehl, -1, 0, Plova::BefehlZuordnungstabelle, 0}});
         },
         {&Infofrage::cmdInfoCancel},
         {"Beim Lesen der Zuordnungstabelle"}},
        {"the flight data refused",
         true,
         [&] {
             Gerät({adler1}, {}, {{Art::NAK, Schritt::Befehl, -1, 0, Plova::BefehlFlugdaten, 0}});
         },
         {},
         {"Beim Lesen der Flugdaten ist ein Fehler aufgetreten!"}},
        {"a fancier missing from the master data",
         true,
         [&] { Gerät({adler1}, [](Daten& d) { d.züchternummer = "01230405099"; }); },
         {},
         {"Züchter "}},
        {"the unit read, the next one asked for",
         false,
         [&] { Gerät({adler1}); },
         {},
         {"Gerät von 05 007 Adler wurde ausgelesen."}},
        {"a terminal read after the unit",
         false,
         [&] {
             Einstellen("TaurisCOM", QString::number(TaurisPort));
             Gerät({adler1});
             Terminal({Terminaltaube(4)});
         },
         {},
         {"Gerät von 05 007 Adler", "Terminal von 05 007 Adler"}},
        {"the unit's line gone while it sends its flight data",
         true,
         [&] {
             Gerät({adler1}, {},
                   {{Art::Auflegen, Schritt::Befehl, -1, 0, Plova::BefehlFlugdaten, 0}});
         },
         {},
         {"Fehler 57 ist aufgetreten!"},
         Lesesitzung::Getrennttext(PlovaPort)},
        {"the take-over failing, ignored",
         true,
         [&] {
             Gerät({adler1});
             ::Störung(*Datenbank, QStringLiteral("INSERT ON Taubenflugdaten"));
         },
         {&Infofrage::cmdInfoOk},
         {"Fehler "}},
    };
    Datenbank->Ausführen(QStringLiteral("CREATE TABLE Fremd (Nr INTEGER)"));
    Fremdprogramm anderes(Datenbankdatei());
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        for (const char* tabelle : {"PlovaDaten", "TaurisDaten", "TmpUhr", "Taubenflugdaten",
                                    "Züchterflugdaten", "Fremd"})
            Datenbank->Ausführen(QStringLiteral("DELETE FROM ") + QString::fromUtf8(tabelle));
        Einstellen("Direktmodus", fall.direkt ? QStringLiteral("1") : QStringLiteral("0"));
        Einstellen("TaurisCOM", QStringLiteral("na"));
        fall.einrichten();
        rahmenTexte.clear();
        for (const Knopf knopf : fall.antworten)
            antworten.enqueue(knopf);
        QStringList geschrieben;
        rahmenHaken = [&](const QString& text) {
            geschrieben << anderes.BeiDerBoxSchreiben(text, 40);
        };
        int schritt = 0;
        wartetext = Leseanzeige::Wartetext;
        // The first wait comes before the unit (plugged in then in direct mode), the next ones
        // after a device.
        Öffnen([&] {
            if (fall.direkt && schritt == 0) {
                gerät->Einstecken();
                if (!fall.danach.isEmpty())
                    wartetext = fall.danach;
            }
            ++schritt;
            const bool fertig = schritt >= 2 && rahmenTexte.size() >= fall.texte.size();
            if (!fertig && schritt < 20)
                return true;
            Schließen();
            return false;
        });
        ASSERT_GE(rahmenTexte.size(), fall.texte.size()) << rahmenTexte.join(u'|').toStdString();
        for (qsizetype i = 0; i < fall.texte.size(); ++i)
            EXPECT_TRUE(rahmenTexte[i].startsWith(fall.texte[i])) << rahmenTexte[i].toStdString();
        for (const QString& zeile : std::as_const(geschrieben))
            EXPECT_TRUE(zeile.endsWith(QStringLiteral(": ok"))) << zeile.toStdString();
        EXPECT_EQ(Anzahl(*Datenbank, "Fremd"), rahmenTexte.size());
        Datenbank->Ausführen(QStringLiteral("DROP TRIGGER IF EXISTS Störung"));
        antworten.clear();
        rahmenHaken = {};
    }
    EXPECT_TRUE(anderes.Beenden());
}

// The unit's USB adapter pulled while the window waits for the next unit, then plugged in again.
TEST_F(Echtzeitsitzung, a_line_gone_while_waiting_is_told_once_and_a_new_line_on_its_port_is_read)
{
    Einstellen("Direktmodus", QStringLiteral("1"));
    const QByteArray adler1 = Flugsatz("00000001", "101010", "18", '!', "0001");
    Gerät({adler1});
    const QString pfad = Portzuordnung::Pfad(PlovaPort);
    const QString getrennt = Lesesitzung::Getrennttext(PlovaPort);
    Protokollmitschnitt protokoll;
    int schritt = 0;
    Öffnen([&] {
        switch (schritt++) {
        case 0:
            gerät->Auflegen();
            wartetext = getrennt;
            return true;
        case 1:
            // A new line on the same port, the unit on it.
            Gerät({adler1});
            gerät->Einstecken();
            wartetext = Leseanzeige::Wartetext;
            return true;
        default:
            return BisImRennen();
        }
    });

    EXPECT_FALSE(EZLesenAktiv);
    EXPECT_EQ(rahmenTexte, QStringList{QStringLiteral("Fehler 57 ist aufgetreten!\n"
                                                      "Geräte-E/A-Fehler (COM%1: %2)")
                                           .arg(PlovaPort)
                                           .arg(pfad)});
    EXPECT_TRUE(dialoge->texte().isEmpty());
    EXPECT_EQ(Rennen(), QStringList{QString::number(züchter) + "|1"});
    // One line in the log for the line that went.
    EXPECT_EQ(protokoll.Zeilen(),
              QStringList{QStringLiteral("Leitung COM%1: %2 getrennt").arg(PlovaPort).arg(pfad)});
}

// Polled: the unit's USB adapter pulled in the pause between two polls, once Adler's first unit
// is in the race, then a new line plugged in on the same port with his next unit.
TEST_F(Echtzeitsitzung, a_line_gone_in_the_pause_between_two_polls_is_told_once_and_read_on)
{
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0001")});
    const QString pfad = Portzuordnung::Pfad(PlovaPort);
    const QString getrennt = Lesesitzung::Getrennttext(PlovaPort);
    bool gezogen = false;
    Zeitdienst::WartenBeobachten([&](Zeitdienst::Wartart art, int millisekunden) {
        if (gezogen || art != Zeitdienst::Wartart::Frist || millisekunden != 2000 ||
            Rennen().isEmpty())
            return;
        gezogen = true;
        gerät->Auflegen();
        wartetext = getrennt;
    });
    Protokollmitschnitt protokoll;
    const QStringList beide{QString::number(züchter) + "|1", QString::number(züchter) + "|2"};
    Öffnen([&] {
        if (wartetext == getrennt) {
            Gerät({Flugsatz("00000002", "102020", "18", '!', "0001")});
            wartetext = Leseanzeige::Wartetext;
            return true;
        }
        if (Rennen() != beide)
            return true;
        Schließen();
        return false;
    });
    Zeitdienst::WartenBeobachten({});

    EXPECT_TRUE(gezogen);
    EXPECT_FALSE(EZLesenAktiv);
    EXPECT_EQ(rahmenTexte, (QStringList{Adlergerät,
                                        QStringLiteral("Fehler 57 ist aufgetreten!\n"
                                                       "Geräte-E/A-Fehler (COM%1: %2)")
                                            .arg(PlovaPort)
                                            .arg(pfad),
                                        Adlergerät}));
    EXPECT_TRUE(dialoge->texte().isEmpty()) << dialoge->texte().join(u'|').toStdString();
    EXPECT_EQ(Rennen(), beide);
    EXPECT_EQ(protokoll.Zeilen().filter(QStringLiteral("Leitung")),
              QStringList{QStringLiteral("Leitung COM%1: %2 getrennt").arg(PlovaPort).arg(pfad)});
}

TEST_F(Echtzeitsitzung, a_unit_failing_halfway_is_told_in_the_frame_and_the_next_one_is_read)
{
    Einstellen("Direktmodus", QStringLiteral("1"));
    // Adler's flight data are refused the first time.
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0001")}, {},
          {{Art::NAK, Schritt::Befehl, -1, 0, Plova::BefehlFlugdaten, 1}});
    QStringList stände;
    int schritt = 0;
    Öffnen([&] {
        switch (schritt++) {
        case 0:
            gerät->Einstecken();
            return true;
        case 1:
            // Back waiting after the failure: usable, its clock records staged, nothing taken.
            stände << QString::number(Anzahl(*Datenbank, "TmpUhr")) + u'|' +
                          QString::number(Rennen().size());
            gerät->Einstecken();
            return true;
        default:
            Schließen();
            return false;
        }
    });
    EXPECT_EQ(rahmenTexte, QStringList{"Beim Lesen der Flugdaten ist ein Fehler aufgetreten!"});
    EXPECT_EQ(stände, QStringList{"1|0"});
    EXPECT_EQ(Rennen(), QStringList{QString::number(züchter) + "|1"});
}

TEST_F(Echtzeitsitzung,
       a_failing_take_over_is_answered_in_the_frame_and_the_ranking_follows_the_race)
{
    struct Fall
    {
        const char* name;
        Knopf antwort;
        QStringList rennen;
        qint64 gestaged;
    };
    const QString adler1 = QString::number(züchter) + "|1";
    const Fall fälle[] = {
        {"cancelled", &Infofrage::cmdInfoCancel, {}, 1},
        {"repeated", &Infofrage::cmdInfoWieder, {adler1}, 1},
    };
    Einstellen("Direktmodus", QStringLiteral("1"));
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0001")});
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Taubenflugdaten"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Züchterflugdaten"));
        Datenbank->Ausführen(QStringLiteral("DELETE FROM PlovaDaten"));
        ::Störung(*Datenbank, QStringLiteral("INSERT ON Taubenflugdaten"));
        rahmenTexte.clear();
        antworten.enqueue(fall.antwort);
        QString form;
        rahmenHaken = [&](const QString&) {
            Infofrage* rahmen = fenster.frmInfo;
            if (!rahmen->cmdInfoWieder->isVisible())
                return;
            form = rahmen->cmdInfoCancel->text() + u'|' + rahmen->cmdInfoOk->text() + u'|' +
                   rahmen->cmdInfoWieder->text();
            // Before a repeat the clerk mends what failed.
            Datenbank->Ausführen(QStringLiteral("DROP TRIGGER IF EXISTS Störung"));
        };
        QString liste;
        int schritt = 0;
        Öffnen([&] {
            if (schritt++ == 0) {
                gerät->Einstecken();
                return true;
            }
            liste = Texte(fenster.lstFlugdaten).join(u'/');
            Schließen();
            return false;
        });
        EXPECT_EQ(form, QStringLiteral("Abbrechen|Ignorieren|Wiederholen"));
        EXPECT_EQ(Rennen(), fall.rennen);
        EXPECT_EQ(Anzahl(*Datenbank, "PlovaDaten"), fall.gestaged);
        EXPECT_EQ(liste.contains(QStringLiteral("Adler")), !fall.rennen.isEmpty());
        EXPECT_TRUE(fenster.isEnabled());
        EXPECT_TRUE(fenster.cmdSchließen->isEnabled());
        Datenbank->Ausführen(QStringLiteral("DROP TRIGGER IF EXISTS Störung"));
    }
}

namespace {

// Club striking with the stand-in of the club-striking program: its hand-over folder in the
// program folder, its unit on COM4.
class Echtzeitklubabschlag : public Echtzeitsitzung
{
protected:
    static constexpr int KlubPort = 4;

    void SetUp() override
    {
        Echtzeitsitzung::SetUp();
        // In this test's own folder: its processes are the only ones the program looks for.
        zeugeHalter = std::make_unique<Clubabschlagzeuge>(
            Datei(QStringLiteral("PLOVA CLUB-Abschlag/PLOVAClubabschlag.exe")));
        ASSERT_TRUE(zeuge().Angelegt());
        zeuge().FremdesEnde = FremdesEndeSchließt(fenster);
        Einstellen("Klubabschlag", QStringLiteral("1"));
        Einstellen("ClubAbsPfad", zeuge().Pfad());
        Einstellen("ClubaCOM", QString::number(KlubPort));
        Einstellen("PlovaTimeout", QStringLiteral("2"));
        ports.Anschließen(KlubPort);
        führer.Dulden(QStringLiteral("frmWaitForBG"));
        wartetext = QStringLiteral("Warte auf Clubabschlag...");
    }
    void TearDown() override
    {
        KlubabschlagModus = false;
        zeugeHalter.reset();
        Echtzeitsitzung::TearDown();
    }

    // A transfer file of the fancier record given, dropped by the stand-in with the time given.
    void Ablegen(const QString& name, const QByteArray& züchtersatz, const QDateTime& geändert)
    {
        const QString quelle = Datei(QStringLiteral("quelle_") + name);
        DateiSchreiben(quelle, "***Version 1.00 Revision 0 - 18.05.2024\r\n"
                               "0180524070000000\r\n" +
                                   züchtersatz + "\r\n");
        zeuge().DateiAblegen(name, quelle, geändert);
    }

    // Adler's unit with pigeon 1 clocked on the club unit's line, started.
    std::unique_ptr<Bediengerätsimulator> Klubeinheit()
    {
        auto einheit = std::make_unique<Bediengerätsimulator>(ports.Anschließen(KlubPort).Master());
        Daten daten;
        daten.züchternummer = "01230405007";
        daten.uhrenzeiten = "17052024120000"
                            "18052024060000"
                            "18052024063000";
        daten.flugdaten = {Flugsatz("00000001", "101010", "18", '!', "0001")};
        daten.rufabstandMs = 50;
        einheit->DatenSetzen(daten);
        einheit->Starten();
        return einheit;
    }

    QStringList Ordner(const QString& name)
    {
        return QDir(Datei(name)).entryList({QStringLiteral("*.d00")}, QDir::Files);
    }

    Clubabschlagzeuge& zeuge() { return *zeugeHalter; }
    std::unique_ptr<Clubabschlagzeuge> zeugeHalter;
};

} // namespace

TEST_F(Echtzeitklubabschlag, transfer_files_and_a_handed_over_unit_go_into_the_race_at_once)
{
    // Bussard's file is the older; the oldest of all is refused.
    const QDateTime zeit(QDate(2024, 5, 18), QTime(17, 0, 0));
    Ablegen(QStringLiteral("W1230401.d00"), "105007002Adler               5101234507123456",
            zeit.addSecs(1));
    Ablegen(QStringLiteral("W1230402.d00"), "105008001Bussard             5100000007000000", zeit);
    const QString kaputt = Datei(QStringLiteral("quelle_kaputt"));
    DateiSchreiben(kaputt, "kaputt\r\n");
    zeuge().DateiAblegen(QStringLiteral("W1230403.d00"), kaputt, zeit.addSecs(-1));

    // Adler's unit, handed over once the files are in.
    const auto einheit = Klubeinheit();

    QStringList stände;
    int schritt = 0;
    Öffnen([&] {
        switch (schritt) {
        case 0:
            if (!Ordner(QStringLiteral("Clubabschlag")).isEmpty() ||
                Ordner(QStringLiteral("Clubabschlag/fehler")).isEmpty())
                return true;
            // The live update after the import: both fanciers marked read.
            stände << QString::number(
                fenster.Liste->findItems(QStringLiteral("Ja"), Qt::MatchEndsWith).size());
            einheit->Einstecken();
            zeuge().AltesBgAblegen();
            ++schritt;
            return true;
        default:
            if (Rennen().isEmpty())
                return true;
            stände << fenster.lstFlugdaten->item(0)->text().left(11);
            Schließen();
            return false;
        }
    });

    EXPECT_FALSE(EZLesenAktiv);
    const auto aufruf = zeuge().Aufruf();
    ASSERT_TRUE(aufruf);
    EXPECT_EQ(aufruf->argumente.value(4), QStringLiteral("-ab"));
    // Imported oldest first; the refused file moved aside, the others deleted.
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID FROM Züchterflugdaten WHERE "
                                                "Flugnummer=1 ORDER BY rowid")),
              (QStringList{QString::number(bussard), QString::number(züchter)}));
    EXPECT_EQ(Ordner(QStringLiteral("Clubabschlag")), QStringList());
    EXPECT_EQ(Ordner(QStringLiteral("Clubabschlag/fehler")), QStringList{"W1230403.d00"});
    // The import's own refusal is a message box.
    EXPECT_TRUE(dialoge->texte().contains(QStringLiteral(
        "Die Datei W1230403.d00 ist keine Übergabedatei.\nDie Datenbank bleibt unverändert.")));
    // The handed-over unit read, taken over and ranked; the port given back to the program.
    EXPECT_EQ(stände, (QStringList{"2", "0001  Adler"}));
    EXPECT_EQ(rahmenTexte, QStringList{Adlergerät});
    EXPECT_EQ(Rennen(), QStringList{QString::number(züchter) + "|1"});
    EXPECT_FALSE(QFile::exists(Datei(QStringLiteral("Clubabschlag/altes.bg"))));
    EXPECT_EQ(zeuge().Erledigt().value(zeuge().Erledigt().size() - 1), QStringLiteral("open.port"));
    ASSERT_TRUE(PlovaHolen().PortComm);
    EXPECT_EQ(PlovaHolen().PortComm->CommPort(), PlovaPort);
}

TEST_F(Echtzeitklubabschlag, a_program_ended_meanwhile_is_started_again_and_reads_the_next_unit)
{
    const auto einheit = Klubeinheit();
    // The status as each start's 11 seconds begin.
    QStringList startstatus;
    Zeitdienst::WartenBeobachten([&](Zeitdienst::Wartart art, int millisekunden) {
        if (art == Zeitdienst::Wartart::Pause && millisekunden == 11000)
            startstatus << fenster.StatusBar->text();
    });
    std::optional<Clubabschlagzeuge::Start> erster;
    std::optional<Clubabschlagzeuge::Start> zweiter;
    int schritt = 0;
    Öffnen([&] {
        switch (schritt++) {
        case 0:
            // Its user closes the program; the radio clock is set meanwhile.
            erster = zeuge().Aufruf(0);
            Einstellen("Klubabschlag_Funkuhr", QStringLiteral("1"));
            EXPECT_TRUE(zeuge().Beenden());
            return true;
        case 1:
            zweiter = zeuge().Aufruf(0);
            einheit->Einstecken();
            zeuge().AltesBgAblegen();
            return true;
        default:
            return BisImRennen();
        }
    });
    Zeitdienst::WartenBeobachten({});

    EXPECT_FALSE(EZLesenAktiv);
    ASSERT_TRUE(erster);
    ASSERT_TRUE(zweiter);
    EXPECT_NE(zweiter->prozess, erster->prozess);
    EXPECT_EQ(zweiter->argumente.mid(4), (QStringList{"-ab", "-1"}));
    EXPECT_EQ(startstatus, (QStringList{"Starte Clubabschlag...", "Starte Clubabschlag..."}));
    EXPECT_EQ(zeuge().Erledigt().count(QStringLiteral("open.port")), 3);
    // The unit handed over to the new program read and taken over; nothing told but the unit.
    EXPECT_EQ(rahmenTexte, QStringList{Adlergerät});
    EXPECT_TRUE(dialoge->texte().isEmpty());
    EXPECT_EQ(Rennen(), QStringList{QString::number(züchter) + "|1"});
}

TEST_F(Echtzeitklubabschlag, a_unit_handed_over_before_the_session_is_read_in_its_first_pass)
{
    ASSERT_TRUE(QDir().mkpath(Datei(QStringLiteral("Clubabschlag"))));
    DateiSchreiben(Datei(QStringLiteral("Clubabschlag/altes.bg")), "");
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0001")}, {}, {}, KlubPort);
    gerät->Einstecken();
    Öffnen([&] {
        Schließen();
        return false;
    });

    EXPECT_EQ(rahmenTexte, QStringList{Adlergerät});
    EXPECT_EQ(Rennen(), QStringList{QString::number(züchter) + "|1"});
    EXPECT_FALSE(QFile::exists(Datei(QStringLiteral("Clubabschlag/altes.bg"))));
}

TEST_F(Echtzeitklubabschlag, the_mode_button_moves_the_port_to_the_own_link_and_back_once_answered)
{
    Einstellen("Direktmodus", QStringLiteral("1"));
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0001")});
    QStringList stände;
    const auto stand = [&] {
        stände << fenster.Modus() + u'|' + (fenster.ModusGewechselt ? u'1' : u'0');
    };
    int schritt = 0;
    Öffnen([&] {
        switch (schritt) {
        case 0:
            // Waiting for the program: the clerk takes the port to the window's own link.
            QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
            stand();
            wartetext = QStringLiteral("Warte auf Verbindung...");
            break;
        case 1:
            // The program released the port; the direct link waits for a unit.
            stand();
            gerät->Einstecken();
            break;
        case 2:
            if (Rennen().isEmpty())
                return true;
            // Back to the program, which never answers now.
            zeuge().AntwortVerzögern(std::nullopt);
            QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
            stand();
            wartetext = QStringLiteral("Starte Clubabschlag...");
            break;
        default:
            if (!fenster.UmschaltungLaeuft)
                return true;
            // A click while the switch runs changes nothing; the clerk closes meanwhile.
            QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
            stand();
            Schließen();
            return false;
        }
        ++schritt;
        return true;
    });

    EXPECT_FALSE(EZLesenAktiv);
    // The unanswered request left the switch pending.
    stand();
    EXPECT_EQ(stände, (QStringList{"Esa|1", "Esa|0", "Club|1", "Club|1", "Club|1"}));
    // The release was answered; the last request waits unanswered.
    EXPECT_TRUE(zeuge().Erledigt().contains(QStringLiteral("close.port")));
    EXPECT_TRUE(QFile::exists(Datei(QStringLiteral("Clubabschlag/open.port"))));
    // The unit on the own link was read and taken over.
    EXPECT_EQ(Rennen(), QStringList{QString::number(züchter) + "|1"});
}

// Direct mode: the own line, open before, pulled while the program holds the port; the clerk's
// switch back finds it gone, is told once and waits for the new line on the same port.
TEST_F(Echtzeitklubabschlag, the_switch_back_to_a_line_pulled_meanwhile_waits_for_it)
{
    Einstellen("Direktmodus", QStringLiteral("1"));
    Gerät({Flugsatz("00000001", "101010", "18", '!', "0001")});
    const QString pfad = Portzuordnung::Pfad(PlovaPort);
    const QString getrennt = Lesesitzung::Getrennttext(PlovaPort);
    const QStringList beide{QString::number(züchter) + "|1", QString::number(züchter) + "|2"};
    Protokollmitschnitt protokoll;
    int schritt = 0;
    Öffnen([&] {
        switch (schritt) {
        case 0:
            // Waiting for the program: the clerk takes the port to the window's own link.
            QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
            wartetext = Leseanzeige::Wartetext;
            break;
        case 1:
            gerät->Einstecken();
            break;
        case 2:
            if (Rennen().isEmpty())
                return true;
            QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
            wartetext = QStringLiteral("Warte auf Clubabschlag...");
            break;
        case 3:
            // The own line's adapter pulled meanwhile; the clerk switches back to it.
            gerät->Auflegen();
            QTest::mouseClick(fenster.cmdClubEsa, Qt::LeftButton);
            wartetext = getrennt;
            break;
        case 4:
            Gerät({Flugsatz("00000002", "102020", "18", '!', "0001")});
            gerät->Einstecken();
            wartetext = Leseanzeige::Wartetext;
            break;
        default:
            if (Rennen() != beide)
                return true;
            Schließen();
            return false;
        }
        ++schritt;
        return true;
    });

    EXPECT_EQ(schritt, 5);
    EXPECT_FALSE(EZLesenAktiv);
    EXPECT_EQ(rahmenTexte, QStringList{QStringLiteral("Fehler 57 ist aufgetreten!\n"
                                                      "Geräte-E/A-Fehler (COM%1: %2)")
                                           .arg(PlovaPort)
                                           .arg(pfad)});
    EXPECT_TRUE(dialoge->texte().isEmpty()) << dialoge->texte().join(u'|').toStdString();
    EXPECT_EQ(Rennen(), beide);
    EXPECT_EQ(protokoll.Zeilen().filter(QStringLiteral("Leitung")),
              QStringList{QStringLiteral("Leitung COM%1: %2 getrennt").arg(PlovaPort).arg(pfad)});
}
