/*
 * Tests the dialog that edits a fancier's data in a race: the number of pigeons set, three rows
 * for clock sets and the stakes of five games. Most tests build the dialog directly and use its
 * boxes and buttons; those for real typing open it modally through ZüchterflugdatenBearbeiten,
 * with the steps queued in a Dialogfuehrer beforehand. Answers to questions are queued before the
 * click that raises them. Results are read from the database with Uhren, Geldsätze and Gesetzt,
 * and from the main window's tag, which is "Neu" after adding, the fancier's key after a save, and
 * empty once he has been removed.
 */
#include "Bedienzeichen.h"
#include "frmFZ.h"
#include "Abwarten.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Datumzeitfeld.h"
#include "Dialogfuehrer.h"
#include "Globale.h"
#include "Protokollmitschnitt.h"
#include "Testverband.h"
#include "Zuechterflugdatenumgebung.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString entfernen =
    QStringLiteral("Sie haben noch keine Daten für einen neuen Züchter eingegeben!\n"
                   "Möchten Sie, daß der Züchter jetzt aus den Flugdaten gelöscht wird?");
// The second button, No, is the default, so pressing Enter without reading does not delete the
// fancier from the race.
const int entfernenStil = vbYesNo | vbExclamation | vbDefaultButton2;
// Müller's line in the race's fancier view.
const QString müllerzeile = QStringLiteral("        03 012    Müller                   3");

// The month comes before the day here, unlike in the texts of the boxes: am(3, 5, 6, 0) is 05.03.
// at 06:00.
QDateTime am(int monat, int tag, int stunde, int minute, int sekunde = 0, int jahr = 2025)
{
    return QDateTime(QDate(jahr, monat, tag), QTime(stunde, minute, sekunde));
}

class frmFZTest : public Zuechterflugdatenumgebung
{
protected:
    void TearDown() override
    {
        // Both globals outlive the test, so they are reset for tests that expect no race or
        // fancier to be chosen.
        AktFlugnummer = 0;
        AktZüchterID = 0;
        Zuechterflugdatenumgebung::TearDown();
    }

    // As the main window opens it on Müller's line of race `flug`: "Neu" right after adding
    // him, "" to edit.
    std::unique_ptr<frmFZ> Öffnen(int flug, const QString& tag = {})
    {
        Vorbereiten(flug, tag);
        return std::make_unique<frmFZ>();
    }

    void Vorbereiten(int flug, const QString& tag)
    {
        // Kept apart from Öffnen because the modal tests need the same setting but let
        // ZüchterflugdatenBearbeiten create the dialog. The race number must fit into 8 bits.
        AktFlugnummer = static_cast<quint8>(flug);
        AktZüchterID = müller;
        hauptfenster.tag = tag;
        hauptfenster.schlüssel = müller;
        hauptfenster.zeile = müllerzeile;
    }

    // The texts of the clock rows, the boxes of a row joined with "|"; a disabled box in [].
    static QStringList Uhrenzeilen(const frmFZ& d)
    {
        QStringList zeilen;
        for (int i = 0; i < frmFZ::Zeilen; ++i) {
            QStringList texte;
            // The element type is written out because the date and time boxes are of a class
            // derived from QLineEdit, and a plain list of mixed pointers would not compile. A
            // closed empty row reads "|[]|[]|[]|[]|[]": the number box itself stays open.
            for (const QLineEdit* feld : std::initializer_list<const QLineEdit*>{
                     d.Uhrnummer[i], d.GestelltD[i], d.GestelltZ[i], d.KontrolleD[i],
                     d.KontrolleZ[i], d.Kontrollschlag[i]})
                texte << (feld->isEnabled() ? feld->text()
                                            : QLatin1Char('[') + feld->text() + QLatin1Char(']'));
            zeilen << texte.join(QLatin1Char('|'));
        }
        return zeilen;
    }

    // The stake boxes that are not empty, as "game/field=text".
    static QStringList Einsätze(const frmFZ& d)
    {
        QStringList texte;
        for (int n = 1; n <= 5; ++n) {
            // Field numbers run through the kinds of stake: 0 to 8 for K1 to K9, 9 to 12 for Poul,
            // 13 to 16 for Sieg, then 17 Toto, 18 SerieA and 19 SerieB. "1/11=7" is thus 7 on
            // Poul3 of game 1.
            for (int f = 0; f < 20; ++f) {
                if (!d.Geldfeld(n, f)->text().isEmpty())
                    texte << QStringLiteral("%1/%2=%3").arg(n).arg(f).arg(d.Geldfeld(n, f)->text());
            }
        }
        return texte;
    }

