// The delete, reset and clean-up commands in the real main window, with scripted answers.

#include "Dateigrenze.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "FRMMAIN.h"
#include "Fehleranzeige.h"
#include "Fremdprogramm.h"
#include "Globale.h"
#include "Kleindatentraeger.h"
#include "Listeninhalt.h"
#include "Tabellenstand.h"
#include "Testeingriffe.h"
#include "Testverein.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// The second button, No or Cancel, is the default in all three styles, so pressing Enter without
// reading does not delete anything.
const int Löschfrage = vbYesNo | vbCritical | vbDefaultButton2;
const int LetzteWarnung = vbOKCancel | vbCritical | vbDefaultButton2;
const int Ringfrage = vbYesNo | vbExclamation | vbDefaultButton2;

// A message box as "style|title|text".
QString Box(int stil, const QString& text, const QString& titel = QStringLiteral("Brevolux"))
{
    // The last call fills %2 and %3 in a single pass, so a percent sequence inside the title is
    // not taken for a placeholder of the text.
    return QStringLiteral("%1|%2|%3").arg(stil).arg(titel, text);
}

// Runs the commands through the real menu entries, keys and buttons. Müller also flies in race 2,
// so a reset of race 1 has to leave rows of his behind, and the clock and stake rows must outlive
// the resets.
class Bereinigungsbefehle : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        Testverband v(*Datenbank);
        // race 2 has flight data too, and race 1 clock sets and stakes
        v.ZüchterImFlug(2, müller, 1);
        v.TaubeImFlug(2, müller, taubeD123);
        v.Einfügen(QStringLiteral("Uhren"),
                   {{"Flugnummer", 1}, {"ZüchterID", müller}, {"Uhrnummer", 1}});
        v.Einfügen(QStringLiteral("Geldsätze"),
                   {{"Flugnummer", 1}, {"ZüchterID", müller}, {"SpielNr", 1}});
        // The view is loaded after the inserts, and the tests start in the race schedule.
        Ansicht(QStringLiteral("F"));
    }

    // The pigeons of a fancier, as the list's "+" on his row shows them.
    void TaubenVon(qint32 züchterID)
    {
        // The pigeon view shows the pigeons of the current fancier, so he has to be set before the
        // view is switched.
        AktZüchterID = züchterID;
        Ansicht(QStringLiteral("T"));
    }

    QStringList Meldungen() const
    {
        QStringList texte;
        for (const auto& m : dialoge->meldungen)
            texte << Box(m.stil, m.text, m.titel);
        return texte;
    }

    QStringList Abfrage(const char* sql, const QVariantList& parameter = {})
    {
        // The SQL text contains table names with umlauts, so it is decoded as UTF-8.
        return Zeilen(*Datenbank, QString::fromUtf8(sql), parameter);
    }

    QStringList IDs(std::initializer_list<qint32> ids)
    {
        // As the result is compared with sorted queries, the IDs are passed in ascending order.
        QStringList texte;
        for (qint32 id : ids)
            texte << QString::number(id);
        return texte;
    }
};

// ---- season reset -------------------------------------------------------------------------

const QString ResetErste = QStringLiteral(
    "ALLE FLÜGE ZURÜCKSETZEN?\nEs werden alle Züchter- und Taubenflugdaten bereinigt/gelöscht!");

