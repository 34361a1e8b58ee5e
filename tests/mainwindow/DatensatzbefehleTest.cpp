/*
 * Runs the main window's new, edit and delete commands against a test database and checks the rows
 * left in the tables, the selected list line and the message boxes shown. The window's tag links
 * command and dialog: the command puts "Neu" or an empty string there, and the dialog leaves the
 * key of the saved record or an empty string after a cancel. Most edit tests put doubles into the
 * function slots of `Datendialog`, while others let `Dialogfuehrer` operate the real dialogs.
 * Answers to message boxes are queued in `dialoge` before the command runs, and the recorded
 * messages are compared afterwards.
 */
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Datendialoge.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Testverein.h"
#include "frmfleiter.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Adds only the dialog double and its call log to the window fixture. Doubles have to be in their
// slots before a view is triggered if the test uses the buttons, because the button state follows
// from whether the slot is filled.
class Datensatzbefehle : public Fenstertest
{
protected:
    // A dialog double: records its name with the tag it found and leaves `ergebnis` there.
    std::function<void()> Dialog(const QString& name, const QString& ergebnis)
    {
        // `name` and `ergebnis` are captured by value because the function outlives this call. The
        // tag is read before it is overwritten, so the log shows what the command passed in:
        // "frmOrt:Neu" for a new record, "frmOrt:" for an edit.
        return [this, name, ergebnis] {
            aufrufe << name + QLatin1Char(':') + fenster->Tag();
            fenster->TagSetzen(ergebnis);
        };
    }

    // Holds one entry per opened double, in order. Tests compare the whole list, so a dialog that
    // opens once too often fails them as well.
    QStringList aufrufe;
};

// With two buttons, vbDefaultButton2 makes No the default, so pressing Enter by reflex deletes
// nothing.
const int löschfrage = vbYesNo | vbCritical | vbDefaultButton2;

// New and edit.

TEST_F(Datensatzbefehle, new_opens_the_views_dialog_and_reloads_with_the_saved_record_selected)
{
    // Written out instead of using Dialog(), because this double must also insert the club that
    // its tag "V9" points to. Without the row the reload would have nothing to select.
    Datendialog.frmVerein = [this] {
        aufrufe << QStringLiteral("frmVerein:") + fenster->Tag();
        Testverband(*Datenbank).Verein(9, QStringLiteral("Neu"));
        fenster->TagSetzen(QStringLiteral("V9"));
    };
    // The clubs view has two kinds of record: Neu() opens the club dialog, Neu(false) the fancier
    // dialog.
    Datendialog.frmZüchter = Dialog(QStringLiteral("frmZüchter"), QString());
    fenster->mnuVZ->trigger();

    fenster->Neu();
    EXPECT_EQ(AktuelleZeile(), QStringLiteral("Verein 9: Neu"));
    fenster->Neu(false); // cancelled: nothing reloaded
    EXPECT_EQ(AktuelleZeile(), QStringLiteral("Verein 9: Neu"));
    EXPECT_EQ(aufrufe, QStringList({"frmVerein:Neu", "frmZüchter:Neu"}));
}

TEST_F(Datensatzbefehle, a_saved_site_is_measured_a_cancelled_one_not)
{
    QList<qint32> vermessen;
    Datendialog.SchlagvermessungOrt = [&](qint32 id) {
        vermessen << id;
        return true;
    };
    // The double leaves Bordeaux's ID whichever row was opened. Editing Reims below therefore
    // still measures Bordeaux, which shows that the ID is taken from the tag and not from the
    // selected line.
    Datendialog.frmOrt = Dialog(QStringLiteral("frmOrt"), QString::number(bordeaux));
    fenster->mnuO->trigger();

    fenster->Neu();
    Wählen(QStringLiteral("Reims"));
    fenster->Bearbeiten(); // measured again even when nothing changed
    // Swapping the double without triggering the view again is enough here, since the slot is
    // looked up when the command runs. The empty result stands for a cancel.
    Datendialog.frmOrt = Dialog(QStringLiteral("frmOrt"), QString());
    fenster->Neu();

    // Three dialogs were opened but only two measurements follow: one for the new site, one for
    // the edit, none for the cancel.
    EXPECT_EQ(vermessen, QList<qint32>({bordeaux, bordeaux}));
    EXPECT_EQ(aufrufe, QStringList({"frmOrt:Neu", "frmOrt:", "frmOrt:Neu"}));
}