    // A clock row filled as typed and left.
    static void Uhr(frmFZ& d, int i, const QString& nummer, const QString& gestellt,
                    const QString& kontrolle, const QString& schlag)
    {
        // Fills boxes only, while the fixture's method of the same name writes to the database.
        // "12.05 08:00:00" is split into its first 5 characters for the date and those from index
        // 6 on for the time. setText puts the texts in complete, so completing typed digits is not
        // covered by this.
        d.Uhrnummer[i]->setText(nummer);
        d.GestelltD[i]->setText(gestellt.left(5));
        d.GestelltZ[i]->setText(gestellt.mid(6));
        d.KontrolleD[i]->setText(kontrolle.left(5));
        d.KontrolleZ[i]->setText(kontrolle.mid(6));
        d.Kontrollschlag[i]->setText(schlag);
    }

    using Zuechterflugdatenumgebung::Uhr;
};

} // namespace

// Loading.

TEST_F(frmFZTest, a_fancier_new_to_the_race_gets_0_pigeons_and_closed_clock_rows)
{
    // Without pigeons and with no stored number, the dialog has to come up with the 0 itself.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Taubenflugdaten WHERE Flugnummer=3"));
    Datenbank->Ausführen(
        QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=NULL WHERE Flugnummer=3"));
    auto d = Öffnen(3, QStringLiteral("Neu"));

    EXPECT_EQ(d->windowTitle(), QStringLiteral("Züchterflugdaten"));
    // Cut out of the line of the main window: the spaces in front and the pigeon count at the end
    // are gone.
    EXPECT_EQ(d->Überschrift->text(), QStringLiteral("03 012    Müller"));
    EXPECT_EQ(d->TGesetzt->text(), QStringLiteral("0"));
    EXPECT_EQ(Uhrenzeilen(*d), QStringList(3, QStringLiteral("|[]|[]|[]|[]|[]")));
    EXPECT_TRUE(Einsätze(*d).isEmpty());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu")); // for the cancel
    // the stake boxes by their control names
    const QList<QPair<QString, QLineEdit*>> namen{
        {"KlasseG1(0)", d->Geldfeld(1, 0)}, {"KlasseG2(8)", d->Geldfeld(2, 8)},
        {"PoulG3(2)", d->Geldfeld(3, 11)},  {"SiegG4(3)", d->Geldfeld(4, 16)},
        {"TotoG5", d->Geldfeld(5, 17)},     {"SerieAG1", d->Geldfeld(1, 18)},
        {"SerieBG2", d->Geldfeld(2, 19)}};
    // Boxes of a group carry their index from 0 in the name; Toto and the two series, one per
    // game, have none.
    for (const auto& [name, feld] : namen)
        EXPECT_EQ(d->findChild<QLineEdit*>(name), feld) << name.toStdString();
}

TEST_F(frmFZTest, the_three_lowest_clocks_are_shown_and_a_clock_in_use_keeps_its_number)
{
    // Stored out of order, so the dialog must sort them: of 0, 2, 3 and 4 the first three are
    // shown. The clock number is also the minute of the set time, which shows whether a row got
    // the times of its own clock.
    for (int nummer : {4, 2, 0, 3})
        Uhr(1, müller, nummer, am(3, 5, 6, nummer, 30, 2024), am(3, 6, 19, 0, 0, 2024),
            QTime(19, 0, 5));
    // a clocked pigeon on clock 2, an unclocked one carrying 0
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Uhrnummer=2 WHERE "
                                        "Flugnummer=1 AND TaubenID=?"),
                         {jung});
    // Only a clocked pigeon locks the number of its clock set. Clock 0 stays open although this
    // pigeon carries 0, and for clock 2 only the number is locked, not its dates and times.
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Uhrnummer=0 WHERE "
                                        "Flugnummer=1 AND TaubenID=?"),
                         {alt});
    // The 0 on K9 must come up as an empty box. Game 6 lies beyond the five games that have boxes
    // here.
    Einsatzzeile(1, müller, 1, {{"K1", 12}, {"K9", 0}, {"Poul3", 7}, {"SerieB", 1}});
    Einsatzzeile(1, müller, 5, {{"Sieg4", 250}, {"Toto", 3}, {"SerieA", 2}});
    Einsatzzeile(1, müller, 6, {{"K1", 8}});

    auto d = Öffnen(1);

    // clock 4 is not shown; the year is dropped
    EXPECT_EQ(Uhrenzeilen(*d), QStringList({"0|05.03|06:00:30|06.03|19:00:00|19:00:05",
                                            "[2]|05.03|06:02:30|06.03|19:00:00|19:00:05",
                                            "3|05.03|06:03:30|06.03|19:00:00|19:00:05"}));
    EXPECT_EQ(Einsätze(*d),
              QStringList({"1/0=12", "1/11=7", "1/19=1", "5/16=250", "5/17=3", "5/18=2"}));
    EXPECT_EQ(d->TGesetzt->text(), QStringLiteral("3"));
    EXPECT_TRUE(d->GestelltD[0]->isEnabled());
}