TEST_F(Bereinigungsbefehle, the_season_reset_is_offered_only_with_the_whole_schedule_marked)
{
    // Entering the schedule marks nothing, so the entry starts disabled; Ctrl+A marks every row
    // and enables it.
    EXPECT_FALSE(fenster->mnuAlleFluegeZurücksetzen->isEnabled());
    Taste(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(fenster->mnuAlleFluegeZurücksetzen->isEnabled());

    // one race marked: the entry goes off, and the handler itself asks nothing
    Taste(Qt::Key_Down);
    EXPECT_EQ(fenster->Liste->selectedItems().size(), 1);
    EXPECT_FALSE(fenster->mnuAlleFluegeZurücksetzen->isEnabled());
    const QStringList vorher = Tabellenstand(*Datenbank);
    // The handler is called directly because triggering a disabled action does nothing. It has to
    // check the marking itself, or this call would put its question.
    fenster->mnuAlleFluegeZurücksetzen_Click();

    // every row marked, but not the race schedule
    Wählen(QStringLiteral("1 "));
    fenster->mnuFZ->trigger();
    // Here every row is marked, but the rows are the fanciers of race 1. The handler must look at
    // the view as well as at the marking.
    fenster->Liste->selectAll();
    fenster->mnuAlleFluegeZurücksetzen_Click();

    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
}

TEST_F(Bereinigungsbefehle, the_season_reset_asks_twice_and_a_no_changes_nothing)
{
    const QStringList vorher = Tabellenstand(*Datenbank);
    Taste(Qt::Key_A, Qt::ControlModifier);

    // The answers are queued before the trigger, because the boxes are answered while the command
    // is still running.
    dialoge->Antworten({vbNo});
    fenster->mnuAlleFluegeZurücksetzen->trigger();
    dialoge->Antworten({vbYes, vbNo});
    fenster->mnuAlleFluegeZurücksetzen->trigger();

    // Three boxes come from two runs: the first ends at the first No, the second gets as far as
    // the second question. That question counts the seven rows of the schedule.
    EXPECT_EQ(Meldungen(),
              QStringList({Box(Löschfrage, ResetErste), Box(Löschfrage, ResetErste),
                           Box(Löschfrage, QStringLiteral("Wollen Sie jetzt alle Flugdaten von 7 "
                                                          "Flügen löschen?"))}));
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
}

TEST_F(Bereinigungsbefehle, the_season_reset_moves_every_release_into_this_year_at_midnight)
{
    Testverband v(*Datenbank);
    // The leap day has no counterpart in 2026 and is expected as 28 February; race 9 moves one
    // year ahead and loses its 09:30.
    v.Flug(7, reims, QDateTime(QDate(2024, 2, 29), QTime(10, 0)));
    v.Flug(9, reims, QDateTime(QDate(2025, 5, 14), QTime(9, 30)));
    // Loads the two new races into the list, so that Ctrl+A marks them and the second question
    // counts nine.
    Ansicht(QStringLiteral("F"));
    Taste(Qt::Key_A, Qt::ControlModifier);

    dialoge->Antworten({vbYes, vbYes});
    fenster->mnuAlleFluegeZurücksetzen->trigger();

    EXPECT_EQ(dialoge->meldungen.last().text,
              QStringLiteral("Wollen Sie jetzt alle Flugdaten von 9 Flügen löschen?"));
    // also race 8, which the schedule does not show; race 6 has no release date
    EXPECT_EQ(
        Abfrage("SELECT Nummer, Auflaß || '' FROM Flüge ORDER BY Nummer"),
        QStringList({"1|2026-05-03 00:00:00", "2|2026-03-08 00:00:00", "3|2026-09-20 00:00:00",
                     "4|2026-06-07 00:00:00", "5|2026-06-14 00:00:00", "6|Null",
                     "7|2026-02-28 00:00:00", "8|2026-07-01 00:00:00", "9|2026-05-14 00:00:00",
                     "99|2026-12-31 00:00:00"}));
    EXPECT_EQ(Abfrage("SELECT Count(*) FROM Züchterflugdaten"), QStringList{"0"});
    EXPECT_EQ(Abfrage("SELECT Count(*) FROM Taubenflugdaten"), QStringList{"0"});
    // The clock and stake rows refer to race 1 and have to survive although all its flight data
    // are gone.
    EXPECT_EQ(Abfrage("SELECT Flugnummer, ZüchterID FROM Uhren"),
              QStringList{QStringLiteral("1|%1").arg(müller)});
    EXPECT_EQ(Abfrage("SELECT Flugnummer, ZüchterID FROM Geldsätze"),
              QStringList{QStringLiteral("1|%1").arg(müller)});
    // The reset takes flight data, not pigeons: all four stay in the stock.
    EXPECT_EQ(Abfrage("SELECT Count(*) FROM Tauben"), QStringList{"4"});
    // the schedule is reloaded with the new dates
    EXPECT_EQ(fenster->Liste->count(), 9);
    EXPECT_TRUE(Zeilen(fenster->Liste).first().contains(QStringLiteral("'26 00:00")));
}

TEST_F(Bereinigungsbefehle, the_season_reset_of_an_empty_schedule_asks_with_0_and_resets_all)
{
    // Race 8 is the one the schedule does not show, so the list is empty while the table still
    // holds a race.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Flüge WHERE Nummer<>8"));
    Ansicht(QStringLiteral("F"));
    ASSERT_EQ(fenster->Liste->count(), 0);
    // With no rows to mark, the click is what makes the window look at the selection again. Zero
    // marked of zero rows counts as the whole schedule.
    QTest::mouseClick(fenster->Liste->viewport(), Qt::LeftButton);
    QCoreApplication::processEvents(); // the press is looked at once the list has handled it
    // A disabled entry would ignore the trigger and leave no message for last() to read, so the
    // test stops here in that case.
    ASSERT_TRUE(fenster->mnuAlleFluegeZurücksetzen->isEnabled());

    dialoge->Antworten({vbYes, vbYes});
    fenster->mnuAlleFluegeZurücksetzen->trigger();

    // The number in the question is that of the rows in the list, not of the races reset: it says
    // 0, and race 8 is moved to midnight all the same.
    EXPECT_EQ(dialoge->meldungen.last().text,
              QStringLiteral("Wollen Sie jetzt alle Flugdaten von 0 Flügen löschen?"));
    EXPECT_EQ(Abfrage("SELECT Count(*) FROM Züchterflugdaten"), QStringList{"0"});
    EXPECT_EQ(Abfrage("SELECT Nummer, Auflaß || '' FROM Flüge"),
              QStringList{"8|2026-07-01 00:00:00"});
}

TEST_F(Bereinigungsbefehle, a_failing_season_reset_reports_and_leaves_every_row)
{
    // Race 99 is refused when its date is to be changed, so the work done before that has to be
    // rolled back with it.
    Störung(*Datenbank, QStringLiteral("UPDATE ON Flüge WHEN OLD.Nummer=99"));
    const QStringList vorher = Tabellenstand(*Datenbank);
    Taste(Qt::Key_A, Qt::ControlModifier);

    dialoge->Antworten({vbYes, vbYes});
    fenster->mnuAlleFluegeZurücksetzen->trigger();

    // Two questions and one error box. The index below relies on there being three.
    ASSERT_EQ(dialoge->meldungen.size(), 3);
    EXPECT_TRUE(dialoge->meldungen[2].text.contains(
        QStringLiteral(" ist in der Prozedur 'mnuAlleFluegeZurücksetzen_Click' aufgetreten!\n")));
    EXPECT_TRUE(dialoge->meldungen[2].text.endsWith(
        QStringLiteral("Die Datenbank konnte den Vorgang nicht ausführen.")));
    EXPECT_EQ(dialoge->meldungen[2].stil, vbExclamation);
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
    EXPECT_TRUE(fenster->isVisible()); // the program goes on
}

// ---- all pigeons ----------------------------------------------------------------------------

TEST_F(Bereinigungsbefehle, all_pigeons_or_all_young_birds_go_after_two_questions)
{
    const QString alleErste = QStringLiteral(
        "VORSICHT!!!\nWollen Sie wirklich alle Taubendaten (auch Flugdaten) aller Züchter "
        "löschen?");
    const QString alleZweite = QStringLiteral(
        "Wenn Sie jetzt auf die Schaltfläche <OK> klicken, werden alle Taubendaten gelöscht.");
    const QString jungErste = QStringLiteral(
        "VORSICHT!!!\nWollen Sie wirklich den gesamten Jungtaubenbestand und die dazugehörigen "
        "Daten löschen?");
    const QString jungZweite = QStringLiteral("Wenn Sie jetzt auf die Schaltfläche <OK> klicken, "
                                              "werden alle Taubendaten von Jungtauben gelöscht.");
    // One run of the command: the young bird switch, the scripted answers, the boxes expected in
    // order and the rows left behind.
    struct Fall
    {
        const char* name;
        bool jung;
        QList<int> antworten;
        QStringList meldungen;
        QStringList tauben;          // left, by ID
        QStringList taubenflugdaten; // race|pigeon left
    };
    // The expected lists follow the sort order of the queries below, by pigeon ID and, for flight
    // data, by race first.
    const QStringList alle = IDs({taubeD123, taubeNL, taubeD45, taubeWeber});
    const QStringList alleFlugdaten{
        QStringLiteral("1|%1").arg(taubeD123), QStringLiteral("1|%1").arg(taubeNL),
        QStringLiteral("1|%1").arg(taubeD45), QStringLiteral("1|%1").arg(taubeWeber),
        QStringLiteral("2|%1").arg(taubeD123)};
    const QList<Fall> fälle{
        {"No", false, {vbNo}, {Box(Löschfrage, alleErste)}, alle, alleFlugdaten},
        {"Yes, then Cancel",
         false,
         {vbYes, vbCancel},
         {Box(Löschfrage, alleErste), Box(LetzteWarnung, alleZweite)},
         alle,
         alleFlugdaten},
        {"Yes, then OK",
         false,
         {vbYes, vbOK},
         {Box(Löschfrage, alleErste), Box(LetzteWarnung, alleZweite)},
         {},
         {}},
        {"young birds, Yes, then Cancel",
         true,
         {vbYes, vbCancel},
         {Box(Löschfrage, jungErste), Box(LetzteWarnung, jungZweite)},
         alle,
         alleFlugdaten},
        // the young birds of 2026 (Jahrgang 26) go with their flight data
        {"young birds, Yes, then OK",
         true,
         {vbYes, vbOK},
         {Box(Löschfrage, jungErste), Box(LetzteWarnung, jungZweite)},
         IDs({taubeD123, taubeNL}),
         {QStringLiteral("1|%1").arg(taubeD123), QStringLiteral("1|%1").arg(taubeNL),
          QStringLiteral("2|%1").arg(taubeD123)}},
    };
    // Each case from the same state, without a transaction of the test around its boxes.
    Datenbankstand stand(*Datenbank);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        // The answers are queued in the order of the questions; a case that stops at the first
        // question queues a single one.
        for (int antwort : fall.antworten)
            dialoge->antworten.enqueue(antwort);
        // The switch decides both the wording of the questions and which pigeons go, so it is set
        // before the trigger.
        fenster->mnuJungtauben->setChecked(fall.jung);

        fenster->mnuAlleTaubenLöschen->trigger();

        EXPECT_EQ(Meldungen(), fall.meldungen);
        EXPECT_EQ(Abfrage("SELECT ID FROM Tauben ORDER BY ID"), fall.tauben);
        EXPECT_EQ(Abfrage("SELECT Flugnummer, TaubenID FROM Taubenflugdaten "
                          "ORDER BY Flugnummer, TaubenID"),
                  fall.taubenflugdaten);
        // the fanciers stay in their races
        EXPECT_EQ(Abfrage("SELECT Count(*) FROM Züchterflugdaten"), QStringList{"4"});
        // The cases that answer OK really delete, so the tables are put back before the next case
        // expects its full stock.
        stand.Zurücksetzen();
    }
}

