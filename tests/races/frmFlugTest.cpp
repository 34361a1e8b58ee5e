/*
 * Drives the race dialog against a test database and checks what it shows, which messages it
 * raises and what it stores. The main window's tag carries control both ways: "Neu" opens a new
 * race, an empty tag with a key in schlüssel opens a stored one, and a successful save leaves the
 * race number in the tag. Most tests build the dialog directly, change its boxes and call the OK
 * handler, then read the row back and look at the recorded messages. Answers to questions have to
 * be queued before OK. Two tests run the dialog modally instead, with steps registered before it
 * opens.
 */
#include "frmFlug.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Datumzeitfeld.h"
#include "DeutscheZeit.h"
#include "Dialogfuehrer.h"
#include "Fehler.h"
#include "Fremdprogramm.h"
#include "Reiseplantestumgebung.h"
#include "Testeingriffe.h"
#include "Testverband.h"
#include "Zeitdienst.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// The style expected of both questions: the second button, No, is the default, so pressing Enter
// without reading deletes nothing.
const int frage = vbYesNo | vbQuestion | vbDefaultButton2;
const QString frage1 = QStringLiteral("In dem Flug sindTauben vorhanden,\n"
                                      "die bei einer Änderung aus dem Flug entfernt werden.\n"
                                      "Wollen Sie die Flugart trotzdem ändern?");
const QString frage2 = QStringLiteral("Sind Sie sicher, daß sie die Flugart ändern und\n"
                                      "die Tauben aus dem Flug entfernen wollen?");

// Opens the dialog in its two modes and fills it. The callers own the returned dialog, so a loop
// that opens one per case also destroys it before the next case.
class frmFlugTest : public Reiseplantestumgebung
{
protected:
    // The dialog as the main window's new command opens it.
    std::unique_ptr<frmFlug> Neu()
    {
        // The tag has to be set before the dialog is built, because the constructor already picks
        // title, presets and mode from it.
        hauptfenster.tag = QStringLiteral("Neu");
        return std::make_unique<frmFlug>();
    }

    // The dialog as the edit command opens it on the row of race `nummer`.
    std::unique_ptr<frmFlug> Bearbeiten(int nummer)
    {
        // An earlier save leaves a race number in the tag and Neu() leaves its own word there;
        // clearing it makes the constructor load the row named by the key.
        hauptfenster.tag.clear();
        hauptfenster.schlüssel = nummer;
        return std::make_unique<frmFlug>();
    }

    // Fills the boxes of a complete race, as typed (the date and time boxes hold digits).
    static void Ausfüllen(frmFlug& d, const QString& nummer, const QString& ort)
    {
        d.Nummer->setText(nummer);
        // findText gives -1 for a site that is not in the list, which would leave the race without
        // a site.
        d.Orte->setCurrentIndex(d.Orte->findText(ort));
        // Day and month only, without dot or year: 0407 becomes 04.07 on OK.
        d.Datum->setText(QStringLiteral("0407"));
        // Times are filled up with zeros on the right: 063 becomes 0630 and then 06:30.
        d.Zeit->setText(QStringLiteral("063"));
        d.Tage->setText(QStringLiteral("2"));
    }

    // Keeps the order of the list, so a comparison also fails when the entries are merely
    // rearranged.
    static QStringList Einträge(const QComboBox* liste)
    {
        QStringList texte;
        for (int i = 0; i < liste->count(); ++i)
            texte << liste->itemText(i);
        return texte;
    }
};

} // namespace