TEST_F(frmFZTest, a_fancier_gone_from_the_race_is_reported_and_only_the_heading_shown)
{
    Uhr(1, müller, 1, am(3, 5, 6, 0), am(3, 6, 19, 0), QTime(19, 0, 5));
    // Takes the fancier out of the race after his line was chosen, as happens when the list on the
    // screen is out of date.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Züchterflugdaten WHERE Flugnummer=1"));

    auto d = Öffnen(1);

    // The name is taken from the line together with the spaces around it, hence the gap in the
    // text.
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Züchter    Müller") + QString(12, u' ') +
                          QStringLiteral("nicht gefunden !\nAktualisieren Sie evtl. Ansicht "
                                         "der Liste.")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(d->Überschrift->text(), QStringLiteral("03 012    Müller"));
    EXPECT_EQ(d->TGesetzt->text(), QString());
    // The clock stored above is not shown either: the load stops at the missing fancier.
    EXPECT_EQ(Uhrenzeilen(*d), QStringList(3, QStringLiteral("|[]|[]|[]|[]|[]")));
}

TEST_F(frmFZTest, a_clock_number_opens_its_row_and_deleting_it_closes_the_row_keeping_the_texts)
{
    Uhr(2, müller, 5, am(3, 5, 6, 0), am(3, 6, 19, 0), QTime(19, 0, 5));
    auto d = Öffnen(2);
    ASSERT_EQ(Uhrenzeilen(*d)[0], QStringLiteral("5|05.03|06:00:00|06.03|19:00:00|19:00:05"));

    // Closing a row only turns its boxes off. A number deleted by mistake can be typed again
    // without entering the times anew.
    d->Uhrnummer[0]->clear();
    EXPECT_EQ(Uhrenzeilen(*d)[0],
              QStringLiteral("|[05.03]|[06:00:00]|[06.03]|[19:00:00]|[19:00:05]"));
    d->Uhrnummer[0]->setText(QStringLiteral("7"));
    EXPECT_EQ(Uhrenzeilen(*d)[0], QStringLiteral("7|05.03|06:00:00|06.03|19:00:00|19:00:05"));
    // A row without a stored clock opens with empty boxes, shown here without the brackets.
    d->Uhrnummer[2]->setText(QStringLiteral("1"));
    EXPECT_EQ(Uhrenzeilen(*d)[2], QStringLiteral("1|||||"));
}

// OK.