TEST_F(Bereinigungsbefehle, a_failing_delete_of_all_pigeons_is_passed_over_and_keeps_them_all)
{
    // Shows Müller's pigeons so that the reload has something to write into the status bar.
    TaubenVon(müller);
    Störung(*Datenbank, QStringLiteral("DELETE ON Tauben WHEN OLD.ID=%1").arg(taubeWeber));
    const QStringList vorher = Tabellenstand(*Datenbank);
    // With the bar emptied here, the text checked at the end can only come from the reload.
    fenster->StatusBar->clear();

    dialoge->Antworten({vbYes, vbOK});
    fenster->mnuAlleTaubenLöschen->trigger();

    // Just the two questions: a refusal by a trigger is swallowed, unlike the storage failures
    // tested below.
    EXPECT_EQ(dialoge->meldungen.size(), 2); // no error box
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
    // the list is reloaded all the same
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt : 3  Beringt: 1"));
}

// The database refuses the delete: the program lost its lock on the file, another program
// holds the write lock, the disk is full, the system refuses a write. The command passes over
// its failures, but each of these means that nothing was deleted: the clerk reads one message
// after the two questions, every pigeon stays, and the list is reloaded all the same.
TEST_F(Bereinigungsbefehle, a_refused_delete_of_all_pigeons_is_told_once_and_keeps_them_all)
{
    // Each cause is brought about for real in the switch below, and each is expected to be told
    // with its own error number.
    enum class Ursache { SperreVerloren, AnderesProgramm, DatenträgerVoll, Schreibfehler };
    const struct
    {
        const char* name;
        Ursache ursache;
        bool protokoll; // the program's log mode
        // The start of the message. For some causes a file or folder name follows that depends on
        // the run, so the rest is not compared.
        QString meldung;
    } fälle[] = {
        {"the lock on the file lost", Ursache::SperreVerloren, true,
         QStringLiteral("Fehler 3197 ist aufgetreten!\nDie Änderung wurde nicht gespeichert: Das "
                        "Programm hat seine Sperre auf die Datei \"")},
        {"another program holding the write lock", Ursache::AnderesProgramm, false,
         QStringLiteral("Fehler 3218 ist aufgetreten!\n") + Fehlertext(Fehlernummer::Gesperrt)},
        {"a full disk, rollback journal", Ursache::DatenträgerVoll, false,
         QStringLiteral("Fehler 61 ist aufgetreten!\nDatenträger voll: Im Ordner \"")},
        {"a full disk, log", Ursache::DatenträgerVoll, true,
         QStringLiteral("Fehler 61 ist aufgetreten!\nDatenträger voll: Im Ordner \"")},
        {"a write the system refuses", Ursache::Schreibfehler, false,
         QStringLiteral("Fehler 3043 ist aufgetreten!\n") +
             Fehlertext(Fehlernummer::Datenträgerfehler)},
    };
    int nummer = 0;
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The connection is closed before the database file is copied or opened anew, so each case
        // starts on a connection of its own.
        Datenbank.reset();
        QString datei = Datenbankdatei();
        // Declared outside the if so that the small disk lasts for the whole case; the database on
        // it is closed at the end of the loop body before the disk goes.
        std::optional<Kleindatenträger> platte;
        if (fall.ursache == Ursache::DatenträgerVoll) {
            const QString ordner = Datei(QStringLiteral("voll%1").arg(++nummer));
            platte.emplace(ordner, 4 * 1024 * 1024);
            ASSERT_EQ(platte->Fehler(), QString());
            datei = ordner + QStringLiteral("/Stamm.mdb");
            // The database is copied onto the small disk so that its journal or log has to find
            // room there too.
            ASSERT_TRUE(QFile::copy(Datenbankdatei(), datei));
        }
        Datenbank = std::make_unique<Datenbankverbindung>(datei);
        if (fall.protokoll)
            Datenbank->VorausprotokollFühren();
        // The snapshot and the view come before the disturbance, while the connection still works
        // normally.
        const QStringList vorher = Tabellenstand(*Datenbank);
        TaubenVon(müller);
        fenster->StatusBar->clear();
        std::unique_ptr<Fremdprogramm> anderes;
        std::optional<Dateigrenze> grenze;
        switch (fall.ursache) {
        // On POSIX systems a process loses its locks on a file as soon as it closes any descriptor
        // of it. The temporary QFile does so at the end of its statement. The -shm file exists
        // only while the log is in use, so this case needs the log mode.
        case Ursache::SperreVerloren:
            // A descriptor of the log's index opened and closed in the process.
            QFile(datei + QStringLiteral("-shm")).open(QIODevice::ReadOnly);
            break;
        case Ursache::AnderesProgramm:
            anderes = std::make_unique<Fremdprogramm>(datei);
            // BEGIN IMMEDIATE takes SQLite's write lock at once without changing anything. Reading
            // stays possible, so the list can still be reloaded.
            ASSERT_EQ(anderes->Ausführen(QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("ok"));
            // The program's wait for the lock ends at once.
            Testeingriffe::Setzen([](const QString& stelle, const QString&) {
                if (stelle == QLatin1String("Datenbank wartet"))
                    throw Fehler(Fehlernummer::Gesperrt);
            });
            break;
        case Ursache::DatenträgerVoll:
            // Filled only now, because the copy, the log and the snapshot above needed room
            // themselves.
            platte->Füllen(0);
            break;
        case Ursache::Schreibfehler:
            // Held in an optional so that it can be lifted right after the command, before the
            // checks.
            grenze.emplace(1024);
            break;
        }
        dialoge->meldungen.clear();
        dialoge->Antworten({vbYes, vbOK});

        fenster->mnuAlleTaubenLöschen->trigger();

        // The disturbances end before the checks, so that reading the tables is not hindered by
        // them and none reaches the next case.
        grenze.reset();
        Testeingriffe::Setzen({});
        if (anderes) {
            // The other program has to give up its write lock and end before the tables are
            // compared.
            EXPECT_EQ(anderes->Ausführen(QStringLiteral("COMMIT")), QStringLiteral("ok"));
            EXPECT_TRUE(anderes->Beenden());
        }
        // The two questions and a single message. A second one, for instance from the reload,
        // would break the count.
        ASSERT_EQ(dialoge->meldungen.size(), 3) << dialoge->texte().join('|').toStdString();
        EXPECT_TRUE(dialoge->meldungen[2].text.startsWith(fall.meldung))
            << dialoge->meldungen[2].text.toStdString();
        EXPECT_EQ(dialoge->meldungen[2].stil, vbExclamation);
        EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
        // The bar was emptied before the command, so this text shows that the list was reloaded
        // after the refusal.
        EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt : 3  Beringt: 1"));
        // Closes the database while the small disk it may lie on still exists.
        Datenbank.reset();
    }
}