TEST_F(Datensatzbefehle, a_new_race_needs_a_release_site)
{
    Datendialog.frmFlug = Dialog(QStringLiteral("frmFlug"), QString());
    // Removes the precondition for a race. The double for frmFlug stays in place so that an
    // unwanted opening would show up in `aufrufe`.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Orte"));

    fenster->Neu();

    EXPECT_TRUE(aufrufe.isEmpty());
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Der Stamm der Auflaßorte ist leer!\nFlugparameter "
                                         "können nicht bearbeiten werden,\nda es mit einem Flug "
                                         "ein Auflaßort in Verbindung stehen muß!")});
    EXPECT_EQ(dialoge->meldungen.first().stil, vbOKOnly | vbExclamation);
    // The tag is set before the check for sites and is not taken back on refusal.
    EXPECT_EQ(fenster->Tag(), QStringLiteral("Neu"));
}

TEST_F(Datensatzbefehle, edit_opens_the_dialog_of_the_rows_kind)
{
    Datendialog.frmVerein = Dialog(QStringLiteral("frmVerein"), QString());
    Datendialog.frmZüchter = Dialog(QStringLiteral("frmZüchter"), QString());
    fenster->mnuVZ->trigger();
    // Four rows are tried but only two dialogs open: row 0 the club's, row 2 the fancier's. Rows 1
    // and 12 carry no record, so Bearbeiten() must do nothing there.
    for (int zeile : {0, 1, 2, 12}) { // club heading, blank row, fancier, foreign heading
        fenster->Liste->setCurrentRow(zeile);
        fenster->Bearbeiten();
    }
    EXPECT_EQ(aufrufe, QStringList({"frmVerein:", "frmZüchter:"}));

    // in the race views the flight-data dialogs
    aufrufe.clear();
    // Müller's line is the one opened below, yet this double leaves Weber's ID. The line selected
    // afterwards can therefore only come from the tag.
    Datendialog.frmFZ = Dialog(QStringLiteral("frmFZ"), QString::number(weber));
    Datendialog.frmFT = Dialog(QStringLiteral("frmFT"), QString());
    Datendialog.frmTaube = Dialog(QStringLiteral("frmTaube"), QStringLiteral("1"));
    fenster->mnuReiseplan->trigger();
    // Race 1 is chosen through its line in the race plan before the view changes to the race's
    // fanciers. Other tests set `AktFlugnummer` directly instead.
    Wählen(QStringLiteral("1 "));
    fenster->mnuFZ->trigger();
    Wählen(QStringLiteral("03 012"));
    Taste(Qt::Key_Return);
    EXPECT_EQ(AktuelleZeile().left(6), QStringLiteral("07 001")); // the key the dialog left
    fenster->mnuFT->trigger();
    fenster->Liste->setCurrentRow(0);
    Taste(Qt::Key_Return);
    // In this view Neu() goes to the pigeon dialog, whereas Return on a line opened frmFT.
    fenster->Neu(); // a new pigeon of the fancier, without a reload
    EXPECT_EQ(aufrufe, QStringList({"frmFZ:", "frmFT:", "frmTaube:Neu"}));
}

TEST_F(Datensatzbefehle, a_command_is_offered_once_its_dialog_is_there)
{
    // An empty function in the slot stands for a dialog that is not there.
    Datendialog.frmOrt = {};
    fenster->mnuO->trigger();
    Wählen(QStringLiteral("Reims"));
    // `Cmd` index 0 is new, 1 is edit and 2 is delete.
    EXPECT_FALSE(fenster->Cmd[0]->isEnabled());
    EXPECT_FALSE(fenster->Cmd[1]->isEnabled());

    Datendialog.frmOrt = Dialog(QStringLiteral("frmOrt"), QString());
    // The view is triggered again after the slot is filled, so that the buttons are set from the
    // new state.
    fenster->mnuO->trigger();
    EXPECT_TRUE(fenster->Cmd[0]->isEnabled());
    EXPECT_TRUE(fenster->Cmd[1]->isEnabled());
    Wählen(QStringLiteral("Reims"));
    fenster->Cmd[1]->click();
    EXPECT_EQ(aufrufe, QStringList{QStringLiteral("frmOrt:")});
}