TEST_F(frmFZTest, a_failed_check_shows_its_message_and_puts_the_focus_on_its_box)
{
    struct Fall
    {
        const char* name;
        // Spoils one thing in a dialog that would otherwise pass all checks.
        std::function<void(frmFZ&)> ändern;
        QString text;
        QString titel;
        const char* feld;
        // The text expected in the focused box; when empty it is not checked.
        QString feldtext;
    };
    const QString programm = QStringLiteral("Brevolux");
    const QList<Fall> fälle{
        {"empty pigeons set", [](frmFZ& d) { d.TGesetzt->clear(); },
         QStringLiteral("Anzahl der gesetzten Tauben darf nicht Null sein !!!"),
         QStringLiteral("Eingabefehler"), "TGesetzt", QStringLiteral("0")},
        {"no clock", [](frmFZ& d) { d.Uhrnummer[0]->clear(); },
         QStringLiteral("Es muß zumindest ein Uhrensatz vorhanden sein!"), programm, "Uhrnummer(0)",
         QString()},
        {"second row's check date",
         [](frmFZ& d) {
             // The row is complete apart from 31.04., a day that does not exist, so the message
             // can only come from the check date.
             Uhr(d, 1, QStringLiteral("2"), QStringLiteral("12.05 08:00:00"),
                 QStringLiteral("31.04 20:00:00"), QStringLiteral("20:00:00"));
         },
         QStringLiteral("Falsches Datum-format$ !!!"), QStringLiteral("Eingabefehler"),
         "KontrolleD(1)", QString()},
        {"checked before it was set",
         [](frmFZ& d) { d.KontrolleD[0]->setText(QStringLiteral("11.05")); },
         QStringLiteral("Stellzeit kann nicht auf ein späteren Zeitpunkt als Kontrollzeit "
                        "zeigen!"),
         programm, "GestelltD(0)", QString()},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        auto d = Öffnen(2);
        // The strike is 10 seconds off the check time, within the tolerance of 30, so no question
        // about the clock difference gets in the way.
        Uhr(*d, 0, QStringLiteral("1"), QStringLiteral("12.05 08:00:00"),
            QStringLiteral("13.05 20:00:00"), QStringLiteral("20:00:10"));
        fall.ändern(*d);

        d->cmdok->click();

        // ASSERT, because the lines below read the first message and would go past the end of an
        // empty list.
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text, fall.text);
        EXPECT_EQ(dialoge->meldungen[0].titel, fall.titel);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
        // The dialog is never shown here. focusWidget still names the child that was last given
        // the focus, where hasFocus would be false.
        ASSERT_TRUE(d->focusWidget());
        EXPECT_EQ(d->focusWidget()->objectName(), QString::fromUtf8(fall.feld));
        if (!fall.feldtext.isEmpty()) {
            EXPECT_EQ(static_cast<QLineEdit*>(d->focusWidget())->text(), fall.feldtext);
        }
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(hauptfenster.tag, QString());
        EXPECT_TRUE(Uhren(2, müller).isEmpty());
    }
}

TEST_F(frmFZTest, no_to_the_clock_difference_question_keeps_the_dialog_on_the_check_time)
{
    auto d = Öffnen(2);
    d->TGesetzt->setText(QStringLiteral("4"));
    // 20:00:31 against 20:00:00 is 31 seconds, one more than the tolerance.
    Uhr(*d, 0, QStringLiteral("1"), QStringLiteral("12.05 08:00:00"),
        QStringLiteral("13.05 20:00:00"), QStringLiteral("20:00:31"));
    dialoge->Antworten({vbNo});

    d->cmdok->click();

    EXPECT_EQ(dialoge->texte(), QStringList{QStringLiteral(
                                    "Uhrendifferenz beträgt 31 Sekunden!\nWollen Sie die Daten "
                                    "trotzdem speichern?")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbExclamation);
    EXPECT_EQ(dialoge->meldungen[0].titel, QStringLiteral("Brevolux"));
    EXPECT_EQ(d->focusWidget(), d->KontrolleZ[0]);
    // Still the stored 3, not the 4 in the box: the question comes before anything is written.
    EXPECT_EQ(Gesetzt(2, müller).toInt(), 3);

    // The same dialog can go on after No; the next OK asks again, and Yes then stores the changed
    // number.
    dialoge->Antworten({vbYes});
    d->cmdok->click();
    EXPECT_EQ(hauptfenster.tag, QString::number(müller));
    EXPECT_EQ(Gesetzt(2, müller).toInt(), 4);
}

TEST_F(frmFZTest, ok_stores_the_boxes_and_hands_over_the_fancier)
{
    // Last year's dates and a transponder. The box shows no year, so the save has to supply one;
    // the transponder is empty afterwards, as the expected row below shows.
    Uhr(1, müller, 3, am(3, 5, 6, 0, 0, 2024), am(3, 6, 19, 0, 0, 2024), QTime(19, 0, 5),
        {{"transponder", "T1"}});
    // Game 2 has only this stake, so clearing its box below must make the whole row disappear.
    Einsatzzeile(1, müller, 2, {{"K1", 4}});
    auto d = Öffnen(1);
    d->TGesetzt->setText(QStringLiteral("12"));
    d->Uhrnummer[1]->setText(QStringLiteral("6"));
    d->GestelltD[1]->setText(QStringLiteral("01.06"));
    d->GestelltZ[1]->setText(QStringLiteral("07:15:00"));
    d->KontrolleD[1]->setText(QStringLiteral("02.06"));
    d->KontrolleZ[1]->setText(QStringLiteral("21:00:00"));
    d->Kontrollschlag[1]->setText(QStringLiteral("20:59:50"));
    d->Geldfeld(1, 11)->setText(QStringLiteral("5")); // only the third pool of game 1
    d->Geldfeld(2, 0)->clear();
    // A typed 0 counts like an empty box: game 4 gets no row.
    d->Geldfeld(4, 19)->setText(QStringLiteral("0"));

    d->cmdok->click();

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(hauptfenster.tag, QString::number(müller));
    EXPECT_EQ(Gesetzt(1, müller).toInt(), 12);
    // the clock loaded from last season moves into this one
    EXPECT_EQ(Uhren(1, müller),
              QStringList({"3|2025-03-05 06:00:00|2025-03-06 19:00:00|1899-12-30 19:00:05||0",
                           "6|2025-06-01 07:15:00|2025-06-02 21:00:00|1899-12-30 20:59:50||0"}));
    // Game 1 has a row because of the single stake on Poul3; no other game is left with one.
    EXPECT_EQ(Geldsätze(1, müller), QStringList{"Spiel 1: Poul3=5"});
}

TEST_F(frmFZTest, a_repeated_clock_number_is_reported_and_nothing_stored_is_lost)
{
    Uhr(2, müller, 1, am(3, 5, 6, 0), am(3, 6, 19, 0), QTime(19, 0, 5));
    Einsatzzeile(2, müller, 3, {{"Toto", 2}});
    auto d = Öffnen(2);
    // The number, the strike and the second row are all changed, so that a save which stopped
    // halfway would show in at least one of the comparisons below.
    d->TGesetzt->setText(QStringLiteral("7"));
    d->Kontrollschlag[0]->setText(QStringLiteral("19:00:00"));
    Uhr(*d, 1, QStringLiteral("1"), QStringLiteral("12.05 08:00:00"),
        QStringLiteral("13.05 20:00:00"), QStringLiteral("20:00:10"));

    // Has to exist before the click, as it records what is logged from then on.
    Protokollmitschnitt protokoll;
    d->cmdok->click();

    // The clerk reads the German text; the engine's English detail is in the log only.
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral(
                  "Fehler 3022 ist in der Prozedur 'cmdOK_click' aufgetreten!\nDie Änderungen "
                  "wurden nicht gespeichert, da sie doppelte Werte in einem eindeutigen Index "
                  "ergeben würden.")});
    EXPECT_TRUE(protokoll.Zeilen().join(u'\n').contains(
        QStringLiteral("UNIQUE constraint failed: Uhren.Flugnummer")))
        << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(hauptfenster.tag, QString());
    EXPECT_EQ(Gesetzt(2, müller).toInt(), 3);
    // The strike is still 19:00:05 and not the 19:00:00 of the box, so the rows written before the
    // repeated number was met were undone with it.
    EXPECT_EQ(Uhren(2, müller),
              QStringList{"1|2025-03-05 06:00:00|2025-03-06 19:00:00|1899-12-30 19:00:05||0"});
    EXPECT_EQ(Geldsätze(2, müller), QStringList{"Spiel 3: Toto=2"});
    EXPECT_EQ(d->Uhrnummer[1]->text(), QStringLiteral("1")); // the boxes as they were
}