// ---- race 99 stock update -------------------------------------------------------------------

TEST_F(Bereinigungsbefehle, the_stock_update_without_race_99_data_only_says_so)
{
    // The entry is enabled in this view, as the table of views further down lists; without that
    // the trigger would do nothing.
    Ansicht(QStringLiteral("VZ"));
    ASSERT_TRUE(fenster->mnuFlug99->isEnabled());
    const QStringList vorher = Tabellenstand(*Datenbank);

    fenster->mnuFlug99->trigger();

    // A single box with an OK button: the command looks for race 99 data first and does not put
    // its question when there are none.
    EXPECT_EQ(Meldungen(),
              QStringList{Box(vbOKOnly | vbInformation,
                              QStringLiteral("Der Taubenstamm konnte nicht aktualisiert werden,\n"
                                             "da in den Flugdaten kein 'Flug 99' vorhanden ist!\n"
                                             "Dieser wird allerdings benötigt um den Taubenstamm "
                                             "zu aktualisieren!"),
                              QStringLiteral("Keine neuen Tauben"))});
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
}

TEST_F(Bereinigungsbefehle, the_stock_update_deletes_the_unbasketed_pigeons_after_its_question)
{
    Testverband v(*Datenbank);
    // Not in race 99, so it has to go; it is missing from the expected list below.
    v.Taube(weber, QStringLiteral("D"), 25, 6013, 8); // not basketed
    const qint32 schmidtTaube = v.Taube(schmidt, QStringLiteral("D"), 24, 6013, 9);
    v.ZüchterImFlug(99, müller, 1);
    v.TaubeImFlug(99, müller, taubeD123);
    v.ZüchterImFlug(99, weber, 1);
    v.TaubeImFlug(99, weber, taubeWeber);
    Ansicht(QStringLiteral("VZ"));
    // Taken after all inserts, so that it shows the state a No has to leave.
    const QStringList vorher = Tabellenstand(*Datenbank);
    const QString frage = QStringLiteral(
        "ACHTUNG !!!\nWenn sie diesen Vorgang fortsetzen, dann wird der Taubenstamm\nvon jedem in "
        "'Flug 99' enthaltenen Züchter, mit den Tauben abgeglichen,\nund die die nicht "
        "enthaltenen Tauben gelöscht.\n\nWollen Sie den Vorgang vortsetzen, und die nicht "
        "enthaltenen Tauben löschen?");
    const QString titel = QStringLiteral("Taubenstamm aktualisieren?");

    dialoge->Antworten({vbNo});
    fenster->mnuFlug99->trigger();
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);

    dialoge->Antworten({vbYes});
    fenster->mnuFlug99->trigger();

    // The question comes once per run, and the closing message only after the Yes. Unlike the
    // other deletes, a single Yes is enough here.
    EXPECT_EQ(Meldungen(), QStringList({Box(vbYesNo | vbQuestion | vbDefaultButton2, frage, titel),
                                        Box(vbYesNo | vbQuestion | vbDefaultButton2, frage, titel),
                                        Box(vbOKOnly | vbInformation,
                                            QStringLiteral("Der Taubenstamm wurde angepasst!"))}));
    // Müller keeps his basketed pigeon, Weber his; Schmidt (between them) and Janssen are not
    // in race 99 and keep theirs
    EXPECT_EQ(Abfrage("SELECT ID FROM Tauben ORDER BY ID"),
              IDs({taubeD123, taubeWeber, schmidtTaube}));
    // with their flight data of race 1
    EXPECT_EQ(Abfrage("SELECT Count(*) FROM Taubenflugdaten WHERE TaubenID IN (?, ?)",
                      {taubeNL, taubeD45}),
              QStringList{"0"});
}

