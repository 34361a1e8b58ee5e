/*
 * Checks the two online queries of the program start, one for the program version and one for the
 * date of the site list, against a local HTTP test server. The fixture stores the server's address
 * and an installed list date in the ini; a test then sets the answers, queues the intro, calls
 * Starten() and looks at open notices, the log of called commands and the stored date. That date
 * may advance only after a successful import, otherwise a failed download would not be tried
 * again.
 */
#include "HttpTestserver.h"
#include "Programmversion.h"
#include "Startaufrufe.h"
#include "Starttestumgebung.h"
#include "Zeitdienst.h"
#include "frmupdate.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

const QString Brevolux = QStringLiteral("Brevolux");
const QString LUPDAO = QStringLiteral("LUPDAO");
const QString Programmdatei = QStringLiteral("/brevolux32.version");
const QString Ortedatei = QStringLiteral("/BrevoluxAO.version");

class OnlineprüfungBeimStart : public Starttestumgebung
{
protected:
    void SetUp() override
    {
        Starttestumgebung::SetUp();
        // Not the first start: only the online checks open windows.
        Ausführen("INSERT INTO RV (KVNr,RVNr,Name) VALUES (1,2,'RV Rhein')");
        ini.StringValue(QStringLiteral("Reise"), QStringLiteral("Richtung"), QStringLiteral("S"));
        ini.StringValue(Brevolux, QStringLiteral("UpdateServer"), server.Adresse());
        // The date is kept as a number, year first, so a later date is a larger number: the
        // server's 20990315 is newer than 20200101.
        ini.LongValue(Brevolux, LUPDAO, 20200101);
        // Real time-outs: a good answer must never be cut off by a busy machine.
        Zeitdienst::WartefaktorSetzen(1.0);
    }

    // The notices left open beside the main window.
    QList<frmupdate*> offeneHinweise() const
    {
        QList<frmupdate*> offen;
        // findChildren() also returns notices that are closed but not yet deleted, hence the check
        // for visibility.
        for (auto* hinweis : hauptfenster->findChildren<frmupdate*>())
            if (hinweis->isVisible())
                offen.append(hinweis);
        return offen;
    }

    HttpTestserver server;
};

TEST_F(OnlineprüfungBeimStart, newer_versions_show_both_notices_and_fetch_the_site_list)
{
    // The part after the underscore is the revision: 99.1_2 is shown as "Online: 99.1 Rev. 2".
    server.Antworten(Programmdatei, 200, "99.1_2\r\n");
    server.Antworten(Ortedatei, 200, "20990315");
    for (const bool importiert : {true, false}) {
        SCOPED_TRACE(importiert ? "import succeeds" : "import fails");
        IntroErwarten();
        // This step closes the notice about the program version. The one about the site list gets
        // no step and stays open beside the main window, where offeneHinweise() finds it.
        führer.Erwarten(QStringLiteral("frmupdate"), [this](QWidget* w) {
            EXPECT_EQ(Steuerelement<QLabel>(w, "lblAppData")->text(),
                      QStringLiteral("Sie verwenden einen älteren Softwarestand!"));
            EXPECT_EQ(Steuerelement<QLabel>(w, "lblversion")->text(),
                      QStringLiteral("Online: 99.1 Rev. 2"));
            protokoll().append(QStringLiteral("Programmhinweis"));
            Steuerelement<QPushButton>(w, "cmdSchliessen")->click();
        });
        // Replaces the import command and logs what it finds when called: one notice already open
        // and ListeTag still empty, so the import runs after the notice and before the start is
        // finished. Its return value tells the start whether the list was imported.
        Startaufruf.mnuVorte_Click = [&] {
            const auto offen = offeneHinweise();
            protokoll().append(QStringLiteral("mnuVorte_Click neben %1 Hinweis: %2, Liste '%3'")
                                   .arg(offen.size())
                                   .arg(offen.isEmpty() ? QString() : offen[0]->lblversion->text(),
                                        hauptfenster->ListeTag));
            return importiert;
        };

        ASSERT_TRUE(Starten());

        // mid(1) leaves out the first entry, the one for DatenbankKonvertieren, which comes before
        // the online checks.
        EXPECT_EQ(protokoll().mid(1),
                  QStringList({"Programmhinweis",
                               "mnuVorte_Click neben 1 Hinweis: Online: 15.03.2099, Liste ''"}));
        ASSERT_EQ(offeneHinweise().size(), 1);
        EXPECT_EQ(offeneHinweise()[0]->lblAppData->text(),
                  QStringLiteral("Sie verwenden einen älteren Stand der Verbandsorte! Neue Datei "
                                 "wird heruntergeladen"));
        EXPECT_EQ(hauptfenster->ListeTag, QStringLiteral("F"));
        // Only an imported list counts as installed.
        EXPECT_EQ(ini.LongValue(Brevolux, LUPDAO), importiert ? 20990315 : 20200101);

        protokoll().clear();
        // After the round with a successful import the ini holds 20990315, equal to the server's
        // date; without the reset the second round would find nothing newer.
        ini.LongValue(Brevolux, LUPDAO, 20200101);
        Neustart();
    }
}