TEST_F(Datensatzbefehle, the_site_and_fancier_dialogs_open_from_their_views)
{
    QList<qint32> vermessen;
    // The site dialog itself is real here. Only the measuring is replaced, by a recorder that
    // reports success.
    Datendialog.SchlagvermessungOrt = [&](qint32 id) {
        vermessen << id;
        return true;
    };
    Dialogfuehrer führer;
    // The step has to be queued before the key press that opens the dialog, because the checks
    // right after the press already expect the saved result.
    führer.Erwarten(QStringLiteral("frmOrt"), [](QWidget* dialog) {
        Steuerelement<QLineEdit>(dialog, QStringLiteral("Ortsname"))->setText("Reims-Nord");
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
    });
    fenster->mnuO->trigger();
    Wählen(QStringLiteral("Reims"));
    Taste(Qt::Key_Return);
    EXPECT_EQ(vermessen, QList<qint32>{reims});
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("Reims-Nord")));

    // A site deleted meanwhile: its row is quoted and the dialog does not open.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Orte WHERE ID=?"), {reims});
    // The list has not been reloaded since the row was deleted, so the line is still there to be
    // opened.
    Taste(Qt::Key_Return);
    // The site's name is quoted as it stands in the list, padded to 20 characters: "Reims-Nord"
    // has 10, so 10 blanks follow.
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Auflaßort Reims-Nord") + QString(10, QLatin1Char(' ')) +
                          QStringLiteral(" nicht gefunden !\n"
                                         "Aktualisieren Sie evtl. Ansicht der Liste.")});
    EXPECT_EQ(vermessen, QList<qint32>{reims});

    QString name;
    // `name` is captured by reference and filled while the dialog is open. Cancelling keeps this
    // step a pure read of what the dialog loaded.
    führer.Erwarten(QStringLiteral("frmZüchter"), [&name](QWidget* dialog) {
        name = Steuerelement<QLineEdit>(dialog, QStringLiteral("ZName"))->text();
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdAbbrechen"))->click();
    });
    fenster->mnuVZ->trigger();
    Wählen(QStringLiteral("07 001"));
    Taste(Qt::Key_Return);
    EXPECT_EQ(name, QStringLiteral("Weber"));
    // Zero open steps proves that both expected dialogs really appeared. A step that never ran
    // would otherwise go unnoticed.
    EXPECT_EQ(führer.offeneSchritte(), 0);
}

// Delete.