TEST_F(frmFlugTest, a_new_race_opens_with_its_presets_and_every_site)
{
    auto d = Neu();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("neuen Flug anlegen"));
    EXPECT_EQ(Einträge(d->Orte), QStringList({"Reims", "Bordeaux"}));
    // The sites are loaded but none is preselected, so the user has to make a choice before OK can
    // succeed.
    EXPECT_EQ(d->Orte->currentIndex(), -1);
    EXPECT_EQ(d->Zeit->text(), QStringLiteral("00:00"));
    EXPECT_EQ(d->Tage->text(), QStringLiteral("1"));
    EXPECT_EQ(d->Art->currentText(), QStringLiteral("Hauptreise"));
    EXPECT_EQ(Einträge(d->Art), QStringList({"Hauptreise", "Herbstreise", "Jungtierreise"}));
    EXPECT_EQ(d->medaillie->currentIndex(), -1);
    EXPECT_EQ(Einträge(d->medaillie),
              QStringList({"Keine", "Bronze", "Silber", "Gold", "Sportuhr"}));
    EXPECT_EQ(d->Nummer->text(), QString());
    EXPECT_EQ(d->Datum->text(), QString());
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(frmFlugTest, a_new_race_is_stored_in_the_current_year_and_hands_over_its_number)
{
    auto d = Neu();
    Ausfüllen(*d, QStringLiteral("07"), QStringLiteral("Bordeaux"));
    d->Art->setCurrentIndex(1);

    // Calling the handler directly means no box has been left beforehand; the formatting checked
    // below therefore has to happen within OK.
    d->cmdOK_Click();

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The number is handed over as a number, without the leading zero of the typed 07.
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("7"));
    EXPECT_EQ(d->Datum->text(), QStringLiteral("04.07"));
    EXPECT_EQ(d->Zeit->text(), QStringLiteral("06:30"));
    EXPECT_EQ(Flugwert(7, "OrtID").toInt(), bordeaux);
    // The box holds no year, so 2025 comes from the current year of the test environment. The
    // typed time is compared as UTC, which shows that no zone offset is applied to it.
    EXPECT_EQ(Flugwert(7, "Auflaß").toDateTime(),
              QDateTime(QDate(2025, 7, 4), QTime(6, 30), Qt::UTC));
    EXPECT_EQ(Flugwert(7, "Tage").toInt(), 2);
    EXPECT_EQ(Flugwert(7, "Art").toInt(), 1);

    // no medal class chosen: reopened it shows "Keine"
    auto wieder = Bearbeiten(7);
    EXPECT_EQ(wieder->medaillie->currentText(), QStringLiteral("Keine"));
}

