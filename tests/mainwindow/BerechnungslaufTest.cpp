// The evaluation run from the main window's menu, offscreen, with the loft measurement stubbed.

#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Datendialoge.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Seitennavigator.h"
#include "Testverein.h"
#include "frmVorschau.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>

namespace {

// Begins on a database whose prize list holds the one row 'vorher' and whose heading is 'alt', so
// both show whether a run got as far as writing them. The stub for the loft measurement notes the
// site in `gemessen` and returns `messungGelingt`: the list tells whether the run reached the
// measurement, the flag decides whether it goes on.
class Berechnungslauf : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        Testverband v(*Datenbank);
        v.Einfügen(QStringLiteral("RV"), {{"KVNr", 12},
                                          {"RVNr", 3},
                                          {"NZeitvon", QTime(22, 0)},
                                          {"NZeitbis", QTime(6, 0)},
                                          {"ProzentPreise", 20},
                                          {"Listenteilung", 0},
                                          {"Überschrift", QStringLiteral("alt")}});
        // Müller's clock 1 in race 1, right; his loft 250 km from Reims.
        v.Einfügen(QStringLiteral("Uhren"),
                   {{"Flugnummer", 1},
                    {"ZüchterID", müller},
                    {"Uhrnummer", 1},
                    {"Gestellt", QDateTime(QDate(2026, 5, 2), QTime(18, 0))},
                    {"Kontrolle", QDateTime(QDate(2026, 5, 3), QTime(18, 0))},
                    {"Kontrollschlag", QDateTime(QDate(2026, 5, 3), QTime(18, 0))}});
        v.Einfügen(QStringLiteral("ZüchterEntfernungen"),
                   {{"ZüchterID", müller}, {"OrtID", reims}, {"Entfernung", 250000}});
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Preisliste (Eintrag) VALUES ('vorher')"));
        gemessen.clear();
        // Captures the fixture and reads the flag at the call, so a test can switch it between two
        // runs.
        Datendialog.SchlagvermessungOrt = [this](qint32 ortID) {
            gemessen << ortID;
            return messungGelingt;
        };
    }
    void TearDown() override
    {
        EZLesenAktiv = false;
        // The dialogs are global and still hold the stub with its pointer to this fixture, so they
        // are reset before it goes.
        Datendialog = Datendialoge();
        Fenstertest::TearDown();
    }

    QStringList Preisliste()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT Eintrag FROM Preisliste ORDER BY rowid"));
    }
    QString Überschrift()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT Überschrift FROM RV")).value(0);
    }
    QString Meldung() const
    {
        // With one message it gives style and text, such as "48|Wählen Sie ...", otherwise the
        // count, such as "0 Meldungen". One comparison thus checks number, style and text, and an
        // unexpected second message fails it.
        return dialoge->meldungen.size() == 1
                   ? QString::number(dialoge->meldungen[0].stil) + QLatin1Char('|') +
                         dialoge->meldungen[0].text
                   : QString::number(dialoge->meldungen.size()) + QStringLiteral(" Meldungen");
    }

    QList<qint32> gemessen;
    bool messungGelingt = true;
};

const QString Ausrufezeichen = QString::number(vbOKOnly | vbExclamation) + QLatin1Char('|');