TEST_F(Bereinigungsbefehle, a_failing_stock_update_reports_and_leaves_every_pigeon)
{
    Testverband v(*Datenbank);
    v.ZüchterImFlug(99, müller, 1);
    v.TaubeImFlug(99, müller, taubeD123);
    // The refused pigeon is one of Müller's two unbasketed ones, so the update is certain to reach
    // it.
    Störung(*Datenbank, QStringLiteral("DELETE ON Tauben WHEN OLD.ID=%1").arg(taubeD45));
    Ansicht(QStringLiteral("VZ"));
    const QStringList vorher = Tabellenstand(*Datenbank);

    dialoge->Antworten({vbYes});
    fenster->mnuFlug99->trigger();

    // One question and the error box; the closing message about the adjusted stock must not appear
    // after a failure.
    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_TRUE(dialoge->meldungen[1].text.contains(
        QStringLiteral(" ist in der Prozedur 'mnuFlug99_Click' aufgetreten!\n")));
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
}

// ---- unringed pigeons -----------------------------------------------------------------------

TEST_F(Bereinigungsbefehle, the_unringed_delete_takes_the_current_fanciers_unringed_pigeons)
{
    Testverband v(*Datenbank);
    // a young bird of Müller without ring, and an unringed pigeon of Weber
    const qint32 jungOhneRing =
        v.Taube(müller, QStringLiteral("D"), 26, 6013, 300, {{"ERing", "FFFFFFFFFF"}});
    // Unringed like Müller's, but of another fancier: it is left in every case, as the command
    // keeps to the current one.
    const qint32 weberOhneRing =
        v.Taube(weber, QStringLiteral("D"), 24, 6013, 301, {{"ERing", "FFFFFFFFFF"}});
    const QString frage = QStringLiteral(
        "Sind Sie sicher, daß Sie alle Daten von unberingten Tauben löschen wollen?");
    struct Fall
    {
        const char* name;
        bool jung;
        int antwort;
        QStringList tauben;          // left, by ID
        QStringList taubenflugdaten; // pigeons left in races 1 and 2
        // Müller has four pigeons here. Yes removes NL and the young bird, leaving 2. With the
        // young bird switch on, the list shows D 45 and the ringless one, and 1 is left.
        int zeilen;                  // of the reloaded list
    };
    const QStringList alle =
        IDs({taubeD123, taubeNL, taubeD45, taubeWeber, jungOhneRing, weberOhneRing});
    // Sorted by race first, so the last entry is the flight of pigeon D 123 in race 2.
    const QStringList alleFlugdaten = IDs({taubeD123, taubeNL, taubeD45, taubeWeber, taubeD123});
    const Fall fälle[] = {
        {"No", false, vbNo, alle, alleFlugdaten, 4},
        // "0000000000" is no "FFFFFFFFFF": that pigeon stays
        {"Yes", false, vbYes, IDs({taubeD123, taubeD45, taubeWeber, weberOhneRing}),
         IDs({taubeD123, taubeD45, taubeWeber, taubeD123}), 2},
        {"young birds, Yes", true, vbYes,
         IDs({taubeD123, taubeNL, taubeD45, taubeWeber, weberOhneRing}), alleFlugdaten, 1},
    };
    Datenbankstand stand(*Datenbank);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        dialoge->Antworten({fall.antwort});
        // Set before the view is loaded, because the switch also decides which pigeons the list
        // shows.
        fenster->mnuJungtauben->setChecked(fall.jung);
        TaubenVon(müller);
        ASSERT_TRUE(fenster->mnuUnberingteLöschen->isEnabled());

        fenster->mnuUnberingteLöschen->trigger();

        EXPECT_EQ(Meldungen(), QStringList{Box(Löschfrage, frage)});
        EXPECT_EQ(Abfrage("SELECT ID FROM Tauben ORDER BY ID"), fall.tauben);
        EXPECT_EQ(Abfrage("SELECT TaubenID FROM Taubenflugdaten ORDER BY Flugnummer, TaubenID"),
                  fall.taubenflugdaten);
        EXPECT_EQ(fenster->Liste->count(), fall.zeilen);
        // Brings the deleted pigeons back, since each case expects the full stock at its start.
        stand.Zurücksetzen();
    }
}