// Cancel and the close box.

TEST_F(frmFZTest, cancel_after_adding_asks_whether_the_fancier_leaves_the_race)
{
    auto d = Öffnen(3, QStringLiteral("Neu"));
    dialoge->Antworten({vbNo});
    d->cmdabbrechen->click();
    EXPECT_EQ(dialoge->texte(), QStringList{entfernen});
    EXPECT_EQ(dialoge->meldungen[0].stil, entfernenStil);
    // After No the tag stays "Neu", so the next cancel asks the question again, as it does below.
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));
    EXPECT_FALSE(Gesetzt(3, müller).isNull());

    dialoge->Antworten({vbYes});
    d->cmdabbrechen->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(hauptfenster.tag, QString());
    // A null value means that the row is gone; a fancier in the race has a number here.
    EXPECT_TRUE(Gesetzt(3, müller).isNull());
    EXPECT_EQ(Gesetzt(1, müller).toInt(), 3); // his other races stay
    EXPECT_EQ(dialoge->meldungen.size(), 2);
}

TEST_F(frmFZTest, cancel_of_an_edit_asks_nothing_and_deletes_nothing)
{
    // With an empty tag the fancier was in the race before, so closing the dialog must not offer
    // to remove him.
    auto d = Öffnen(3);
    d->cmdabbrechen->click();
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(hauptfenster.tag, QString());
    EXPECT_EQ(Gesetzt(3, müller).toInt(), 3);
}

