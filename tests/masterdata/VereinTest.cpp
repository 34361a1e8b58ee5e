/*
 * Covers entering and editing a club, first through the dialog frmVerein and then through
 * VereinPrüfen() and VereinSpeichern() alone. hauptfenster.tag and schlüssel choose the mode
 * before the dialog is created: the tag "Neu" means a new club, an empty tag means editing the
 * club whose number is in schlüssel. A successful save leaves "V" and the club number in the tag,
 * while a refused one leaves the table as it was. Tests compare the whole club table as one text
 * from Vereine().
 */
#include "Abwarten.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "Vereinsangaben.h"
#include "frmVerein.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Starts in the mode for a new club, with club 3 and one fancier in it. A test that edits must
// clear the tag and set schlüssel before it creates frmVerein, since the constructor already
// chooses title and contents.
class Vereinsdialog : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        Testverband v(*Datenbank);
        v.Verein(3, QStringLiteral("Adler"));
        v.Züchter(3, 1, QStringLiteral("Müller"));
        hauptfenster.tag = QStringLiteral("Neu");
    }

    // One entry "VNr:'Name':Verband" per club, by number. quote() keeps empty text ('') apart from
    // Null (NULL). A Null in VNr or Verband would make the entry Null, and group_concat skips
    // those, so the club would be missing from the text.
    QString Vereine()
    {
        return Datenbank
            ->Einzelwert(QStringLiteral("SELECT group_concat(VNr || ':' || quote(Name) || ':' || "
                                        "Verband, ' ') FROM (SELECT * FROM Vereine ORDER BY VNr)"))
            .toString();
    }

    Testhauptfenster hauptfenster;
};

TEST_F(Vereinsdialog, a_new_club_is_stored_with_its_number_as_a_number)
{
    frmVerein dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Neuen Verein anlegen"));
    dialog.Nummer->setText(QStringLiteral("07"));
    dialog.Vereinsname->setText(QStringLiteral("Zukunft"));

    dialog.cmdOK->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("V7"));
    // an empty federation number is 0
    EXPECT_EQ(Vereine(), QStringLiteral("3:'Adler':0 7:'Zukunft':0"));
}

TEST_F(Vereinsdialog, number_zero_is_refused_before_anything_is_written)
{
    for (const QString& nummer : {QString(), QStringLiteral("0"), QStringLiteral("00")}) {
        frmVerein dialog;
        // The focus check below needs an active window, so the dialog has to be shown and
        // activated first.
        EXPECT_TRUE(AktivZeigen(&dialog));
        // Focus is moved away from Nummer, so finding it there afterwards proves that the refusal
        // put it back.
        dialog.Vereinsname->setFocus();
        dialog.Nummer->setText(nummer);
        dialog.cmdOK->click();
        EXPECT_TRUE(dialog.Nummer->hasFocus());
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(dialoge->texte(),
              QStringList(3, QStringLiteral("Vereinsnummer darf nicht Null sein !")));
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));
    EXPECT_EQ(Vereine(), QStringLiteral("3:'Adler':0"));
}

TEST_F(Vereinsdialog, a_taken_number_gets_the_duplicate_message_and_the_dialog_stays)
{
    frmVerein dialog;
    dialog.show();
    dialog.Nummer->setText(QStringLiteral("3"));
    dialog.Vereinsname->setText(QStringLiteral("Doppelt"));

    dialog.cmdOK->click();
    EXPECT_EQ(dialoge->texte(), QStringList{QStringLiteral("Der Verein existiert bereits !!!\n"
                                                           "Vereinsnummer muß eindeutig sein.")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));

    dialog.Nummer->setText(QStringLiteral("4"));
    dialog.cmdOK->click();
    EXPECT_EQ(Vereine(), QStringLiteral("3:'Adler':0 4:'Doppelt':0"));
}

TEST_F(Vereinsdialog, an_edit_loads_the_current_row_and_a_new_number_takes_the_fanciers_along)
{
    hauptfenster.tag.clear();
    hauptfenster.schlüssel = 3;
    frmVerein dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vereinsdaten ändern"));
    EXPECT_EQ(dialog.Nummer->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.Vereinsname->text(), QStringLiteral("Adler"));
    EXPECT_EQ(dialog.Verbandsnummer->text(), QStringLiteral("0"));

    dialog.Nummer->setText(QStringLiteral("6"));
    dialog.Vereinsname->clear(); // an empty name is stored as typed
    dialog.Verbandsnummer->setText(QStringLiteral("12345"));
    dialog.cmdOK->click();

    EXPECT_EQ(hauptfenster.tag, QStringLiteral("V6"));
    EXPECT_EQ(Vereine(), QStringLiteral("6:'':12345"));
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT VNr FROM Züchter")).toInt(), 6);
}