TEST_F(Berechnungslauf, the_prize_list_summary_and_sheets_of_the_chosen_race_in_the_preview)
{
    Wählen(QStringLiteral("1 "));
    QStringList gezeigt;
    Dialogfuehrer führer;
    // Its parameter hides the fixture's `fenster`, the main window. The captures by reference hold
    // because the previews come up while trigger() runs below.
    const auto zeigen = [&](QWidget* fenster) {
        auto* vorschau = static_cast<frmVorschau*>(fenster);
        gezeigt << vorschau->windowTitle() + QLatin1Char('|') + vorschau->Data->Text();
        vorschau->cmdSchließen->click();
    };
    führer.Erwarten(QStringLiteral("frmVorschau"), zeigen);
    führer.Erwarten(QStringLiteral("frmVorschau"), zeigen);
    führer.Erwarten(QStringLiteral("frmVorschau"), zeigen);
    // Queued before the run, since the question comes up inside trigger().
    dialoge->Antworten({vbYes});

    fenster->mnuBerechnen->trigger();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(gezeigt, QStringList({QStringLiteral("Rangliste| Seite 1 von 1"),
                                    QStringLiteral("Züchterzusammenfassung| Seite 1 von 1"),
                                    QStringLiteral("Züchterzettel| Zettel 1 von 1")}));
    // Meldung() gives this text only for a single message, so the question is the one message of
    // the run; its preselected button is No.
    EXPECT_EQ(Meldung(), QString::number(vbYesNo | vbQuestion | vbDefaultButton2) +
                             QStringLiteral("|Sollen die Züchterzettel erstellt werden?"));
    EXPECT_EQ(AktFlugnummer, 1);
    EXPECT_EQ(gemessen, QList<qint32>({reims}));
    // The tag tells how the run ended: ZZ after the sheets, ZL when they are declined, RL from the
    // real-time window, as the tests below expect.
    EXPECT_EQ(fenster->Tag(), QStringLiteral("ZZ"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // 07:30 to 11:45:07 over 250 km: 979.944 m/min.
    EXPECT_EQ(Preisliste(), QStringList({QStringLiteral(
                                "   1 06013 21  123w Müller, Hans    03012 250000 11:45:07 "
                                " 1    0  979,944 100,00  V P M      05\r\n")}));
    EXPECT_EQ(Überschrift(),
              QStringLiteral("Rang Verbandsring   Züchtername      V/Z  Vermes. Uhrzeit Uhr Diff  "
                             "m/min   Aspkt. Benennungen AS"));
    EXPECT_TRUE(QFile::exists(Datei(QStringLiteral("Preislst.txt"))));
    EXPECT_TRUE(QFile::exists(Datei(QStringLiteral("ZListe.txt"))));
    // Summary and sheets share the table; Kopf1 = 'Züchterliste' marks the pages of the summary.
    EXPECT_EQ(Zeilen(*Datenbank,
                     QStringLiteral("SELECT Kopf2 FROM Züchterzettel WHERE Kopf1<>'Züchterliste'")),
              QStringList({QStringLiteral("Züchter: 03 012 Müller, Hans")}));
    // The file name carries the fancier's numbers 03 and 012 from the heading above.
    EXPECT_TRUE(QFile::exists(Datei(QStringLiteral("Zettel/0000003.012"))));
}

// No at the question keeps the sheets of the previous run, in the table and in the folder.
TEST_F(Berechnungslauf, no_at_the_question_keeps_the_older_sheets)
{
    // One old sheet and one old summary page in the same table: the run must replace the second
    // and leave the first.
    Datenbank->Ausführen(QStringLiteral("INSERT INTO Züchterzettel (Kopf1, Zettel) VALUES "
                                        "('RV: alt', 'alt'), ('Züchterliste', 'alt')"));
    QDir().mkpath(Datei(QStringLiteral("Zettel")));
    DateiSchreiben(Datei(QStringLiteral("Zettel/0000003.012")), "alt");
    Wählen(QStringLiteral("1 "));
    QStringList gezeigt;
    Dialogfuehrer führer;
    const auto zeigen = [&](QWidget* fenster) {
        gezeigt << fenster->windowTitle();
        static_cast<frmVorschau*>(fenster)->cmdSchließen->click();
    };
    führer.Erwarten(QStringLiteral("frmVorschau"), zeigen);
    führer.Erwarten(QStringLiteral("frmVorschau"), zeigen);
    dialoge->Antworten({vbNo});

    fenster->mnuBerechnen->trigger();

    EXPECT_EQ(gezeigt,
              QStringList({QStringLiteral("Rangliste"), QStringLiteral("Züchterzusammenfassung")}));
    EXPECT_EQ(führer.gesehen.size(), 2);
    EXPECT_EQ(fenster->Tag(), QStringLiteral("ZL"));
    // The new summary starts with "ZÜC"; substr counts characters, so the Ü is one.
    EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT Kopf1 || '/' || substr(Zettel, 1, 3) "
                                                "FROM Züchterzettel ORDER BY rowid")),
              QStringList({QStringLiteral("RV: alt/alt"), QStringLiteral("Züchterliste/ZÜC")}));
    EXPECT_EQ(Dateiinhalt(Datei(QStringLiteral("Zettel/0000003.012"))), QByteArray("alt"));
}