TEST_F(frmFZTest, the_close_box_closes_on_either_answer)
{
    struct Fall
    {
        QString tag;
        QList<int> antworten;
        QString tagDanach;
        bool imFlug;
    };
    // Yes removes him and clears the tag; No keeps both, yet the window closes, whereas after
    // cancel a No leaves it open. An edit closes without a question.
    const Fall fälle[] = {
        {QStringLiteral("Neu"), {vbYes}, QString(), false},
        {QStringLiteral("Neu"), {vbNo}, QStringLiteral("Neu"), true}, // his line is selected
        {QString(), {}, QString(), true},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.tag.toStdString() + " " + std::to_string(fall.antworten.size()));
        // Puts back the row that the first case deletes; where it still exists, OR IGNORE leaves
        // it alone.
        Datenbank->Ausführen(QStringLiteral("INSERT OR IGNORE INTO Züchterflugdaten "
                                            "(Flugnummer,ZüchterID,TGesetzt) VALUES (3,?,3)"),
                             {müller});
        dialoge->meldungen.clear();
        for (int antwort : fall.antworten)
            dialoge->antworten.enqueue(antwort);
        auto d = Öffnen(3, fall.tag);
        d->show();

        d->close();

        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(dialoge->texte(),
                  fall.antworten.isEmpty() ? QStringList{} : QStringList{entfernen});
        EXPECT_EQ(hauptfenster.tag, fall.tagDanach);
        EXPECT_EQ(!Gesetzt(3, müller).isNull(), fall.imFlug);
    }
}

TEST_F(frmFZTest, a_failed_removal_is_reported_and_the_dialog_stays)
{
    // Makes the database refuse to delete from this table, so that Yes runs into an error.
    Störung(*Datenbank, QStringLiteral("DELETE ON Züchterflugdaten"));
    auto d = Öffnen(3, QStringLiteral("Neu"));
    d->show();
    // One Yes for the cancel button and one for the close box; the two ways out differ in the
    // procedure named in the error message.
    dialoge->Antworten({vbYes, vbYes});

    d->cmdabbrechen->click();
    d->close();

    EXPECT_EQ(
        dialoge->texte(),
        QStringList(
            {entfernen,
             QStringLiteral("Fehler 3000 ist in der Prozedur 'cmdAbbrechen_Click' "
                            "aufgetreten!\nDie Datenbank konnte den Vorgang nicht ausführen."),
             entfernen,
             QStringLiteral("Fehler 3000 ist in der Prozedur 'Form_QueryUnload' "
                            "aufgetreten!\nDie Datenbank konnte den Vorgang nicht ausführen.")}));
    EXPECT_TRUE(d->isVisible());
    // With the tag unchanged the removal can be tried again.
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));
    EXPECT_FALSE(Gesetzt(3, müller).isNull());
}

// Modal, as the main window opens it.