TEST_F(Bereinigungsbefehle, the_unringed_delete_of_an_empty_list_asks_nothing)
{
    // Schmidt has no pigeons in the base data, so there is nothing to ask about and no box may
    // open.
    TaubenVon(schmidt);
    ASSERT_EQ(fenster->Liste->count(), 0);
    fenster->mnuUnberingteLöschen->trigger();
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Bereinigungsbefehle, a_failing_unringed_delete_reports_and_leaves_every_pigeon)
{
    TaubenVon(müller);
    // The refusal hits the flight data of the unringed pigeon, so the test shows that the pigeon
    // itself stays when its flights cannot be deleted.
    Störung(*Datenbank,
            QStringLiteral("DELETE ON Taubenflugdaten WHEN OLD.TaubenID=%1").arg(taubeNL));
    const QStringList vorher = Tabellenstand(*Datenbank);

    dialoge->Antworten({vbYes});
    fenster->mnuUnberingteLöschen->trigger();

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_TRUE(dialoge->meldungen[1].text.contains(
        QStringLiteral(" ist in der Prozedur 'mnuUnberingteLöschen_Click' aufgetreten!\n")));
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
}

// ---- race reset -----------------------------------------------------------------------------

QString Flugfrage(int flug)
{
    return QStringLiteral("Sie beabsichtigen alle Züchter- und Taubenflugdaten vom Flug %1 zu "
                          "löschen!\nWollen Sie es tatsächlich tun?")
        .arg(flug);
}

TEST_F(Bereinigungsbefehle, the_race_reset_in_the_schedule_needs_a_chosen_race)
{
    const QStringList vorher = Tabellenstand(*Datenbank);

    // No row has been chosen since the schedule was loaded, so the command gives a hint instead of
    // its question.
    fenster->mnuZurücksetzen->trigger();

    EXPECT_EQ(Meldungen(), QStringList{Box(vbOKOnly | vbExclamation,
                                           QStringLiteral("Wählen Sie erst einen Flug aus."))});
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
}

TEST_F(Bereinigungsbefehle, the_race_reset_deletes_the_races_flight_data_and_selects_it_again)
{
    const QStringList vorher = Tabellenstand(*Datenbank);
    // A number other than that of the chosen row, so that the check after the No can tell whether
    // the command has taken it over.
    AktFlugnummer = 5;
    // The blank after the digit keeps a race number that merely begins with 1 from matching.
    Wählen(QStringLiteral("1 "));
    dialoge->Antworten({vbNo});
    fenster->mnuZurücksetzen->trigger();
    EXPECT_EQ(AktFlugnummer, 1); // taken from the row, also when the answer is No
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);

    // The row is chosen anew, so the second run does not depend on what the first one left
    // selected.
    Wählen(QStringLiteral("1 "));
    dialoge->Antworten({vbYes});
    fenster->mnuZurücksetzen->trigger();

    const QString titel = QStringLiteral("Flüg zurücksetzen");
    EXPECT_EQ(Meldungen(), QStringList({Box(Löschfrage, Flugfrage(1), titel),
                                        Box(Löschfrage, Flugfrage(1), titel)}));
    // Without a WHERE clause the query shows the whole table: race 1's rows are gone and Müller's
    // row in race 2 is untouched.
    EXPECT_EQ(Abfrage("SELECT Flugnummer, ZüchterID FROM Züchterflugdaten"),
              QStringList{QStringLiteral("2|%1").arg(müller)});
    EXPECT_EQ(Abfrage("SELECT Flugnummer, TaubenID FROM Taubenflugdaten"),
              QStringList{QStringLiteral("2|%1").arg(taubeD123)});
    // the race, its clock sets and stakes stay
    EXPECT_EQ(Abfrage("SELECT Count(*) FROM Flüge WHERE Nummer=1"), QStringList{"1"});
    EXPECT_EQ(Abfrage("SELECT Count(*) FROM Uhren"), QStringList{"1"});
    EXPECT_EQ(Abfrage("SELECT Count(*) FROM Geldsätze"), QStringList{"1"});
    // The list is reloaded after the reset, so the command has to find the race again and select
    // it. The pointer is checked before it is used.
    ASSERT_NE(fenster->Liste->currentItem(), nullptr);
    EXPECT_TRUE(fenster->Liste->currentItem()->isSelected());
    EXPECT_TRUE(fenster->Liste->currentItem()->text().startsWith(QStringLiteral("1    Reims")));
}