TEST_F(Berechnungslauf, from_the_real_time_window_no_window_opens_and_the_cursor_stays_busy)
{
    EZLesenAktiv = true;
    AktFlugnummer = 1;
    fenster->ListeTag = QStringLiteral("F");
    Dialogfuehrer führer; // no window may open

    fenster->mnuBerechnen_Click();

    EXPECT_TRUE(führer.gesehen.isEmpty());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(fenster->Tag(), QStringLiteral("RL"));
    // Still one row, but another: the run replaces the old list and adds nothing to it.
    EXPECT_EQ(Preisliste().size(), 1);
    EXPECT_NE(Preisliste().value(0), QStringLiteral("vorher"));
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    // Override cursors are a stack of the whole application; without emptying it, later tests
    // would find a cursor left over where they expect none.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// Every end before the prize list leaves the pages of the previous run.
TEST_F(Berechnungslauf, ends_before_the_prize_list_with_their_messages)
{
    // The blocks build on one another: chosen race, changed rows and noted sites carry over, so
    // their order matters.
    Dialogfuehrer führer; // no window may open
    {
        SCOPED_TRACE("no race chosen");
        fenster->mnuBerechnen_Click();
        EXPECT_EQ(Meldung(), Ausrufezeichen + "Wählen Sie erst einen Flug aus dem Reiseplan aus");
        EXPECT_TRUE(gemessen.isEmpty());
    }
    {
        SCOPED_TRACE("no flight data");
        dialoge->meldungen.clear();
        Wählen(QStringLiteral("2 "));
        fenster->mnuBerechnen_Click();
        EXPECT_EQ(Meldung(), Ausrufezeichen + "Züchter- oder Taubenflugdaten sind leer!");
        // The chosen race becomes the current one even though the run ends.
        EXPECT_EQ(AktFlugnummer, 2);
        EXPECT_TRUE(gemessen.isEmpty());
    }
    {
        SCOPED_TRACE("loft measurement failed");
        dialoge->meldungen.clear();
        messungGelingt = false;
        Wählen(QStringLiteral("1 "));
        fenster->mnuBerechnen_Click();
        // The run adds no message of its own when the measurement fails.
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
        EXPECT_EQ(gemessen, QList<qint32>({reims}));
        // Back to success, so that a failed measurement cannot end the following runs.
        messungGelingt = true;
    }
    {
        SCOPED_TRACE("no clocked pigeon");
        dialoge->meldungen.clear();
        Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Uhrnummer=0"));
        fenster->mnuBerechnen_Click();
        EXPECT_EQ(Meldung(), Ausrufezeichen + "Im Flug sind keine konstatierte Tauben vorhanden!");
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    {
        SCOPED_TRACE("an arrival at the release time");
        dialoge->meldungen.clear();
        gemessen.clear();
        // Exactly 07:30, the release itself: the run refuses it like an earlier arrival. Uhrnummer
        // is still 0 from the block before, yet this message comes, so arrivals are checked before
        // the clocked pigeons; the empty `gemessen` puts the check before the measurement too.
        Datenbank->Ausführen(
            QStringLiteral("UPDATE Taubenflugdaten SET Ankunft=? WHERE TaubenID=?"),
            {QDateTime(QDate(2026, 5, 3), QTime(7, 30)), taubeNL});
        fenster->mnuBerechnen_Click();
        EXPECT_EQ(Meldung(), Ausrufezeichen +
                                 "Ankunft der Taube liegt vor dem Auflaß!\nZüchter: 03 012 Müller, "
                                 "Hans\nTaube: NL05  1234567m");
        EXPECT_TRUE(gemessen.isEmpty());
    }
    // Holds for the five runs together: none of them touched the list or the heading.
    EXPECT_EQ(Preisliste(), QStringList({QStringLiteral("vorher")}));
    EXPECT_EQ(Überschrift(), QStringLiteral("alt"));
    EXPECT_TRUE(führer.gesehen.isEmpty());
}

// From the real-time window the run asks nothing: a race without pigeons ends without a word.
TEST_F(Berechnungslauf, from_the_real_time_window_a_race_without_pigeons_ends_silently)
{
    EZLesenAktiv = true;
    // Race 2 is the one that ends in "... sind leer!" in the test above; with the flag set that
    // message stays away.
    AktFlugnummer = 2;
    Dialogfuehrer führer; // no window may open

    fenster->mnuBerechnen_Click();

    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_TRUE(führer.gesehen.isEmpty());
    EXPECT_TRUE(gemessen.isEmpty());
    EXPECT_EQ(Preisliste(), QStringList({QStringLiteral("vorher")}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// An arrival before the release stops the run with fancier and ring on every path: from the
// real-time window too, and for a pigeon whose sex is empty (Null).
TEST_F(Berechnungslauf, an_arrival_before_the_release_names_its_pigeon_on_every_path)
{
    struct Fall
    {
        const char* name;
        bool echtzeit;
        // An invalid QVariant stores NULL; the expected ring text then ends after the number,
        // without the letter.
        QVariant geschlecht;
        QString taube;
    };
    const QList<Fall> fälle{
        {"from the real-time window", true, QStringLiteral("m"), QStringLiteral("NL05  1234567m")},
        {"sex Null", false, QVariant(), QStringLiteral("NL05  1234567")},
    };
    Dialogfuehrer führer; // no window may open
    // Released at 07:30.
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Ankunft=? WHERE TaubenID=?"),
                         {QDateTime(QDate(2026, 5, 3), QTime(7, 29, 59)), taubeNL});
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET Geschlecht=? WHERE ID=?"),
                             {fall.geschlecht, taubeNL});
        EZLesenAktiv = fall.echtzeit;
        // Both ways of naming the race are set, the current number and the choice in the schedule,
        // so the cases differ just in flag and sex.
        AktFlugnummer = 1;
        Wählen(QStringLiteral("1 "));

        fenster->mnuBerechnen_Click();

        EXPECT_EQ(Meldung(), Ausrufezeichen +
                                 "Ankunft der Taube liegt vor dem Auflaß!\nZüchter: 03 012 "
                                 "Müller, Hans\nTaube: " +
                                 fall.taube);
    }
    EXPECT_TRUE(gemessen.isEmpty());
    EXPECT_EQ(Preisliste(), QStringList({QStringLiteral("vorher")}));
    EXPECT_TRUE(führer.gesehen.isEmpty());
}

// A result file that fails while it is written or when it is closed ends the run in its error
// message; that file and its stored pages stay as the previous run left them.
struct Dateifehlerfall
{
    // Becomes the end of the test's name, where googletest takes letters, digits and underscores.
    const char* name;
    const char* datei;
    // Writing to /dev/full fails as on a full disk; /dev/null takes what is written, so the error
    // comes at closing.
    const char* gerät;
    const char* meldung; // its beginning; %1 the passing file
    int vorschauen;      // the previews before the failing file
    const char* seiten;  // the stored pages of the file
};

// googletest finds it by its name and parameter type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Dateifehlerfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// Keeps the database and stubs of Berechnungslauf and adds the parameter that TEST_P needs.
class Ergebnisdateifehler : public Berechnungslauf,
                            public ::testing::WithParamInterface<Dateifehlerfall>
{
};

TEST_P(Ergebnisdateifehler, keeps_the_previous_file_and_its_pages)
{
    const Dateifehlerfall& fall = GetParam();
    Datenbank->Ausführen(QStringLiteral("INSERT INTO Züchterzettel (Kopf1, Zettel) VALUES "
                                        "('RV: alt', 'alt'), ('Züchterliste', 'alt')"));
    QDir().mkpath(Datei(QStringLiteral("Zettel")));
    const QString datei = Datei(QString::fromLatin1(fall.datei));
    DateiSchreiben(datei, "alt");
    // Prepared after the old file: the run writes to the same path with ".neu" first, and here
    // that leads to the device.
    Durchgangsdatei(datei, fall.gerät);
    const auto seiten = [this, &fall] {
        return Zeilen(*Datenbank, QString::fromUtf8(fall.seiten));
    };
    const QStringList vorher = seiten();
    Wählen(QStringLiteral("1 "));
    Dialogfuehrer führer;
    // The previews that come before the failure; the failing file shows none of its own.
    for (int i = 0; i < fall.vorschauen; ++i)
        führer.Erwarten(QStringLiteral("frmVorschau"), [](QWidget* vorschau) {
            static_cast<frmVorschau*>(vorschau)->cmdSchließen->click();
        });
    dialoge->Antworten({vbYes});

    fenster->mnuBerechnen->trigger();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    ASSERT_FALSE(dialoge->meldungen.isEmpty());
    // The question may have come up before, so the error is looked for as the last message. Just
    // its beginning is compared; the rest is left open.
    EXPECT_TRUE(dialoge->letzterText().startsWith(
        QString::fromUtf8(fall.meldung).arg(datei + QStringLiteral(".neu"))))
        << qPrintable(dialoge->letzterText());
    EXPECT_EQ(dialoge->meldungen.last().stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(Dateiinhalt(datei), QByteArray("alt"));
    // The link to the device must not stay behind as the passing file.
    EXPECT_FALSE(QFileInfo(datei + QStringLiteral(".neu")).isSymLink());
    EXPECT_EQ(seiten(), vorher);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

const char* const voll = "Fehler 61 ist in der Prozedur 'mnuBerechnen' aufgetreten!\n"
                         "Datenträger voll: %1";
// Ends at the bracket, so the reason behind it is left open.
const char* const unschließbar = "Fehler 75 ist in der Prozedur 'mnuBerechnen' aufgetreten!\n"
                                 "Fehler beim Zugriff auf Pfad/Datei: %1 (";
// Rows and heading in one list, since the run writes both with the prize list and both must stay.
const char* const preisliste =
    "SELECT Eintrag FROM Preisliste UNION ALL SELECT Überschrift FROM RV";
const char* const züchterliste =
    "SELECT Zettel FROM Züchterzettel WHERE Kopf1='Züchterliste' ORDER BY rowid";
const char* const zettel =
    "SELECT Kopf1 || Zettel FROM Züchterzettel WHERE Kopf1<>'Züchterliste' ORDER BY rowid";

// Three files with two devices each. The previews expected are 0, 1 and 2 in the order of the
// files, since each file is written before its own preview opens.
INSTANTIATE_TEST_SUITE_P(
    Berechnungslauf, Ergebnisdateifehler,
    ::testing::Values(
        Dateifehlerfall{"prize_list_full", "Preislst.txt", "/dev/full", voll, 0, preisliste},
        Dateifehlerfall{"prize_list_close", "Preislst.txt", "/dev/null", unschließbar, 0,
                        preisliste},
        Dateifehlerfall{"summary_full", "ZListe.txt", "/dev/full", voll, 1, züchterliste},
        Dateifehlerfall{"summary_close", "ZListe.txt", "/dev/null", unschließbar, 1, züchterliste},
        Dateifehlerfall{"sheet_full", "Zettel/0000003.012", "/dev/full", voll, 2, zettel},
        Dateifehlerfall{"sheet_close", "Zettel/0000003.012", "/dev/null", unschließbar, 2, zettel}),
    [](const ::testing::TestParamInfo<Dateifehlerfall>& info) { return info.param.name; });

TEST_F(Berechnungslauf, a_race_without_its_site_ends_in_the_error_message)
{
    Dialogfuehrer führer;
    // Flight rows of fancier and pigeon take the run past the message that they are empty; what it
    // misses comes later.
    Datenbank->Ausführen(
        QStringLiteral("INSERT INTO Züchterflugdaten (FlugNummer, ZüchterID) VALUES (8, ?)"),
        {müller});
    Datenbank->Ausführen(
        QStringLiteral(
            "INSERT INTO Taubenflugdaten (FlugNummer, ZüchterID, TaubenID) VALUES (8, ?, ?)"),
        {müller, taubeD123});
    // Outside the race schedule the run takes the current race.
    fenster->ListeTag = QStringLiteral("VZ");
    AktFlugnummer = 8;

    fenster->mnuBerechnen_Click();

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->meldungen[0].text.startsWith(
        QStringLiteral("Fehler 3021 ist in der Prozedur 'mnuBerechnen' aufgetreten!\n")))
        << qPrintable(dialoge->meldungen[0].text);
    // The error path takes back the busy cursor and, as 'vorher' shows, ends before the list is
    // replaced.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Preisliste(), QStringList({QStringLiteral("vorher")}));
}

} // namespace