TEST_F(frmFZTest, the_user_types_with_enter_between_the_boxes_and_saves_with_keypad_plus)
{
    Vorbereiten(2, QString());
    Dialogfuehrer führer;
    // The step must be queued before the dialog opens, because the call below returns only when it
    // has been closed again.
    führer.Erwarten(QStringLiteral("frmFZ"), [](QWidget* w) {
        auto* d = static_cast<frmFZ*>(w);
        ASSERT_TRUE(d->TGesetzt->hasFocus());
        QTest::keyClicks(d->TGesetzt, QStringLiteral("1x5"));
        QTest::keyClick(d->TGesetzt, Qt::Key_Return);
        ASSERT_TRUE(d->Uhrnummer[0]->hasFocus());
        // The 0 and the a are refused, the 2 is taken, and the 3 no longer fits.
        QTest::keyClicks(d->Uhrnummer[0], QStringLiteral("0a23")); // one digit from 1 to 9
        EXPECT_EQ(d->Uhrnummer[0]->text(), QStringLiteral("2"));
        QTest::keyClick(d->Uhrnummer[0], Qt::Key_Return);
        // Short entries that leaving the box completes: "105" and "1.0.5" become 01.05, "063"
        // becomes 06:30:00, "19" becomes 19:00:00 and "1901" becomes 19:01:00.
        const QStringList eingaben{"105", "063", "1.0.5", "19", "1901"};
        const QList<QLineEdit*> felder{d->GestelltD[0], d->GestelltZ[0], d->KontrolleD[0],
                                       d->KontrolleZ[0], d->Kontrollschlag[0]};
        for (int i = 0; i < felder.size(); ++i) {
            ASSERT_TRUE(felder[i]->hasFocus()) << i;
            QTest::keyClicks(felder[i], eingaben[i]);
            QTest::keyClick(felder[i], Qt::Key_Return);
        }
        EXPECT_EQ(Uhrenzeilen(*d)[0], QStringLiteral("2|01.05|06:30:00|01.05|19:00:00|19:01:00"));
        // past the clock numbers of the closed rows
        ASSERT_TRUE(d->Uhrnummer[1]->hasFocus());
        // Rows without a number have only their number box open, so Enter skips to the next row.
        QTest::keyClick(d->Uhrnummer[1], Qt::Key_Return);
        ASSERT_TRUE(d->Uhrnummer[2]->hasFocus());
        QTest::keyClick(d->Uhrnummer[2], Qt::Key_Return);
        ASSERT_TRUE(d->Geldfeld(1, 0)->hasFocus());
        // The plus is the one of the main keyboard and neither saves nor appears. The box takes
        // three digits, so 123 remains.
        QTest::keyClicks(d->Geldfeld(1, 0), QStringLiteral("12+34"));
        // the keypad plus while the check time is still being typed completes it first
        d->KontrolleZ[0]->setFocus(Qt::TabFocusReason);
        // The check time now equals the strike of 19:01:00. If the save still used the 19:00:00
        // entered before, the difference of 60 seconds would raise the question and the list of
        // messages would not be empty.
        QTest::keyClicks(d->KontrolleZ[0], QStringLiteral("1901"));
        QTest::keyClick(d->KontrolleZ[0], Qt::Key_Plus, Qt::KeypadModifier);
    });

    ZüchterflugdatenBearbeiten();

    // Shows that the step really ran; its checks would otherwise be missing without notice.
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    EXPECT_EQ(hauptfenster.tag, QString::number(müller));
    EXPECT_EQ(Gesetzt(2, müller).toInt(), 15);
    EXPECT_EQ(Uhren(2, müller),
              QStringList{"2|2025-05-01 06:30:00|2025-05-01 19:01:00|1899-12-30 19:01:00||0"});
    EXPECT_EQ(Geldsätze(2, müller), QStringList{"Spiel 1: K1=123"});
}

TEST_F(frmFZTest, it_opens_with_the_normal_pointer_and_esc_presses_cancel)
{
    Vorbereiten(3, QStringLiteral("Neu"));
    // The first Esc is answered with No and leaves the dialog open, the second with Yes and closes
    // it.
    dialoge->Antworten({vbNo, vbYes});
    // Changes the pointer beforehand, so that the check inside the step fails if the dialog does
    // not restore it.
    Mauszeiger(11); // as the main window opens it
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmFZ"), [](QWidget* w) {
        auto* d = static_cast<frmFZ*>(w);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QTest::keyClick(d->TGesetzt, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d->TGesetzt, Qt::Key_Escape);
    });

    ZüchterflugdatenBearbeiten();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(dialoge->texte(), QStringList({entfernen, entfernen}));
    EXPECT_EQ(hauptfenster.tag, QString());
    EXPECT_TRUE(Gesetzt(3, müller).isNull());
}

namespace {

// The date and time box that the user is typing in when he presses Alt+O.
struct Tippfall
{
    const char* name;
    // A function instead of a pointer, because the dialog is created only when the modal call
    // runs.
    std::function<Datumzeitfeld*(frmFZ&)> feld;
    // Typed without points or colons, so the text is unfinished when the save begins.
    QString ziffern;
    // The whole stored row, which also shows that the other four boxes kept their values.
    QString gespeichert;
};

// Each case changes one box of the clock set 12.05. 08:00:00, 13.05. 20:00:00, strike 20:00:10.
// Check time and strike stay within 30 seconds throughout, at most 20 apart, so that no question
// stops the save.
const Tippfall tippfälle[] = {
    {"set date", [](frmFZ& d) { return d.GestelltD[0]; }, "1105",
     "1|2025-05-11 08:00:00|2025-05-13 20:00:00|1899-12-30 20:00:10||0"},
    {"set time", [](frmFZ& d) { return d.GestelltZ[0]; }, "073000",
     "1|2025-05-12 07:30:00|2025-05-13 20:00:00|1899-12-30 20:00:10||0"},
    {"check date", [](frmFZ& d) { return d.KontrolleD[0]; }, "1405",
     "1|2025-05-12 08:00:00|2025-05-14 20:00:00|1899-12-30 20:00:10||0"},
    {"check time", [](frmFZ& d) { return d.KontrolleZ[0]; }, "200005",
     "1|2025-05-12 08:00:00|2025-05-13 20:00:05|1899-12-30 20:00:10||0"},
    {"control strike", [](frmFZ& d) { return d.Kontrollschlag[0]; }, "200020",
     "1|2025-05-12 08:00:00|2025-05-13 20:00:00|1899-12-30 20:00:20||0"},
};

// The user enters the box with Tab and types.
void Eintippen(Datumzeitfeld* feld, const QString& ziffern)
{
    // Entered by Tab, so that the typed digits take the place of the loaded text.
    feld->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(feld->hasFocus());
    QTest::keyClicks(feld, ziffern);
}

void AltO(QWidget* feld)
{
    // The key goes to the box being typed in, not to the button, just as for a user whose focus is
    // still there.
    QTest::keyClick(feld, Qt::Key_O, Qt::AltModifier);
}

} // namespace