TEST_F(frmFlugTest, the_checks_run_in_order_and_keep_the_dialog_open)
{
    // One faulty input and the reaction expected to it. The change is applied to an otherwise
    // complete race, so the message can be traced to that change.
    struct Fall
    {
        const char* name;
        std::function<void(frmFlug&)> ändern;
        QString meldung;
        QString titel;
        // Object name of the widget that must have the focus after the refusal.
        const char* feld;
        QString feldtext; // what the box shows afterwards
    };
    const QString eingabefehler = QStringLiteral("Eingabefehler");
    const QString programm = QStringLiteral("Brevolux"); // no title of their own
    // The unfinished digits 3102 are emptied, while 29.02, already in the dotted form, stays
    // visible although 2025 has no such day. A single 9 is filled up on the right to 90 and so
    // fails as an hour; 1260 fails on its minutes. An empty number or day count comes back as 0.
    const QList<Fall> fälle{
        {"empty number", [](frmFlug& d) { d.Nummer->clear(); },
         QStringLiteral("Flugnummer darf nicht Null sein!"), programm, "Nummer",
         QStringLiteral("0")},
        {"number 00, before everything else",
         [](frmFlug& d) {
             // Three boxes are wrong at once. As exactly one message is expected, this case shows
             // that the number is checked first and that the first failure ends the checks.
             d.Nummer->setText(QStringLiteral("00"));
             d.Tage->clear();
             d.Orte->setCurrentIndex(-1);
         },
         QStringLiteral("Flugnummer darf nicht Null sein!"), programm, "Nummer",
         QStringLiteral("0")},
        {"no site", [](frmFlug& d) { d.Orte->setCurrentIndex(-1); },
         QStringLiteral("Bitte legen Sie den Auflaßort fest!"), programm, "Orte", QString()},
        {"31 February", [](frmFlug& d) { d.Datum->setText(QStringLiteral("3102")); },
         QStringLiteral("Falsches Datum-format$ !!!"), eingabefehler, "Datum", QString()},
        {"29 February outside a leap year",
         [](frmFlug& d) { d.Datum->setText(QStringLiteral("29.02")); },
         QStringLiteral("Falsches Datum-format$ !!!"), eingabefehler, "Datum",
         QStringLiteral("29.02")},
        {"empty date", [](frmFlug& d) { d.Datum->clear(); },
         QStringLiteral("Falsches Datum-format$ !!!"), eingabefehler, "Datum", QString()},
        {"hour 90", [](frmFlug& d) { d.Zeit->setText(QStringLiteral("9")); },
         QStringLiteral("Falsches Zeit-format$ !!!"), eingabefehler, "Zeit", QString()},
        {"minute 60", [](frmFlug& d) { d.Zeit->setText(QStringLiteral("1260")); },
         QStringLiteral("Falsches Zeit-format$ !!!"), eingabefehler, "Zeit", QString()},
        {"no days", [](frmFlug& d) { d.Tage->clear(); },
         QStringLiteral("Anzahl der Konstatiertage darf nicht Null sein !!!"), eingabefehler,
         "Tage", QStringLiteral("0")},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // The recorder outlives the loop pass; without clearing it, the messages of earlier cases
        // would break the count below.
        dialoge->meldungen.clear();
        auto d = Neu();
        Ausfüllen(*d, QStringLiteral("7"), QStringLiteral("Reims"));
        fall.ändern(*d);

        d->cmdOK_Click();

        // Has to be an ASSERT: the next lines index the first message and would read past the end
        // of an empty list.
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text, fall.meldung);
        EXPECT_EQ(dialoge->meldungen[0].titel, fall.titel);
        EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
        // focusWidget() reports the child that last asked for the focus, so this works although
        // the dialog is not shown.
        EXPECT_EQ(d->focusWidget()->objectName(), QString::fromUtf8(fall.feld));
        // The site list is a combo box, so the search for a line edit finds nothing there and the
        // text comparison is skipped.
        if (auto* box = d->findChild<QLineEdit*>(QString::fromUtf8(fall.feld))) {
            EXPECT_EQ(box->text(), fall.feldtext);
        }
        // Rejected is also the initial result of a QDialog; here it means that OK has not accepted
        // the dialog.
        EXPECT_EQ(d->result(), QDialog::Rejected);
        // The tag must survive a refusal.
        EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));
        // The test data hold three races, so an unchanged count shows that nothing was inserted.
        EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Flüge")), 3);
    }
}

TEST_F(frmFlugTest, race_99_is_a_race_like_any_other)
{
    auto d = Neu();
    Ausfüllen(*d, QStringLiteral("99"), QStringLiteral("Reims"));
    d->cmdOK_Click();
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("99"));
    EXPECT_EQ(Flugwert(99, "OrtID").toInt(), reims);
}