TEST_F(OnlineprüfungBeimStart, a_newer_site_list_is_downloaded_and_imported_at_start)
{
    QFile kleine(Testdaten("verbandsorte/vorte-klein.mdb"));
    ASSERT_TRUE(kleine.open(QIODevice::ReadOnly));
    const QByteArray liste = kleine.readAll();
    const QString download = QStringLiteral("/verbandsorte/Verbandsorte.mdb");
    // The path of the program version gets no answer here, so that check brings up no notice that
    // would need a step.
    server.Antworten(Ortedatei, 200, "20990315");
    server.Antworten(download, 200, liste);
    // The program's own command, as the start-up has it unless a test replaces it.
    Startaufruf.mnuVorte_Click = Startaufrufe{}.mnuVorte_Click;
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_TRUE(server.anfragen.contains(download));
    EXPECT_EQ(Abfragen("SELECT Count(*) FROM Verbandsorte").toInt(), 6);
    EXPECT_EQ(Abfragen("SELECT VerbandsID FROM Verbandsorte WHERE Name='Reims'").toInt(), 4711);
    EXPECT_EQ(dialoge->texte(), QStringList({"Verbandsorte Import durchgeführt"}));
    EXPECT_EQ(ini.LongValue(Brevolux, LUPDAO), 20990315);
    // The imported file ends up in the folder Orte. None may stay in the program folder, where the
    // next start would find and import it again.
    EXPECT_TRUE(QFile::exists(Datei("Orte/VORTE.MDB")));
    EXPECT_FALSE(QFile::exists(Datei("VOrte.mdb")));
    EXPECT_EQ(hauptfenster->ListeTag, QStringLiteral("F"));
}

TEST_F(OnlineprüfungBeimStart, a_site_list_that_fails_to_come_is_fetched_again_next_time)
{
    server.Antworten(Ortedatei, 200, "20990315");
    Startaufruf.mnuVorte_Click = Startaufrufe{}.mnuVorte_Click;
    dialoge->dateien.enqueue(QString()); // no download: the user cancels the file dialog
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_EQ(dialoge->dateiwahlen.size(), 1);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    // The old date has to stay: 20990315 is then still newer at the next start, and the list is
    // fetched again.
    EXPECT_EQ(ini.LongValue(Brevolux, LUPDAO), 20200101);
    EXPECT_EQ(hauptfenster->ListeTag, QStringLiteral("F"));
}

TEST_F(OnlineprüfungBeimStart, no_usable_answer_shows_nothing_and_the_start_goes_on)
{
    // Built from the running program's own version in the server's format, so the case still holds
    // when the version number changes.
    const Versionsnummer eigene = Programmversion();
    const QByteArray gleicheVersion = QStringLiteral("%1.%2_%3")
                                          .arg(eigene.Major)
                                          .arg(eigene.Minor)
                                          .arg(eigene.Revision)
                                          .toUtf8();
    const struct
    {
        const char* name;
        // Sets up the answers of one case on a fresh server. "not found" registers none, so both
        // queries ask for unknown paths.
        std::function<void(HttpTestserver&)> einrichten;
    } fälle[] = {
        {"same versions",
         [&](HttpTestserver& s) {
             s.Antworten(Programmdatei, 200, gleicheVersion);
             s.Antworten(Ortedatei, 200, "20200101");
         }},
        {"garbled",
         [](HttpTestserver& s) {
             s.UnsinnAntworten(Programmdatei);
             s.UnsinnAntworten(Ortedatei);
         }},
        {"slow",
         [](HttpTestserver& s) {
             // 50 ms at factor 0.01 is 5 s at factor 1.0. With the normal factor the answers
             // delayed by 1500 would still count, and their newer versions would bring up notices.
             Zeitdienst::WartefaktorSetzen(0.01); // the client gives up after 50 ms
             s.LangsamAntworten(Programmdatei, 1500, 200, "99.0_0");
             s.LangsamAntworten(Ortedatei, 1500, 200, "20990101");
         }},
        {"closed without answer",
         [](HttpTestserver& s) {
             s.OhneAntwortSchließen(Programmdatei);
             s.OhneAntwortSchließen(Ortedatei);
         }},
        {"not found", [](HttpTestserver&) {}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The "slow" case leaves the factor at 0.01, which would cut off the answers of the cases
        // after it.
        Zeitdienst::WartefaktorSetzen(1.0);
        HttpTestserver eigenerServer;
        fall.einrichten(eigenerServer);
        ini.StringValue(Brevolux, QStringLiteral("UpdateServer"), eigenerServer.Adresse());
        IntroErwarten();

        ASSERT_TRUE(Starten());

        // The intro being the last window seen means that no notice opened after it.
        EXPECT_EQ(führer.gesehen.last(), QStringLiteral("frmintro"));
        EXPECT_TRUE(offeneHinweise().isEmpty());
        EXPECT_FALSE(protokoll().contains(QStringLiteral("mnuVorte_Click")));
        EXPECT_EQ(ini.LongValue(Brevolux, LUPDAO), 20200101);
        EXPECT_EQ(hauptfenster->ListeTag, QStringLiteral("F"));
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
        Neustart();
    }
}

TEST_F(OnlineprüfungBeimStart, an_unreachable_server_lets_the_start_go_on)
{
    // A port on the local machine on which this test has no server, so the query fails at the
    // connection and not at the answer.
    ini.StringValue(Brevolux, QStringLiteral("UpdateServer"),
                    QStringLiteral("http://127.0.0.1:%1/").arg(HttpTestserver::FreierPort()));
    IntroErwarten();

    ASSERT_TRUE(Starten());

    EXPECT_TRUE(offeneHinweise().isEmpty());
    EXPECT_EQ(ini.LongValue(Brevolux, LUPDAO), 20200101);
    EXPECT_EQ(hauptfenster->ListeTag, QStringLiteral("F"));
}

} // namespace