struct Löschfall
{
    // Becomes the suffix of the test's name, so it must be unique among the cases and consist of
    // ASCII letters, digits and underscores.
    const char* name;
    const char* ansicht;
    const char* zeile;
    // The complete expected text, including line breaks and runs of blanks, since it is compared
    // exactly.
    QString frage;
    QString titel;
    QString tabelle; // a table whose rows the delete lowers
    // Counts cover the whole table, not just the rows of the deleted record.
    qint64 vorher;
    qint64 nachher;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `Löschfall`. Without it a failure would print the raw bytes of the case.
void PrintTo(const Löschfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one the fixture already has.
class Einzellöschung : public Datensatzbefehle, public ::testing::WithParamInterface<Löschfall>
{
protected:
    // Prepares one state that serves all the cases. The current fancier and race are set before
    // the view is shown, because the pigeon and race views depend on them.
    void Anzeigen(const QString& ansicht)
    {
        AktZüchterID = müller;
        AktFlugnummer = 1;
        // The site case needs a site without a race, as one in use is refused. It also makes the
        // count in Orte 3 instead of 2.
        Testverband(*Datenbank).Ort(QStringLiteral("Frei"), 5000000, 50000000);
        Ansicht(ansicht);
    }
};

TEST_P(Einzellöschung, asks_first_and_deletes_only_after_yes)
{
    const Löschfall& fall = GetParam();
    Anzeigen(QString::fromLatin1(fall.ansicht));
    Wählen(QString::fromUtf8(fall.zeile));

    // No comes first, so the unchanged count shows that the question precedes the delete. The
    // second run does not select again and thus also relies on the line staying selected after No.
    dialoge->Antworten({vbNo});
    fenster->mnuLöschen();
    EXPECT_EQ(Anzahl(*Datenbank, fall.tabelle), fall.vorher);

    dialoge->Antworten({vbYes});
    fenster->mnuLöschen();
    EXPECT_EQ(Anzahl(*Datenbank, fall.tabelle), fall.nachher);

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    for (const auto& meldung : dialoge->meldungen) {
        EXPECT_EQ(meldung.text, fall.frage);
        EXPECT_EQ(meldung.stil, löschfrage);
        EXPECT_EQ(meldung.titel, fall.titel);
    }
}

const QString vorsicht = QStringLiteral("Vorsicht !!!");

// Where it matters, the counted table is a dependent one: deleting club 3 takes Müller and Schmidt
// along, so Züchter falls from 4 to 2, and deleting Müller removes three of the four rows in
// Taubenflugdaten. The pigeon lines differ between views: six blanks stand before "21" in T, five
// in FT, and the question repeats the line as its view shows it.
INSTANTIATE_TEST_SUITE_P(
    Ansichten, Einzellöschung,
    ::testing::Values(
        Löschfall{
            "verein", "VZ", "Verein 3",
            QStringLiteral("Sind Sie sicher, daß Sie alle Daten des Vereins 3 löschen wollen?"),
            vorsicht, QStringLiteral("Züchter"), 4, 2},
        Löschfall{
            "zuechter", "VZ", "03 012",
            QStringLiteral(
                "Sind Sie sicher, daß Sie alle Daten des Züchters Müller, Hans löschen wollen?"),
            vorsicht, QStringLiteral("Taubenflugdaten"), 4, 1},
        Löschfall{
            "taube", "T", "D     6013      21",
            QStringLiteral("Sind Sie sicher, daß Sie alle Daten von der Taube\nD     6013      "
                           "21        123  w\nlöschen wollen?"),
            vorsicht, QStringLiteral("Tauben"), 4, 3},
        Löschfall{"ort", "O", "Frei",
                  QStringLiteral("Sind Sie sicher, daß Sie alle Daten vom Auflaßort Frei löschen "
                                 "wollen?"),
                  vorsicht, QStringLiteral("Orte"), 3, 2},
        Löschfall{"flug", "F", "1 ",
                  QStringLiteral("VORSICHT !!!\n\nSind Sie sicher, daß Sie den Flug Nummer 1  "
                                 "löschen wollen?"),
                  QStringLiteral("Flug löschen"), QStringLiteral("Flüge"), 8, 7},
        Löschfall{"zuechter_im_flug", "FZ", "03 012",
                  QStringLiteral("VORSICHT !!!\n\nSind Sie sicher, daß Sie den Züchter Müller, "
                                 "Hans löschen wollen?"),
                  QStringLiteral("Züchterflugdaten löschen"), QStringLiteral("Taubenflugdaten"), 4,
                  1},
        Löschfall{"taube_im_flug", "FT", "D     6013     21",
                  QStringLiteral("VORSICHT !!!\n\nSind Sie sicher, daß Sie die Taube \nD     6013 "
                                 "    21       123  w\nlöschen wollen?"),
                  QStringLiteral("Taubenflugdaten löschen"), QStringLiteral("Taubenflugdaten"), 4,
                  3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Datensatzbefehle, nothing_on_a_blank_row_or_the_foreign_heading)
{
    fenster->mnuVZ->trigger();
    // The same two rows that open no dialog on edit. No answer is queued, because not even a
    // question may appear.
    for (int zeile : {1, 12}) {
        fenster->Liste->setCurrentRow(zeile);
        fenster->mnuLöschen();
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Datensatzbefehle, all_clubs_and_fanciers_after_two_questions)
{
    fenster->mnuVZ->trigger();
    fenster->Liste->setCurrentRow(2);
    fenster->Liste->selectAll();

    // Yes to the first question alone is not enough: the Cancel at the second must leave all four
    // fanciers.
    dialoge->Antworten({vbYes, vbCancel});
    fenster->mnuLöschen();
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchter")), 4);
    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_EQ(dialoge->meldungen[1].text,
              QStringLiteral("Wenn Sie jetzt auf <OK> klicken, wenden alle Daten "
                             "unwiederruflich gelöscht !!!"));
    EXPECT_EQ(dialoge->meldungen[1].stil, vbOKCancel | vbCritical | vbDefaultButton2);

    fenster->Liste->setCurrentRow(2);
    fenster->Liste->selectAll();
    dialoge->Antworten({vbYes, vbOK});
    fenster->mnuLöschen();
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchter")), 0);
    // Checks both which club is left and that it is the only one. A single number converts to 100,
    // whereas a list such as "3,100" would not convert and would give 0.
    EXPECT_EQ(
        Datenbank->Einzelwert(QStringLiteral("SELECT group_concat(VNr) FROM Vereine")).toLongLong(),
        100);
}

// The tables that refer to a fancier without a delete rule of the schema, with their field.
const std::pair<const char*, const char*> Züchterbezüge[] = {{"Uhren", "ZüchterID"},
                                                             {"Geldsätze", "ZüchterID"},
                                                             {"ZüchterEntfernungen", "ZüchterID"},
                                                             {"BGSN", "ZID"},
                                                             {"BGTransponder", "ZID"}};

TEST_F(Datensatzbefehle, a_deleted_fancier_or_club_leaves_no_rows_of_its_fanciers)
{
    Testverband v(*Datenbank);
    // Every fancier gets a row in each of the five tables, so a delete that takes too much shows
    // up as clearly as one that takes too little.
    for (const qint32 id : {müller, schmidt, weber, janssen}) {
        v.Einfügen("Uhren", {{"Flugnummer", 1}, {"ZüchterID", id}, {"Uhrnummer", 1}});
        v.Einfügen("Geldsätze", {{"Flugnummer", 1}, {"ZüchterID", id}, {"SpielNr", 1}});
        v.Einfügen("ZüchterEntfernungen", {{"ZüchterID", id}, {"OrtID", reims}});
        v.Einfügen("BGSN", {{"ZID", id}, {"Nummer", "4711"}});
        v.Einfügen("BGTransponder", {{"ZID", id}, {"Transponder", "A1"}});
    }
    // Returns the remaining fancier IDs in ascending order, joined by commas. The inner query
    // sorts because group_concat joins rows in the order it receives them. An empty table yields
    // NULL, which becomes an empty string.
    const auto übrig = [&](const char* tabelle, const char* feld) {
        return Datenbank
            ->Einzelwert(QStringLiteral("SELECT group_concat(%1) FROM (SELECT %1 FROM %2 "
                                        "ORDER BY %1)")
                             .arg(QString::fromUtf8(feld), QString::fromUtf8(tabelle)))
            .toString();
    };
    fenster->mnuVZ->trigger();

    // Weber alone, then club 3 with Müller and Schmidt; Janssen keeps his rows.
    for (const char* zeile : {"07 001", "Verein 3"}) {
        Wählen(QString::fromUtf8(zeile));
        dialoge->Antworten({vbYes});
        fenster->mnuLöschen();
    }
    // The result must be exactly one ID. A second row for Janssen or a leftover of another fancier
    // would lengthen the string.
    for (const auto& [tabelle, feld] : Züchterbezüge)
        EXPECT_EQ(übrig(tabelle, feld), QString::number(janssen)) << tabelle;

    fenster->Liste->setCurrentRow(0);
    fenster->Liste->selectAll();
    // Selecting the whole list leads to the path with two questions, so two answers are needed
    // here instead of one.
    dialoge->Antworten({vbYes, vbOK});
    fenster->mnuLöschen();
    for (const auto& [tabelle, feld] : Züchterbezüge)
        EXPECT_EQ(übrig(tabelle, feld), QString()) << tabelle;
}

TEST_F(Datensatzbefehle, marked_club_lines_refuse_a_multiple_delete)
{
    fenster->mnuVZ->trigger();
    // One club line among the marked rows is enough for a refusal. A selection of the whole list
    // also contains club lines but is accepted, as the test for all clubs and fanciers shows.
    Markieren({QStringLiteral("Verein 7"), QStringLiteral("03 004"), QStringLiteral("03 012")});

    fenster->mnuLöschen();

    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Mehrere Einträge dürfen nur dann zum Löschen markiert "
                                         "werden,\nwenn keine Vereine markiert sind!")});
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Züchter")), 4);
}

TEST_F(Datensatzbefehle, marked_fanciers_go_together)
{
    fenster->mnuVZ->trigger();
    Markieren({QStringLiteral("03 004"), QStringLiteral("07 001")});
    // Several marked fanciers need one question only, unlike the whole list.
    dialoge->Antworten({vbYes});

    fenster->mnuLöschen();

    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("Sind Sie sicher, daß Sie alle Daten von 2 "
                                                     "markierten Züchter löschen wollen?"));
    EXPECT_EQ(
        Datenbank
            ->Einzelwert(QStringLiteral("SELECT group_concat(Name, '|') FROM Züchter ORDER BY ID"))
            .toLongLong(),
        0);
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT group_concat(Name, '|') FROM Züchter"))
                  .toString(),
              QStringLiteral("Müller, Hans|Janssen"));
}