TEST_F(frmFlugTest, an_edit_loads_the_race)
{
    auto d = Bearbeiten(1);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Flugparameter ändern"));
    EXPECT_EQ(d->Nummer->text(), QStringLiteral("1"));
    EXPECT_EQ(d->Orte->currentText(), QStringLiteral("Reims"));
    EXPECT_EQ(d->Datum->text(), QStringLiteral("12.05"));
    EXPECT_EQ(d->Zeit->text(), QStringLiteral("07:45"));
    EXPECT_EQ(d->Tage->text(), QStringLiteral("2"));
    EXPECT_EQ(d->Art->currentText(), QStringLiteral("Hauptreise"));
    // Stored as 3, which is the index in the list: Keine 0, Bronze 1, Silber 2, Gold 3.
    EXPECT_EQ(d->medaillie->currentText(), QStringLiteral("Gold"));
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

// Another program holds the database for itself while the dialog loads: every read is refused.
// The clerk reads it once, although each step of the loading meets it, and the boxes stay
// empty.
TEST_F(frmFlugTest, an_edit_that_cannot_read_the_database_says_so_once)
{
    Fremdprogramm anderes(Datenbankdatei());
    // Without the lock the rest of the test would prove nothing, so it stops here if the other
    // program does not get it.
    ASSERT_EQ(anderes.Ausführen(QStringLiteral("BEGIN EXCLUSIVE")), QStringLiteral("ok"));
    // The program's wait for the lock ends at once.
    Testeingriffe::Setzen([](const QString& stelle, const QString&) {
        if (stelle == QLatin1String("Datenbank wartet"))
            throw Fehler(Fehlernummer::Gesperrt);
    });

    auto d = Bearbeiten(1);

    // The hook is set through a static call and would otherwise keep throwing on later waits, in
    // this test and beyond it.
    Testeingriffe::Setzen({});
    EXPECT_EQ(anderes.Ausführen(QStringLiteral("COMMIT")), QStringLiteral("ok"));
    EXPECT_TRUE(anderes.Beenden());
    // Comparing the whole list, not just the last text, is what shows that the message came once.
    EXPECT_EQ(dialoge->texte(), QStringList{QStringLiteral("Fehler 3218 ist aufgetreten!\n") +
                                            Fehlertext(Fehlernummer::Gesperrt)});
    // value(0) yields a default message if none was recorded, so a failure above does not turn
    // into an out-of-range access.
    EXPECT_EQ(dialoge->meldungen.value(0).symbol(), vbExclamation);
    EXPECT_EQ(d->Orte->count(), 0);
    EXPECT_EQ(d->Nummer->text(), QString());
}

TEST_F(frmFlugTest, stored_medal_classes_and_race_types_load_by_their_value)
{
    struct Fall
    {
        // An invalid QVariant is bound as NULL. Both columns are varied together to cover them in
        // fewer rows.
        QVariant medaille;
        QVariant art;
        QString medaillentext; // "" = none chosen
        QString arttext;
    };
    // The two columns treat a missing value differently: NULL, a blank and 0 all show the medal
    // entry "Keine", whereas a NULL race type selects nothing and does not fall back to
    // "Hauptreise". Values outside the lists, such as medal 5 or types 7 and -1, also select
    // nothing.
    const QList<Fall> fälle{
        {QVariant(), 2, QStringLiteral("Keine"), QStringLiteral("Jungtierreise")},
        {QStringLiteral(" "), 1, QStringLiteral("Keine"), QStringLiteral("Herbstreise")},
        {0, 0, QStringLiteral("Keine"), QStringLiteral("Hauptreise")},
        {1, QVariant(), QStringLiteral("Bronze"), QString()},
        {4, 7, QStringLiteral("Sportuhr"), QString()},
        {5, -1, QString(), QString()},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(testing::Message() << "Medaille " << fall.medaille.toString().toStdString()
                                        << ", Art " << fall.art.toString().toStdString());
        // Written past the dialog, since its lists could not produce values such as 7 or a blank.
        // Each pass overwrites the same row.
        Datenbank->Ausführen(QStringLiteral("UPDATE Flüge SET Medaille=?, Art=? WHERE Nummer=3"),
                             {fall.medaille, fall.art});
        auto d = Bearbeiten(3);
        EXPECT_EQ(d->medaillie->currentText(), fall.medaillentext);
        EXPECT_EQ(d->Art->currentText(), fall.arttext);
    }
}

TEST_F(frmFlugTest, saving_an_older_race_unchanged_moves_it_into_the_current_year)
{
    auto d = Bearbeiten(1);
    d->cmdOK_Click(); // the loaded 12.05 was never entered and stays as it is

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("1"));
    // The box shows 12.05 without a year, so saving puts the current year in, even though the user
    // changed nothing.
    EXPECT_EQ(Flugwert(1, "Auflaß").toDateTime(),
              QDateTime(QDate(2025, 5, 12), QTime(7, 45), Qt::UTC));
    EXPECT_EQ(Flugwert(1, "OrtID").toInt(), reims);
    EXPECT_EQ(Flugwert(1, "Tage").toInt(), 2);
    EXPECT_EQ(Flugwert(1, "Art").toInt(), 0);
    EXPECT_EQ(Flugwert(1, "Medaille").toInt(), 3);
}