TEST_F(Bereinigungsbefehle, the_race_reset_in_a_race_view_resets_the_race_shown)
{
    Wählen(QStringLiteral("1 "));
    fenster->mnuFZ->trigger();
    ASSERT_EQ(fenster->Liste->count(), 3);
    ASSERT_TRUE(fenster->mnuZurücksetzen->isEnabled());

    dialoge->Antworten({vbYes});
    // The keystroke goes to the window, so this also covers the shortcut Ctrl+Z of the menu entry.
    // No row is chosen first, because the view already belongs to a race.
    QTest::keyClick(fenster.get(), Qt::Key_Z, Qt::ControlModifier);

    EXPECT_EQ(Meldungen(),
              QStringList{Box(Löschfrage, Flugfrage(1), QStringLiteral("Flüg zurücksetzen"))});
    EXPECT_EQ(Abfrage("SELECT Flugnummer FROM Züchterflugdaten"), QStringList{"2"});
    // The view stays on the race just reset; its list is empty because the fancier rows were
    // deleted.
    EXPECT_EQ(fenster->ListeTag, QStringLiteral("FZ"));
    EXPECT_EQ(fenster->Liste->count(), 0);
}

TEST_F(Bereinigungsbefehle, a_failing_race_reset_reports_and_leaves_every_row)
{
    // The trigger refuses one pigeon of race 1, and the rows deleted before it have to come back.
    Störung(*Datenbank,
            QStringLiteral("DELETE ON Taubenflugdaten WHEN OLD.TaubenID=%1").arg(taubeWeber));
    const QStringList vorher = Tabellenstand(*Datenbank);
    Wählen(QStringLiteral("1 "));

    dialoge->Antworten({vbYes});
    fenster->mnuZurücksetzen->trigger();

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_TRUE(dialoge->meldungen[1].text.contains(
        QStringLiteral(" ist in der Prozedur 'mnuZurücksetzen_Click' aufgetreten!\n")));
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
}

TEST_F(Bereinigungsbefehle, the_clean_ups_are_offered_in_their_views)
{
    struct Fall
    {
        const char* ansicht;
        bool flug99, unberingte, zurücksetzen;
    };
    // The stock update belongs to the fancier list, the unringed delete to the pigeon list, and
    // the race reset to the schedule and two of the race views.
    const Fall fälle[] = {
        {"VZ", true, false, false},  {"T", false, true, false},  {"O", false, false, false},
        {"F", false, false, true},   {"FZ", false, false, true}, {"FT", false, false, true},
        {"FF", false, false, false},
    };
    for (const Fall& fall : fälle) {
        Ansicht(QString::fromLatin1(fall.ansicht));
        EXPECT_EQ(fenster->mnuFlug99->isEnabled(), fall.flug99) << fall.ansicht;
        EXPECT_EQ(fenster->mnuUnberingteLöschen->isEnabled(), fall.unberingte) << fall.ansicht;
        EXPECT_EQ(fenster->mnuZurücksetzen->isEnabled(), fall.zurücksetzen) << fall.ansicht;
        // Deleting all pigeons does not depend on the view, so it has no column in the table.
        EXPECT_TRUE(fenster->mnuAlleTaubenLöschen->isEnabled()) << fall.ansicht;
    }
}

// ---- ring delete ----------------------------------------------------------------------------

// Müller's pigeons in list order: D 45 (ring "0000000000"), D 123 (ring), NL (no ring).
const QString ZeileD45 =
    QStringLiteral("  D     6013      26         45     0000000000      ABC 1234567890");
// The ring begins after 36 characters in all three lines, also where the sex is blank or the
// country has two letters; the delete rewrites a line from that position on.
const QString ZeileD123 =
    QStringLiteral("  D     6013      21        123  w  1A2B3C4D5E       123/45 67.890");
const QString ZeileNL =
    QStringLiteral(" NL               05    1234567  m  FFFFFFFFFF                    ");

TEST_F(Bereinigungsbefehle, the_ring_delete_of_the_current_pigeon_asks_and_rewrites_its_line)
{
    TaubenVon(müller);
    // Fixes the starting order, because the checks below compare the list as a whole.
    ASSERT_EQ(Zeilen(fenster->Liste), QStringList({ZeileD45, ZeileD123, ZeileNL}));
    ASSERT_TRUE(fenster->Cmd[5]->isEnabled());
    Wählen(QStringLiteral("D     6013      21"));

    dialoge->Antworten({vbNo});
    // The keypad minus and the button are two ways to the same command, so both have to bring the
    // same question.
    Taste(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Zeilen(fenster->Liste), QStringList({ZeileD45, ZeileD123, ZeileNL}));
    EXPECT_EQ(Abfrage("SELECT ERing FROM Tauben WHERE ID=?", {taubeD123}),
              QStringList{"1A2B3C4D5E"});

    dialoge->Antworten({vbYes});
    QTest::mouseClick(fenster->Cmd[5], Qt::LeftButton);

    const QString frage =
        QStringLiteral("Ring von der Taube\nD     6013      21        123  w\nwirklich löschen?");
    EXPECT_EQ(Meldungen(), QStringList({Box(Ringfrage, frage), Box(Ringfrage, frage)}));
    // Only the line of the chosen pigeon differs: F's in the ring column and blanks where the ring
    // info stood.
    EXPECT_EQ(Zeilen(fenster->Liste),
              QStringList({ZeileD45,
                           QStringLiteral("  D     6013      21        123  w  FFFFFFFFFF"
                                          "                    "),
                           ZeileNL}));
    // Lowered from 1 to 0, while the total stays at 3 because no pigeon is deleted.
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt : 3  Beringt: 0"));
    // the pigeon keeps its record and ring number
    EXPECT_EQ(Abfrage("SELECT ID, Land, Jahrgang, Verband, LfdNr, Geschlecht, ERing, RingInfo "
                      "FROM Tauben WHERE LfdNr=123"),
              QStringList{QStringLiteral("%1|D|21|6013|123|w|FFFFFFFFFF|").arg(taubeD123)});
    // The line is rewritten in place, so the current row does not move.
    EXPECT_EQ(fenster->Liste->currentRow(), 1);
}