TEST_F(Datensatzbefehle, a_single_pigeon_delete_selects_the_pigeon_below)
{
    AktZüchterID = müller;
    Ansicht(QStringLiteral("T"));
    Wählen(QStringLiteral("D     6013      26")); // first of three
    dialoge->Antworten({vbYes});

    Taste(Qt::Key_Delete);

    // The tag holds the key of the pigeon that stood second, so the selection moves down and does
    // not jump to the top or get lost.
    EXPECT_EQ(fenster->Tag(), QString::number(taubeD123));
    EXPECT_TRUE(AktuelleZeile().startsWith(QStringLiteral("D     6013      21")));
}

TEST_F(Datensatzbefehle, a_site_that_a_race_uses_is_refused)
{
    // Gives the multiple delete further down one site that can really go, next to the two that
    // races use.
    Testverband(*Datenbank).Ort(QStringLiteral("Frei"), 5000000, 50000000);
    fenster->mnuO->trigger();
    Wählen(QStringLiteral("Reims"));

    fenster->mnuLöschen(); // alone: the notice, no question, no reload
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Auflaßort Reims kann nicht gelöschet werden,\nda er mit "
                                         "einem Flug verbunden ist!")});
    EXPECT_EQ(dialoge->meldungen.first().stil, vbOKOnly | vbInformation);

    // Clears the notice of the first part, so that the text at index 0 below is the question and
    // mid(1) leaves just the notices.
    dialoge->meldungen.clear();
    fenster->Liste->selectAll();
    // One answer suffices, since the notices that follow have only an OK button. With several
    // sites marked the question comes first and use by a race is checked afterwards; for a single
    // site in use no question is asked.
    dialoge->Antworten({vbYes});
    fenster->mnuLöschen(); // several: the free one goes, each used one is named
    EXPECT_EQ(dialoge->texte().mid(1),
              QStringList({"Auflaßort Bordeaux kann nicht gelöschet werden,\nda er mit einem "
                           "Flug verbunden ist!",
                           "Auflaßort Reims kann nicht gelöschet werden,\nda er mit einem Flug "
                           "verbunden ist!"}));
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Orte")), 2);
}