TEST_F(Vereinsdialog, a_vanished_club_is_reported_and_cannot_be_saved)
{
    hauptfenster.tag.clear();
    hauptfenster.schlüssel = 42;
    frmVerein dialog;
    EXPECT_EQ(dialoge->texte(), QStringList{QStringLiteral(
                                    "Verein 42 nicht gefunden !\nAktualisieren Sie evtl. Ansicht "
                                    "der Liste.")});
    EXPECT_EQ(dialog.Nummer->text(), QString());

    // The club to edit is missing, so saving fails with 3021; an edit of club 42 does not turn
    // into a new club 8.
    dialog.Nummer->setText(QStringLiteral("8"));
    dialog.cmdOK->click();
    EXPECT_TRUE(dialoge->letzterText().startsWith(
        QStringLiteral("Fehler 3021 ist in der Prozedur 'cmdOK_click' aufgetreten!\n")));
    EXPECT_EQ(Vereine(), QStringLiteral("3:'Adler':0"));
}

TEST_F(Vereinsdialog, cancel_writes_nothing)
{
    frmVerein dialog;
    dialog.Nummer->setText(QStringLiteral("9"));
    // Cancel also clears the tag, which SetUp() had set to "Neu".
    dialog.cmdAbbrechen->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(hauptfenster.tag, QString());
    EXPECT_EQ(Vereine(), QStringLiteral("3:'Adler':0"));
}

// The check and the save without the dialog.

TEST(VereinPrüfen, the_club_number_must_not_be_0)
{
    const QString null = QStringLiteral("Vereinsnummer darf nicht Null sein !");
    // {} stands for no message. value_or() below maps a result without a message to empty text as
    // well, so the two compare equal.
    const QList<QPair<QString, QString>> fälle{{"", null}, {"0", null}, {"00", null},
                                               {"1", {}},  {"07", {}},  {"99", {}}};
    for (const auto& [nummer, meldung] : fälle) {
        SCOPED_TRACE(nummer.toStdString());
        const std::optional<QString> prüfung = VereinPrüfen({nummer, QStringLiteral("Adler"), {}});
        EXPECT_EQ(prüfung.value_or(QString()), meldung);
    }
}

// Adds nothing to the fixture; the name merely gives the tests of VereinSpeichern() a suite of
// their own.
class Vereinsangaben : public Vereinsdialog
{
};

TEST_F(Vereinsangaben, a_new_club_and_a_renumbered_one_are_stored_as_numbers)
{
    // std::nullopt adds a club, a number as second argument changes that club; the return value is
    // the number stored, "07" giving 7.
    EXPECT_EQ(VereinSpeichern(*Datenbank, std::nullopt, {QStringLiteral("07"), QString(), {}}), 7);
    EXPECT_EQ(
        VereinSpeichern(*Datenbank, 3,
                        {QStringLiteral("06"), QStringLiteral("Adler"), QStringLiteral("12345")}),
        6);

    // A name never typed is stored as empty text, an empty federation number as 0.
    EXPECT_EQ(Vereine(), QStringLiteral("6:'Adler':12345 7:'':0"));
    // The fanciers follow their club's new number.
    EXPECT_EQ(Datenbank->Einzelwert(QStringLiteral("SELECT VNr FROM Züchter")).toInt(), 6);
}

TEST_F(Vereinsangaben, a_taken_number_and_a_vanished_club_are_refused)
{
    // FehlerBei() yields the error number: 3022 for a number already taken, 3021 for a club that
    // no longer exists.
    EXPECT_EQ(FehlerBei([] {
                  VereinSpeichern(*Datenbank, std::nullopt, {QStringLiteral("3"), {}, {}});
              }),
              3022);
    EXPECT_EQ(FehlerBei([] {
                  VereinSpeichern(*Datenbank, 42, {QStringLiteral("8"), {}, {}});
              }),
              3021);
    EXPECT_EQ(Vereine(), QStringLiteral("3:'Adler':0"));
}

} // namespace