TEST_F(frmFlugTest, a_changed_number_moves_the_row_unless_another_race_has_it)
{
    // Race 3 tries to take the number of race 1, which exists, and changes the days as well, so
    // that a partial save would show up in either row.
    auto d = Bearbeiten(3);
    d->Nummer->setText(QStringLiteral("1"));
    d->Tage->setText(QStringLiteral("5"));
    d->cmdOK_Click();

    EXPECT_EQ(dialoge->texte(), QStringList{QStringLiteral("Der Flug existiert bereits !!!")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    // Still empty as set on opening, so no number is reported for a save that did not happen.
    EXPECT_EQ(hauptfenster.tag, QString());
    EXPECT_EQ(Flugwert(1, "Tage").toInt(), 2);
    EXPECT_EQ(Flugwert(3, "Tage").toInt(), 3);
    EXPECT_EQ(d->Nummer->text(), QStringLiteral("1")); // what the user typed stays

    // The same dialog tries again. It must still know that it was opened on race 3, although its
    // number box has shown 1 in the meantime.
    d->Nummer->setText(QStringLiteral("9"));
    d->cmdOK_Click();
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("9"));
    EXPECT_TRUE(Flugwert(3, "Nummer").isNull());
    // The 5 typed before the refused attempt is saved now.
    EXPECT_EQ(Flugwert(9, "Tage").toInt(), 5);
    // Still three races: the row was moved, not copied.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Flüge")), 3);
    // the race's flight data go with its number
    EXPECT_EQ(TaubenImFlug(3), QList<qint32>());
    EXPECT_EQ(TaubenImFlug(9), QList<qint32>{jung});
}

TEST_F(frmFlugTest, a_race_whose_site_was_deleted_asks_for_a_site)
{
    // No site has the ID 999, which stands for a race whose site is gone.
    Datenbank->Ausführen(QStringLiteral("UPDATE Flüge SET OrtID=999 WHERE Nummer=1"));
    auto d = Bearbeiten(1);
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Der mit diesem Flug verbundener Auflaßort existiert "
                                         "nicht mehr!\nBitte legen Sie einen neuen Auflaßort "
                                         "fest.")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbInformation);
    EXPECT_EQ(d->Orte->currentIndex(), -1);
    EXPECT_EQ(d->Datum->text(), QStringLiteral("12.05")); // the rest is loaded

    // The notice on opening does not replace the check: without a new site, OK refuses just as it
    // does for a new race.
    d->cmdOK_Click();
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("Bitte legen Sie den Auflaßort fest!"));
}

TEST_F(frmFlugTest, a_vanished_race_opens_empty_and_is_added_again)
{
    auto d = Bearbeiten(5);
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral(
                  "Flug 5 nicht gefunden !\nAktualisieren Sie evtl. Ansicht der Liste.")});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Flugparameter ändern"));
    // The boxes stay empty and do not get the presets of a new race, such as 00:00 and 1 day.
    EXPECT_EQ(d->Nummer->text(), QString());
    EXPECT_EQ(d->Zeit->text(), QString());
    EXPECT_EQ(d->Tage->text(), QString());
    EXPECT_EQ(d->Orte->count(), 2);

    Ausfüllen(*d, QStringLiteral("5"), QStringLiteral("Reims"));
    // Though opened for editing, the dialog has no row to update, so OK has to insert one.
    d->cmdOK_Click();
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("5"));
    EXPECT_EQ(Flugwert(5, "Auflaß").toDateTime(),
              QDateTime(QDate(2025, 7, 4), QTime(6, 30), Qt::UTC));
}