TEST_F(Datensatzbefehle, a_deleted_race_takes_its_flight_data_clock_sets_and_stakes)
{
    Testverband v(*Datenbank);
    v.Einfügen(QStringLiteral("Uhren"),
               {{"Flugnummer", 1}, {"ZüchterID", müller}, {"Uhrnummer", 1}});
    v.Einfügen(QStringLiteral("Geldsätze"),
               {{"Flugnummer", 1}, {"ZüchterID", müller}, {"SpielNr", 1}});
    // Gives race 2 data of its own, so the multiple delete in the second pass also has dependent
    // rows to remove.
    v.ZüchterImFlug(2, müller, 1);
    v.TaubeImFlug(2, müller, taubeD123);
    v.Einfügen(QStringLiteral("Uhren"),
               {{"Flugnummer", 2}, {"ZüchterID", müller}, {"Uhrnummer", 1}});

    // The first pass deletes race 1 alone, the second races 2 and 3 together, because single and
    // multiple deletes ask different questions and both must clear the dependent tables.
    for (const bool mehrere : {false, true}) {
        if (mehrere)
            Markieren({QStringLiteral("2 "), QStringLiteral("3 ")});
        else
            Wählen(QStringLiteral("1 "));
        dialoge->Antworten({vbYes});
        fenster->mnuLöschen();
    }

    for (const char* tabelle : {"Züchterflugdaten", "Taubenflugdaten", "Uhren", "Geldsätze"})
        EXPECT_EQ(Anzahl(*Datenbank, QString::fromUtf8(tabelle)), 0) << tabelle;
    // Each pass asks once, so index 1 is the question of the multiple delete.
    EXPECT_EQ(dialoge->meldungen[1].text,
              QStringLiteral("VORSICHT !!!\n\nSind Sie sicher, daß Sie die 2 markierten Flüge "
                             "löschen wollen?"));
    EXPECT_EQ(dialoge->meldungen[1].titel, QStringLiteral("Flüge löschen"));
    // This is the number the view reports, not the row count of Flüge: that table starts with 8
    // rows and loses three here.
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("4 Flug(e)"));
}