TEST_F(Bereinigungsbefehle, a_current_pigeon_without_a_counted_ring_is_passed_over_silently)
{
    TaubenVon(müller);
    const QStringList vorher = Tabellenstand(*Datenbank);
    // The first pigeon has a ring of zeros, the second the F's that stand for none. Neither is in
    // the ringed count, so the command ends before its question.
    for (const char* zeile : {"D     6013      26", "NL"}) {
        Wählen(QString::fromUtf8(zeile));
        Taste(Qt::Key_Minus, Qt::KeypadModifier);
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(Tabellenstand(*Datenbank), vorher);
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt : 3  Beringt: 1"));
}

// Gives Müller two more ringed pigeons, so that marking several lines covers rings to delete, a
// ring to keep and lines without a counted ring.
class Ringe : public Bereinigungsbefehle
{
protected:
    void SetUp() override
    {
        Bereinigungsbefehle::SetUp();
        Testverband v(*Datenbank);
        d200 = v.Taube(müller, QStringLiteral("D"), 21, 6013, 200, {{"ERing", "00000000AB"}});
        d300 = v.Taube(müller, QStringLiteral("D"), 22, 6013, 300,
                       {{"ERing", "ABCDEF0123"}, {"RingInfo", "0491234567891"}});
        // The list was loaded before these inserts, so it has to be loaded again to show them.
        TaubenVon(müller);
        // D 45, D 123, D 200, D 300, NL
        EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt : 5  Beringt: 3"));
    }

    void ZeilenMarkieren(std::initializer_list<int> zeilen)
    {
        // Lines marked earlier would otherwise be deleted along with the given ones.
        fenster->Liste->clearSelection();
        for (int i : zeilen)
            fenster->Liste->item(i)->setSelected(true);
    }

    qint32 d200 = 0, d300 = 0;
};

TEST_F(Ringe, the_ring_delete_of_marked_pigeons_skips_those_without_a_ring)
{
    const QStringList vorher = Zeilen(fenster->Liste);
    // Rows 0 and 4 have no counted ring. The question still speaks of 4 pigeons, as it counts the
    // marked lines, but only rows 1 and 2 are changed.
    ZeilenMarkieren({0, 1, 2, 4}); // D 300 stays unmarked
    const QString frage = QStringLiteral(
        "Sind Sie sicher, daß Sie die Ringe von 4 markierten Tauben löschen wollen?");

    dialoge->Antworten({vbNo});
    Taste(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Zeilen(fenster->Liste), vorher);

    dialoge->Antworten({vbYes});
    // Calls the button's handler directly with its index, as a second way besides the key.
    fenster->Cmd_Click(5);

    EXPECT_EQ(Meldungen(), QStringList({Box(Ringfrage, frage), Box(Ringfrage, frage)}));
    EXPECT_EQ(Zeilen(fenster->Liste),
              QStringList({vorher[0],
                           QStringLiteral("  D     6013      21        123  w  FFFFFFFFFF"
                                          "                    "),
                           QStringLiteral("  D     6013      21        200     FFFFFFFFFF"
                                          "                    "),
                           vorher[3], vorher[4]}));
    // A deleted ring leaves its ring info as empty text, unlike the Null of pigeon 1234567. The
    // ring of zeros keeps its info, as it was skipped.
    EXPECT_EQ(Abfrage("SELECT LfdNr, ERing, RingInfo FROM Tauben WHERE ZüchterID=? ORDER BY LfdNr",
                      {müller}),
              QStringList({"45|0000000000|ABC1234567890", "123|FFFFFFFFFF|", "200|FFFFFFFFFF|",
                           "300|ABCDEF0123|0491234567891", "1234567|FFFFFFFFFF|Null"}));
    // progress over, its status text back and lowered by the two rings
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt : 5  Beringt: 1"));
    // The bar has to be back at its resting value once the last line is done.
    EXPECT_EQ(fenster->Laufbalke->value(), 0);
}

TEST_F(Ringe, a_failing_ring_delete_removes_no_ring_and_rewrites_no_line)
{
    const QStringList vorher = Zeilen(fenster->Liste);
    const QStringList stand = Tabellenstand(*Datenbank);
    // The lines are worked from the last one up, so D 300 and D 200 have lost their rings by the
    // time D 123 is refused. Both have to get them back.
    Störung(*Datenbank, QStringLiteral("UPDATE ON Tauben WHEN OLD.ID=%1").arg(taubeD123));
    Taste(Qt::Key_A, Qt::ControlModifier);

    dialoge->Antworten({vbYes});
    Taste(Qt::Key_Minus, Qt::KeypadModifier);

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_TRUE(dialoge->meldungen[1].text.contains(
        QStringLiteral(" ist in der Prozedur 'RingLöschen' aufgetreten!\n")));
    EXPECT_EQ(Tabellenstand(*Datenbank), stand);
    // Lines and status text may change only when the whole delete has succeeded; otherwise the
    // list would show rings as gone that the database still holds.
    EXPECT_EQ(Zeilen(fenster->Liste), vorher);
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt : 5  Beringt: 3"));
}

} // namespace