// The race-type change.

struct Typfall
{
    // Becomes part of the test name, so it has to be unique and may contain only letters, digits
    // and underscores.
    const char* name;
    int flug;
    int art;              // the type chosen
    // Its length is also the number of questions expected; an empty list means that the dialog
    // must not ask at all.
    QList<int> antworten; // to the questions
    // Equals the old type when a question is answered with No.
    int gespeicherteArt;
    // Compared as a list, so the order has to match the one TaubenImFlug returns.
    QList<const char*> übrig; // the pigeons left in the race
};

// Joins the dialog helpers with the case parameter; GoogleTest builds a new fixture for every
// case, so the cases do not see each other's deletions.
class Flugartwechsel : public frmFlugTest, public testing::WithParamInterface<Typfall>
{
};

TEST_P(Flugartwechsel, asks_twice_before_the_wrong_age_leaves_the_race)
{
    const Typfall& fall = GetParam();
    // A name missing from this table would give 0 and make the comparison fail.
    const QHash<QString, qint32> taube{{"jung", jung}, {"alt", alt}, {"uralt", uralt}};
    QList<qint32> übrig;
    for (const char* name : fall.übrig)
        übrig << taube.value(QString::fromUtf8(name));
    // Taken before the save, as a reference that the deletion stays within the edited race. Cases
    // on race 1 watch race 2, the others watch race 1.
    const QList<qint32> andererFlug = TaubenImFlug(fall.flug == 1 ? 2 : 1);
    for (int antwort : fall.antworten)
        dialoge->antworten.enqueue(antwort);

    auto d = Bearbeiten(fall.flug);
    d->Art->setCurrentIndex(fall.art);
    d->Tage->setText(QStringLiteral("4"));
    d->cmdOK_Click();

    QStringList fragen{frage1, frage2};
    // Takes as many questions as there are answers: {vbYes, vbNo} expects both, {vbNo} only the
    // first, {} none. So a No to the first question must suppress the second.
    EXPECT_EQ(dialoge->texte(), fragen.mid(0, fall.antworten.size()));
    for (const auto& meldung : dialoge->meldungen)
        EXPECT_EQ(meldung.stil, frage);
    const QStringList titel{QStringLiteral("Flugart ändern"),
                            QStringLiteral("Taubenflugdaten löschen")};
    for (qsizetype i = 0; i < dialoge->meldungen.size(); ++i)
        EXPECT_EQ(dialoge->meldungen[i].titel, titel.value(i));
    EXPECT_EQ(hauptfenster.tag, QString::number(fall.flug));
    EXPECT_EQ(Flugwert(fall.flug, "Art").toInt(), fall.gespeicherteArt);
    EXPECT_EQ(Flugwert(fall.flug, "Tage").toInt(), 4); // saved with the other values
    EXPECT_EQ(TaubenImFlug(fall.flug), übrig);
    EXPECT_EQ(TaubenImFlug(fall.flug == 1 ? 2 : 1), andererFlug);
    // The birds leave the race only; their own records and the breeders' flight data remain.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Tauben")), 3);
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchterflugdaten")), 3);
}