TEST_F(Datensatzbefehle, a_fancier_out_of_a_race_keeps_his_clock_sets_and_stakes)
{
    Testverband v(*Datenbank);
    v.Einfügen(QStringLiteral("Uhren"),
               {{"Flugnummer", 1}, {"ZüchterID", müller}, {"Uhrnummer", 1}});
    v.Einfügen(QStringLiteral("Geldsätze"),
               {{"Flugnummer", 1}, {"ZüchterID", müller}, {"SpielNr", 1}, {"K1", 2}});
    // Taken before the delete and compared as full row contents, so a changed value such as K1
    // would be noticed as well as a missing row.
    const QStringList uhrenUndGeldsätze = ZeilenAbbild(*Datenbank, QStringLiteral("Uhren")) +
                                          ZeilenAbbild(*Datenbank, QStringLiteral("Geldsätze"));
    AktFlugnummer = 1;
    Ansicht(QStringLiteral("FZ"));
    Wählen(QStringLiteral("03 012"));
    dialoge->Antworten({vbYes});

    // Minus on the numeric keypad deletes like the Delete key; the modifier marks it as the
    // keypad's.
    Taste(Qt::Key_Minus, Qt::KeypadModifier);

    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Taubenflugdaten"), QStringLiteral("ZüchterID=?"),
                     {müller}),
              0);
    EXPECT_EQ(ZeilenAbbild(*Datenbank, QStringLiteral("Uhren")) +
                  ZeilenAbbild(*Datenbank, QStringLiteral("Geldsätze")),
              uhrenUndGeldsätze);
    // The view listed three fanciers for race 1, and only Müller's line is gone.
    EXPECT_EQ(fenster->Liste->count(), 2);
}

TEST_F(Datensatzbefehle, a_failure_in_the_middle_leaves_every_row_and_says_so)
{
    // Makes the delete of pigeon 123 fail. It stands second of Müller's three, so another pigeon
    // may already have been deleted when the failure comes.
    Störung(*Datenbank, QStringLiteral("DELETE ON Tauben WHEN OLD.LfdNr=123"));
    AktZüchterID = müller;
    Ansicht(QStringLiteral("T"));
    fenster->Liste->setCurrentRow(0);
    fenster->Liste->selectAll();
    dialoge->Antworten({vbYes});

    fenster->mnuLöschen();

    // The full count holds only if deletes made before the failure are undone too.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Tauben")), 4);
    EXPECT_EQ(dialoge->letzterText(),
              QStringLiteral("Fehler 3000 ist in der Prozedur 'mnuLöschen' aufgetreten!\n"
                             "Die Datenbank konnte den Vorgang nicht ausführen."));
    EXPECT_EQ(fenster->Liste->count(), 3);
}