TEST_F(frmFZTest, alt_o_finishes_the_date_or_time_being_typed_before_the_checks)
{
    for (const Tippfall& fall : tippfälle) {
        SCOPED_TRACE(fall.name);
        // The case before has changed the clock set, and storing number 1 a second time would
        // break the unique index.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Uhren"));
        Uhr(2, müller, 1, am(5, 12, 8, 0), am(5, 13, 20, 0), QTime(20, 0, 10));
        Vorbereiten(2, QString());
        Dialogfuehrer führer;
        // Capturing by reference works because the step runs inside the modal call below, while
        // `fall` still exists.
        führer.Erwarten(QStringLiteral("frmFZ"), [&](QWidget* w) {
            Datumzeitfeld* feld = fall.feld(*static_cast<frmFZ*>(w));
            Eintippen(feld, fall.ziffern);
            AltO(feld);
        });

        ZüchterflugdatenBearbeiten();

        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
        EXPECT_EQ(Uhren(2, müller), QStringList{fall.gespeichert});
    }
}

TEST_F(frmFZTest, after_the_check_message_the_box_takes_typing_again)
{
    struct Fall
    {
        const char* name;
        std::function<Datumzeitfeld*(frmFZ&)> feld;
        QString falsch;
        QString meldung;
        QString richtig;
        QString gespeichert;
    };
    // 31.04. is no date and 25:00:00 no time. The correct entries then change just that one box of
    // the stored clock set.
    const Fall fälle[] = {
        {"date", [](frmFZ& d) { return d.KontrolleD[0]; }, "3104",
         QStringLiteral("Falsches Datum-format$ !!!"), "1405",
         "1|2025-05-12 08:00:00|2025-05-14 20:00:00|1899-12-30 20:00:10||0"},
        {"time", [](frmFZ& d) { return d.KontrolleZ[0]; }, "250000",
         QStringLiteral("Falsches Zeit-format$ !!!"), "200005",
         "1|2025-05-12 08:00:00|2025-05-13 20:00:05|1899-12-30 20:00:10||0"},
    };
    // Messages open as windows of their own here, so the box really loses the focus and has to get
    // it back.
    dialoge->alsFenster = true;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Uhren"));
        Uhr(2, müller, 1, am(5, 12, 8, 0), am(5, 13, 20, 0), QTime(20, 0, 10));
        dialoge->meldungen.clear();
        Vorbereiten(2, QString());
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmFZ"), [&](QWidget* w) {
            Datumzeitfeld* feld = fall.feld(*static_cast<frmFZ*>(w));
            Eintippen(feld, fall.falsch);
            AltO(feld);
        });
        // The steps run in the order they were queued: wrong entry, message, correct entry. This
        // one closes the message so that the save can return to the dialog.
        führer.Erwarten(QStringLiteral("MsgBox"), [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), fall.meldung);
            static_cast<QDialog*>(w)->accept();
        });
        führer.Erwarten(QStringLiteral("frmFZ"), [&](QWidget* w) {
            Datumzeitfeld* feld = fall.feld(*static_cast<frmFZ*>(w));
            // The focus returns only some time after the message has closed; keys sent earlier
            // would not reach the box.
            ASSERT_TRUE(AbwartenBis([feld] { return feld->hasFocus(); }, true));
            QTest::keyClicks(feld, fall.richtig);
            // The digits stand as typed, without the wrong entry in front of them and not yet
            // completed.
            EXPECT_EQ(feld->text(), fall.richtig);
            AltO(feld);
        });

        ZüchterflugdatenBearbeiten();

        EXPECT_EQ(führer.offeneSchritte(), 0);
        // One message in all, so the second attempt passed the checks.
        EXPECT_EQ(dialoge->texte(), QStringList{fall.meldung});
        EXPECT_EQ(Uhren(2, müller), QStringList{fall.gespeichert});
    }
}