// Race 1 holds jung and alt: type 1 drops jung. Race 2 holds all three birds, and type 2 drops alt
// and uralt; it asks even when the type was already 2, because the birds decide and not the
// change. Race 3 holds only jung, so type 2 has nothing to ask. Type 0 accepts every age, so
// nothing leaves.
INSTANTIATE_TEST_SUITE_P(
    frmFlug, Flugartwechsel,
    testing::Values(Typfall{"main_to_autumn_yes_yes", 1, 1, {vbYes, vbYes}, 1, {"alt"}},
                    Typfall{"main_to_autumn_yes_no", 1, 1, {vbYes, vbNo}, 0, {"jung", "alt"}},
                    Typfall{"main_to_autumn_no", 1, 1, {vbNo}, 0, {"jung", "alt"}},
                    Typfall{"young_bird_race_unchanged_yes_yes", 2, 2, {vbYes, vbYes}, 2, {"jung"}},
                    Typfall{
                        "young_bird_race_unchanged_no", 2, 2, {vbNo}, 2, {"jung", "alt", "uralt"}},
                    Typfall{"main_to_young_birds_holding_only_young_birds", 3, 2, {}, 2, {"jung"}},
                    Typfall{"autumn_to_main_asks_nothing", 2, 0, {}, 0, {"jung", "alt", "uralt"}}),
    [](const testing::TestParamInfo<Typfall>& info) { return std::string(info.param.name); });

TEST_F(frmFlugTest, a_new_race_is_never_checked_for_the_age_of_its_pigeons)
{
    // flight data left on number 5 from a race deleted earlier
    Testverband(*Datenbank).ZüchterImFlug(5, müller);
    Testverband(*Datenbank).TaubeImFlug(5, müller, jung);
    auto d = Neu();
    Ausfüllen(*d, QStringLiteral("5"), QStringLiteral("Reims"));
    // Type 1 would make an edit ask about this young bird, as the first case above shows. For a
    // new race the check is skipped, and the left-over bird stays under number 5.
    d->Art->setCurrentIndex(1);
    d->cmdOK_Click();
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(TaubenImFlug(5), QList<qint32>{jung});
}

TEST_F(frmFlugTest, a_taken_number_gives_the_deleted_flight_data_back)
{
    // Both questions are agreed to, so the deletion is under way when the save then meets the
    // taken number 3.
    dialoge->Antworten({vbYes, vbYes});
    auto d = Bearbeiten(2);
    d->Nummer->setText(QStringLiteral("3"));
    d->cmdOK_Click();

    EXPECT_EQ(dialoge->texte(),
              QStringList({frage1, frage2, QStringLiteral("Der Flug existiert bereits !!!")}));
    // alt and uralt are back: deleting the birds and saving the race succeed or fail together.
    EXPECT_EQ(TaubenImFlug(2), QList<qint32>({jung, alt, uralt}));
    EXPECT_EQ(d->result(), QDialog::Rejected);

    // corrected, the save goes through and the old birds go
    dialoge->Antworten({vbYes, vbYes});
    d->Nummer->setText(QStringLiteral("4"));
    d->cmdOK_Click();
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("4"));
    EXPECT_EQ(TaubenImFlug(4), QList<qint32>{jung}); // the flight data move with the race
    EXPECT_EQ(Flugwert(4, "Art").toInt(), 2);
}

// Modal, as the main window opens it.