TEST_F(Datensatzbefehle, view_ff_creates_and_edits_race_managers_in_their_dialog)
{
    fenster->mnuFlugleiter->trigger();
    // Kept for the last check: unlike the other dialogs, the one for race managers reports nothing
    // through the tag.
    const QString vorher = fenster->Tag();
    // Shows the race managers' dialog with the button and saves the name typed into it.
    const auto speichern = [this](int knopf, const QString& name) {
        // The guide lives only for one call, so the check for open steps applies to just this
        // dialog.
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmfleiter"), [name](QWidget* w) {
            auto* d = static_cast<frmfleiter*>(w);
            // An empty number field tells a new record from an edit. Number and year are typed
            // only for a new one, so an edit changes nothing but the name.
            if (d->txtnummer->text().isEmpty()) {
                d->txtnummer->setText(QStringLiteral("3"));
                d->txtLjahr->setText(QStringLiteral("2026"));
            }
            d->txtname->setText(name);
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        });
        // ASSERT_TRUE returns from the enclosing function, which therefore has to return void. It
        // ends this lambda only; the test itself goes on.
        ASSERT_TRUE(fenster->Cmd[knopf]->isEnabled());
        QTest::mouseClick(fenster->Cmd[knopf], Qt::LeftButton);
        EXPECT_EQ(führer.offeneSchritte(), 0);
    };

    speichern(0, QStringLiteral("Neumann"));
    // The typed number 3 is shown with three digits and joined to the year, giving "003-2026".
    EXPECT_EQ(fenster->Liste->item(0)->text().trimmed(),
              QStringLiteral("003-2026               Neumann"));
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("3 Flugleiter"));

    Wählen(QStringLiteral("003-2026"));
    speichern(1, QStringLiteral("Neubert"));
    EXPECT_EQ(fenster->Liste->item(0)->text().trimmed(),
              QStringLiteral("003-2026               Neubert"));
    // Two race managers exist at the start and the new one makes three. An edit that inserted a
    // second record would show 4.
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("3 Flugleiter"));
    EXPECT_EQ(fenster->Tag(), vorher);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
}

TEST_F(Datensatzbefehle, the_race_managers_delete_works_on_marked_rows_only)
{
    fenster->mnuFlugleiter->trigger();
    // NoUpdate makes row 0 current without marking it, which a plain setCurrentRow would do. The
    // test needs a current row with an empty selection to show that only marking counts.
    fenster->Liste->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    fenster->Liste->clearSelection();
    // Calls the handler directly, so the result does not depend on whether the button is enabled.
    fenster->Cmd_Click(2);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());

    fenster->Liste->selectAll();
    dialoge->Antworten({vbYes});
    fenster->Cmd_Click(2);
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("Sind Sie sicher, daß Sie alle Daten von 2 "
                                                     "markierten Flugleiter löschen wollen?"));
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Flugleiter")), 0);
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("0 Flugleiter"));
}

} // namespace

namespace {

TEST_F(Datensatzbefehle, delete_key_numpad_minus_and_button_run_the_same_delete)
{
    AktFlugnummer = 1;
    Ansicht(QStringLiteral("FZ"));
    Markieren({QStringLiteral("07 001")});
    // One No for each of the three ways to start the delete. Since nothing is deleted, the same
    // line stays marked for the next one.
    dialoge->Antworten({vbNo, vbNo, vbNo});

    Taste(Qt::Key_Delete);
    Taste(Qt::Key_Minus, Qt::KeypadModifier);
    fenster->Cmd[2]->click();

    const QString frage = QStringLiteral("VORSICHT !!!\n\nSind Sie sicher, daß Sie den Züchter "
                                         "Weber löschen wollen?");
    EXPECT_EQ(dialoge->texte(), QStringList({frage, frage, frage}));
    // Still three lines, so none of the three refusals removed anything.
    EXPECT_EQ(fenster->Liste->count(), 3);
}

} // namespace

namespace {

TEST_F(Datensatzbefehle, a_club_typed_as_08_is_created_from_the_clubs_view_and_selected)
{
    fenster->mnuVZ->trigger();
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmVerein"), [](QWidget* dialog) {
        // The leading zero is typed on purpose: the number must be taken as 8, and the key and the
        // line below must show it without the zero.
        Steuerelement<QLineEdit>(dialog, QStringLiteral("Nummer"))->setText(QStringLiteral("08"));
        Steuerelement<QLineEdit>(dialog, QStringLiteral("Vereinsname"))
            ->setText(QStringLiteral("Zukunft II"));
        Steuerelement<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
    });

    fenster->Cmd[0]->click();

    EXPECT_EQ(führer.offeneSchritte(), 0);
    // The tag is built from the stored number, not from the typed text. With "V08" the reload
    // would not find the new club's line.
    EXPECT_EQ(fenster->Tag(), QStringLiteral("V8"));
    EXPECT_EQ(AktuelleZeile(), QStringLiteral("Verein 8: Zukunft II"));
}

} // namespace