TEST_F(frmFlugTest, the_user_types_a_new_race_with_enter_between_the_boxes)
{
    hauptfenster.tag = QStringLiteral("Neu");
    Dialogfuehrer führer;
    // Has to be registered before FlugBearbeiten(), which does not return until the dialog closes.
    führer.Erwarten(QStringLiteral("frmFlug"), [this](QWidget* w) {
        auto* d = static_cast<frmFlug*>(w);
        d->Nummer->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d->Nummer, QStringLiteral("1x2")); // digits only
        QTest::keyClick(d->Nummer, Qt::Key_Return);
        ASSERT_TRUE(d->Datum->hasFocus());
        QTest::keyClicks(d->Datum, QStringLiteral("1.7"));
        // The dot is not accepted while typing, so 1.7 arrives as 17. Dates are filled up on the
        // left, unlike times.
        EXPECT_EQ(d->Datum->text(), QStringLiteral("17"));
        QTest::keyClick(d->Datum, Qt::Key_Return);
        EXPECT_EQ(d->Datum->text(), QString()); // 0017: no day 0
        // A bad date is emptied without a message and does not hold the focus back; only OK
        // complains about it.
        ASSERT_TRUE(d->Orte->hasFocus());
        // From no selection, the Down key goes to the first entry, Reims.
        QTest::keyClick(d->Orte, Qt::Key_Down);
        QTest::keyClick(d->Orte, Qt::Key_Return);
        ASSERT_TRUE(d->Zeit->hasFocus());
        // On entry the box drops the colon and selects all its digits, so typing replaces the
        // preset and does not add to it.
        EXPECT_EQ(d->Zeit->selectedText(), QStringLiteral("0000"));
        QTest::keyClicks(d->Zeit, QStringLiteral("14"));
        QTest::keyClick(d->Zeit, Qt::Key_Return);
        // 14 is filled up on the right to 1400.
        EXPECT_EQ(d->Zeit->text(), QStringLiteral("14:00"));

        d->cmdOK->click();
        EXPECT_EQ(dialoge->texte(), QStringList{QStringLiteral("Falsches Datum-format$ !!!")});
        ASSERT_TRUE(d->Datum->hasFocus());
        // Filled up on the left to 0107, the first of July.
        QTest::keyClicks(d->Datum, QStringLiteral("107"));
        QTest::keyClick(d->Datum, Qt::Key_O, Qt::AltModifier); // the focus stays in the box
    });
    FlugBearbeiten();

    // If the dialog had never appeared, the expectations inside the step would have been skipped
    // unnoticed; this catches that.
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("12"));
    EXPECT_EQ(Flugwert(12, "OrtID").toInt(), reims);
    EXPECT_EQ(Flugwert(12, "Auflaß").toDateTime(),
              QDateTime(QDate(2025, 7, 1), QTime(14, 0), Qt::UTC));
    // Days and type were never touched, so the presets 1 and "Hauptreise" are what gets stored.
    EXPECT_EQ(Flugwert(12, "Tage").toInt(), 1);
    EXPECT_EQ(Flugwert(12, "Art").toInt(), 0);
}

TEST_F(frmFlugTest, esc_cancels_and_empties_the_tag)
{
    hauptfenster.tag.clear();
    hauptfenster.schlüssel = 1;
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmFlug"), [](QWidget* w) {
        auto* d = static_cast<frmFlug*>(w);
        // A pending change, so that the check on the stored 2 below can tell cancelling from
        // saving.
        d->Tage->setText(QStringLiteral("9"));
        QTest::keyClick(d->Tage, Qt::Key_Escape);
    });
    FlugBearbeiten();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(hauptfenster.tag, QString());
    EXPECT_EQ(Flugwert(1, "Tage").toInt(), 2);
}

TEST_F(frmFlugTest, a_release_time_that_the_spring_clock_change_skips_is_stored_as_typed)
{
    // 30 March 2025 in Germany has no 02:30; the race office's wall clock does.
    DeutscheZeit zeitzone;
    auto d = Neu();
    Ausfüllen(*d, QStringLiteral("7"), QStringLiteral("Reims"));
    d->Datum->setText(QStringLiteral("3003"));
    // All four digits are given, so no filling up is involved and the time typed is exactly 02:30.
    d->Zeit->setText(QStringLiteral("0230"));
    d->cmdOK_Click();
    // The concatenation makes the database return the stored characters as text. Read as a
    // QDateTime, the value could be converted on the way and hide a shifted hour.
    const QString gespeichert =
        Datenbank->Einzelwert(QStringLiteral("SELECT Auflaß || '' FROM Flüge WHERE Nummer=7"))
            .toString();
    EXPECT_EQ(gespeichert, QStringLiteral("2025-03-30 02:30:00"));
}
