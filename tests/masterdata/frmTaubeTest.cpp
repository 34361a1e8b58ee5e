/*
 * Drives the pigeon dialog frmTaube through its own widgets and checks what it leaves in the
 * boxes, the database, the messages and the main window's tag. The tag works in both directions:
 * the fixture writes it before opening to choose the mode, and closing the dialog puts a pigeon's
 * ID there, empties it or leaves it as it was. Listenfenster plays the main window and records
 * list reloads. Answers to message boxes must be queued before the click or key press that raises
 * the question. The globals LetztesLand, LetzterJahrgang and LetzterVerband carry presets from one
 * opening to the next.
 */
#include "frmTaube.h"
#include "Abwarten.h"
#include "MsgBox.h"
#include "Taubenumgebung.h"
#include "Testhauptfenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Counts the main list's reloads, whether the pigeon dialog was open at each and how many
// progress reports came before it.
class Listenfenster : public Testhauptfenster
{
public:
    // Samples the state at the moment of the call and loads nothing, so a test can tell afterwards
    // whether a reload came before or after the dialog closed or its progress ended.
    void Liste_laden() override
    {
        offenBeimLaden << TaubeFormOffen;
        läufeBeimLaden << läufe.size();
    }
    QList<bool> offenBeimLaden;
    QList<qsizetype> läufeBeimLaden;
};

class Taubendialog : public Taubenumgebung
{
protected:
    // The dialog as the main window's command opens it, shown (not modal) so that it can take
    // the focus.
    std::unique_ptr<frmTaube> Öffnen(const QString& tag)
    {
        // The tag selects the mode and so has to be set before the dialog exists: "Neu" enters new
        // pigeons, an empty text edits the current row or, with several marked, all marked rows.
        fenster.tag = tag;
        auto dialog = std::make_unique<frmTaube>();
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void.
        EXPECT_TRUE(AktivZeigen(dialog.get()));
        return dialog;
    }

    // Overwrites all five boxes; leaving out bis empties the end of the range, which means a
    // single pigeon. land is an index into the country box, not a country code.
    static void Ausfüllen(frmTaube& d, int land, const QString& verband, const QString& jahrgang,
                          const QString& nummer, const QString& bis = {})
    {
        d.Land->setCurrentIndex(land);
        // setText also writes into a disabled box, so a test can give a Belgian pigeon a
        // federation number that a user could not type.
        d.Verband->setText(verband);
        d.Jahrgang->setText(jahrgang);
        d.Nummer->setText(nummer);
        d.Bis->setText(bis);
    }

    // Neither the fancier nor the federation number is part of the condition, so a test may use
    // this only while country, year and number occur once in the whole table.
    qint32 ID(const QString& land, int jahrgang, qint32 lfdNr) const
    {
        return Datenbank
            ->Einzelwert(QStringLiteral("SELECT ID FROM Tauben WHERE Land=? AND Jahrgang=? AND "
                                        "LfdNr=?"),
                         {land, jahrgang, lfdNr})
            .toInt();
    }

    Listenfenster fenster;
};

// Opening.

TEST_F(Taubendialog, a_new_pigeon_starts_from_the_presets)
{
    {
        // The inner block destroys this dialog before the presets change, so the second one below
        // has to read them afresh.
        const auto d = Öffnen(QStringLiteral("Neu"));
        EXPECT_TRUE(TaubeFormOffen);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Neue Taube(n) anlegen"));
        EXPECT_EQ(d->Land->count(), 48);
        EXPECT_EQ(d->Land->currentText(), QStringLiteral("Deutschland (D )"));
        EXPECT_TRUE(d->Jahrgang->text().isEmpty());
        EXPECT_TRUE(d->Verband->text().isEmpty());
        EXPECT_TRUE(d->Nummer->text().isEmpty());
        EXPECT_FALSE(d->Weibchen->isChecked());
        EXPECT_EQ(d->ERing->text(), QStringLiteral("FFFFFFFFFF"));
        EXPECT_TRUE(d->ERing->isReadOnly());
        EXPECT_TRUE(d->cmdAnlegen->isVisible());
        EXPECT_TRUE(d->Bis->isEnabled());
        d->cmdAbbrechen->click();
        EXPECT_FALSE(TaubeFormOffen);
    }
    // These globals are what the dialog starts from. Index 1 is Belgium, so the federation box is
    // closed below, yet it still shows the preset 6013.
    LetztesLand = 1;
    LetzterJahrgang = QStringLiteral("21");
    LetzterVerband = QStringLiteral("6013");
    const auto d = Öffnen(QStringLiteral("Neu"));
    EXPECT_EQ(d->Land->currentText(), QStringLiteral("Belgien (B )"));
    EXPECT_EQ(d->Jahrgang->text(), QStringLiteral("21"));
    EXPECT_EQ(d->Verband->text(), QStringLiteral("6013"));
    EXPECT_FALSE(d->Verband->isEnabled());
}

TEST_F(Taubendialog, the_federation_number_is_open_only_for_germany_and_austria)
{
    const auto d = Öffnen(QStringLiteral("Neu"));
    d->Verband->setText(QStringLiteral("6013"));
    // The order alternates between closed and open (1 closed, 0 open, 47 closed, 22 open, 35
    // closed, -1 open), so each step must flip the box and a missed update shows. With no country
    // selected (-1) the box stays open.
    for (int land : {1, 0, 47, 22, 35, -1}) {
        d->Land->setCurrentIndex(land);
        EXPECT_EQ(d->Verband->isEnabled(), land == 0 || land == 22 || land == -1) << land;
        // Changing the country only locks the box; its text survives. It is emptied later, when a
        // pigeon is saved.
        EXPECT_EQ(d->Verband->text(), QStringLiteral("6013"));
    }
}

TEST_F(Taubendialog, edit_shows_the_pigeon_of_the_current_row)
{
    struct Fall
    {
        const char* land;
        int jahrgang, verband, lfdNr;
        QVariant geschlecht, eRing;
        QString landText, verbandText;
        bool verbandOffen;
        QString jahrgangText, nummerText;
        bool weibchen;
        QString eRingText;
    };
    // Numbers are turned into box texts: year 5 shows as "05" and federation 0 as an empty box. A
    // blank sex counts as no text, so " " is not a hen. A null and an empty ring both show as
    // FFFFFFFFFF. XX is not in the country list, which leaves no selection and therefore an open
    // federation box.
    const QList<Fall> fälle{
        {"D", 21, 6013, 123, "w", "1A2B3C4D5E", "Deutschland (D )", "6013", true, "21", "123", true,
         "1A2B3C4D5E"},
        // the first of the two entries with CZ; any sex text is a hen
        {"CZ", 5, 0, 1234567, "m", QVariant(), "Czech Republic (CZ)", "", false, "05", "1234567",
         true, "FFFFFFFFFF"},
        {"XX", 9, 0, 7, " ", "", "", "", true, "09", "7", false, "FFFFFFFFFF"},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.land);
        // Taube stores the row and returns its ID; making that the current row while nothing is
        // marked leads to the single edit.
        fenster.schlüssel = Taube(hier, fall.land, fall.jahrgang, fall.verband, fall.lfdNr,
                                  {{"Geschlecht", fall.geschlecht}, {"ERing", fall.eRing}});
        const auto d = Öffnen(QString());
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Taubendaten ändern"));
        EXPECT_EQ(d->Land->currentText(), fall.landText);
        EXPECT_EQ(d->Verband->text(), fall.verbandText);
        EXPECT_EQ(d->Verband->isEnabled(), fall.verbandOffen);
        EXPECT_EQ(d->Jahrgang->text(), fall.jahrgangText);
        EXPECT_EQ(d->Nummer->text(), fall.nummerText);
        EXPECT_EQ(d->Weibchen->isChecked(), fall.weibchen);
        EXPECT_EQ(d->ERing->text(), fall.eRingText);
        EXPECT_FALSE(d->cmdAnlegen->isVisible());
        EXPECT_FALSE(d->Bis->isEnabled());
        EXPECT_TRUE(d->Nummer->isEnabled());
    }
    // Even the unknown country XX opens without a message.
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Taubendialog, a_vanished_pigeon_is_reported_and_cannot_be_saved)
{
    // The test stores no pigeon, so no row can have this ID.
    fenster.schlüssel = 4711;
    const auto d = Öffnen(QString());
    EXPECT_EQ(dialoge->texte(),
              QStringList{"Taube nicht gefunden!\nAktualisieren Sie evtl. Ansicht der Liste."});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    EXPECT_EQ(d->Land->currentIndex(), -1);

    // All required boxes get valid values, so that OK gets past the input checks and fails on the
    // missing record itself.
    Ausfüllen(*d, 1, {}, QStringLiteral("21"), QStringLiteral("5"));
    d->cmdOK->click();
    EXPECT_EQ(dialoge->letzterText(),
              QStringLiteral("Fehler 3021 ist in der Prozedur 'cmdOK_click' aufgetreten!\nKein "
                             "aktueller Datensatz."));
    EXPECT_TRUE(d->isVisible());
}

TEST_F(Taubendialog, several_marked_rows_open_the_multi_edit)
{
    const qint32 a = Taube(hier, "D", 21, 6013, 1);
    const qint32 b = Taube(hier, "D", 21, 6013, 2);
    fenster.markiert = {a, b, Taube(hier, "D", 21, 6013, 3)};
    // The current row is one of the marked ones, yet its values must not appear: with several
    // marked rows the boxes start empty.
    fenster.schlüssel = b;
    const auto d = Öffnen(QString());

    EXPECT_EQ(d->windowTitle(), QStringLiteral("Taubendaten für 3 markirten Tauben ändern"));
    // The third state means that the sex stays as it is in each pigeon; the saving test below
    // relies on it.
    EXPECT_EQ(d->Weibchen->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(d->Land->currentIndex(), -1);
    EXPECT_TRUE(d->Verband->isEnabled());
    EXPECT_TRUE(d->Verband->text().isEmpty());
    EXPECT_TRUE(d->Jahrgang->text().isEmpty());
    EXPECT_TRUE(d->Nummer->text().isEmpty());
    EXPECT_FALSE(d->Nummer->isEnabled());
    EXPECT_FALSE(d->Bis->isEnabled());
    EXPECT_FALSE(d->cmdAnlegen->isVisible());

    // one marked row is the edit of the current one
    fenster.markiert = {b};
    const auto einzeln = Öffnen(QString());
    EXPECT_EQ(einzeln->windowTitle(), QStringLiteral("Taubendaten ändern"));
    EXPECT_EQ(einzeln->Nummer->text(), QStringLiteral("2"));
}

// Keys.

TEST_F(Taubendialog, plus_creates_and_prepares_the_next_only_in_the_new_mode)
{
    const auto d = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*d, 1, {}, QStringLiteral("21"), QStringLiteral("5"));
    // Plus in the year box must do nothing at all: the character is not typed into the text and no
    // pigeon is created.
    QTest::keyClick(d->Jahrgang, Qt::Key_Plus);
    EXPECT_EQ(d->Jahrgang->text(), QStringLiteral("21"));
    EXPECT_TRUE(Tauben(hier).isEmpty());
    QTest::keyClick(d->Nummer, Qt::Key_Plus);
    // Tauben lists each pigeon as country, federation, year, number, sex and ring. The two blanks
    // before the ring enclose an empty sex.
    EXPECT_EQ(Tauben(hier), QStringList{"B 0 21 5  FFFFFFFFFF"});
    EXPECT_TRUE(d->Nummer->text().isEmpty());
    // Only the number is needed for the next pigeon, as the other boxes keep their contents.
    d->Nummer->setText(QStringLiteral("6"));
    QTest::keyClick(d->Bis, Qt::Key_Plus);
    EXPECT_EQ(Tauben(hier).size(), 2);

    fenster.schlüssel = ID(QStringLiteral("B"), 21, 5);
    const auto bearbeiten = Öffnen(QString());
    // In edit mode the key is swallowed too: the number stays "5" without a plus sign, and no
    // third pigeon appears.
    QTest::keyClick(bearbeiten->Nummer, Qt::Key_Plus);
    EXPECT_EQ(bearbeiten->Nummer->text(), QStringLiteral("5"));
    EXPECT_EQ(Tauben(hier).size(), 2);
}

// Saving.

TEST_F(Taubendialog, ok_saves_hands_the_pigeon_over_and_keeps_the_presets)
{
    const auto d = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*d, 0, QStringLiteral("6013"), QStringLiteral("21"), QStringLiteral("12"));
    d->Weibchen->setChecked(true);
    d->cmdOK->click();

    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(TaubeFormOffen);
    // The dialog hands the saved pigeon over by writing its ID as text into the main window's tag.
    EXPECT_EQ(fenster.tag, QString::number(ID(QStringLiteral("D"), 21, 12)));
    EXPECT_EQ(Tauben(hier), QStringList{"D 6013 21 12 w FFFFFFFFFF"});
    // OK does not reload the list itself; only create and next does that, while the dialog stays
    // open.
    EXPECT_TRUE(fenster.offenBeimLaden.isEmpty());
    EXPECT_EQ(LetztesLand, 0);
    EXPECT_EQ(LetzterJahrgang, QStringLiteral("21"));
    EXPECT_EQ(LetzterVerband, QStringLiteral("6013"));

    // the next opening starts from them
    const auto nächste = Öffnen(QStringLiteral("Neu"));
    EXPECT_EQ(nächste->Verband->text(), QStringLiteral("6013"));
    EXPECT_EQ(nächste->Jahrgang->text(), QStringLiteral("21"));
}

TEST_F(Taubendialog, a_failed_check_keeps_the_dialog_open_with_the_focus_on_its_box)
{
    const auto d = Öffnen(QStringLiteral("Neu"));
    // The year is left out to make the check fail, and the federation number is set although
    // Belgium has none.
    Ausfüllen(*d, 1, QStringLiteral("6013"), {}, QStringLiteral("5"));
    d->cmdOK->click();

    EXPECT_EQ(dialoge->texte(), QStringList{"Der Jahrgang der Taube muß eingegeben werden !"});
    EXPECT_EQ(dialoge->meldungen[0].stil, vbOKOnly | vbExclamation);
    // The dialog's own focusWidget names the child that would have the focus, even if another
    // window is active.
    EXPECT_EQ(d->focusWidget(), d->Jahrgang);
    EXPECT_TRUE(d->Verband->text().isEmpty()); // emptied for a Belgian pigeon on the way
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(fenster.tag, QStringLiteral("Neu"));
    EXPECT_TRUE(Tauben(hier).isEmpty());
}

TEST_F(Taubendialog, a_refused_large_range_shows_the_exchanged_numbers)
{
    const auto d = Öffnen(QStringLiteral("Neu"));
    // The range is given backwards. It is turned into 100 to 300 before the question about its 201
    // pigeons, so refusing leaves the exchanged numbers in the boxes.
    Ausfüllen(*d, 1, {}, QStringLiteral("21"), QStringLiteral("300"), QStringLiteral("100"));
    dialoge->Antworten({vbNo});
    d->cmdOK->click();

    EXPECT_EQ(d->Nummer->text(), QStringLiteral("100"));
    EXPECT_EQ(d->Bis->text(), QStringLiteral("300"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(Tauben(hier).isEmpty());
}

TEST_F(Taubendialog, create_and_next_reloads_the_list_and_cancel_hands_over_the_last_pigeon)
{
    const auto d = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*d, 0, QStringLiteral("6013"), QStringLiteral("21"), QStringLiteral("1"),
              QStringLiteral("3"));
    d->cmdAnlegen->click();
    // One entry for three pigeons, and it is true: the list is reloaded while the dialog is still
    // open.
    EXPECT_EQ(fenster.offenBeimLaden, QList<bool>({true})); // once for the range
    EXPECT_TRUE(d->Nummer->text().isEmpty());
    EXPECT_TRUE(d->Bis->text().isEmpty());
    EXPECT_EQ(d->Verband->text(), QStringLiteral("6013"));
    EXPECT_EQ(d->focusWidget(), d->Nummer);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(LetzterJahrgang, QStringLiteral("21"));

    d->Nummer->setText(QStringLiteral("7"));
    d->cmdAnlegen->click();
    EXPECT_EQ(Tauben(hier).size(), 4);
    // Creating does not touch the tag; the last pigeon is handed over only on closing.
    EXPECT_EQ(fenster.tag, QStringLiteral("Neu"));

    // Escape acts as cancel. The ID handed over is that of 7, the pigeon created last, not one
    // from the earlier range 1 to 3.
    QTest::keyClick(d->Jahrgang, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(fenster.tag, QString::number(ID(QStringLiteral("D"), 21, 7)));

    // a second opening starts with an empty record
    const auto zweite = Öffnen(QStringLiteral("Neu"));
    // Nothing was created in this dialog, so cancel empties the tag instead of repeating the ID
    // from the previous one.
    zweite->cmdAbbrechen->click();
    EXPECT_TRUE(fenster.tag.isEmpty());
}

TEST_F(Taubendialog, a_long_range_shows_its_progress_and_reloads_the_list_once_at_its_end)
{
    const auto d = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*d, 1, {}, QStringLiteral("21"), QStringLiteral("100"), QStringLiteral("300"));
    dialoge->Antworten({vbYes}); // more than 100 pigeons

    QTest::keyClick(d->Bis, Qt::Key_Plus);

    EXPECT_EQ(Tauben(hier).size(), 201);
    // The one message is the question about the size; the success itself is not reported.
    EXPECT_EQ(dialoge->meldungen.size(), 1);
    // 0 with the text, each percent from 1 to 99 once (201 pigeons: n x 98 / 201 + 1), 100.
    QList<int> erwartet;
    // With integer division pigeon 1 gives 1 and pigeon 201 gives 99. Since 201 pigeons are more
    // than the 98 steps between, no percent is skipped, and repeated values are not reported
    // again.
    for (int prozent = 0; prozent <= 100; ++prozent)
        erwartet << prozent;
    EXPECT_EQ(fenster.läufe, erwartet);
    // One reload, after the progress has ended: the reload shows progress of its own.
    EXPECT_EQ(fenster.läufeBeimLaden, QList<qsizetype>({erwartet.size()}));
    EXPECT_EQ(d->focusWidget(), d->Nummer);
}

TEST_F(Taubendialog, the_close_box_hands_over_nothing)
{
    const auto d = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*d, 1, {}, QStringLiteral("21"), QStringLiteral("1"));
    d->cmdAnlegen->click();
    d->close();
    EXPECT_FALSE(d->isVisible());
    // Unlike cancel, the close box drops the ID even though a pigeon was created; the pigeon
    // itself stays stored.
    EXPECT_TRUE(fenster.tag.isEmpty());
    EXPECT_FALSE(TaubeFormOffen);
    EXPECT_EQ(Tauben(hier).size(), 1);
}

TEST_F(Taubendialog, ok_after_create_and_next_closes_without_saving_only_when_nothing_is_new)
{
    const auto d = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*d, 0, QStringLiteral("6013"), QStringLiteral("21"), QStringLiteral("5"));
    d->cmdAnlegen->click();

    // A changed federation number counts as new input even with an empty number box, so OK runs
    // the checks and refuses instead of closing.
    d->Verband->setText(QStringLiteral("6014"));
    d->cmdOK->click();
    EXPECT_EQ(dialoge->texte(), QStringList{"Laufende Nummer darf nicht Null sein !"});
    EXPECT_TRUE(d->isVisible());

    // the same number of another year is a new pigeon: stored
    d->Verband->setText(QStringLiteral("6013"));
    d->Jahrgang->setText(QStringLiteral("22"));
    d->Nummer->setText(QStringLiteral("5"));
    d->cmdOK->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(Tauben(hier), QStringList({"D 6013 21 5  FFFFFFFFFF", "D 6013 22 5  FFFFFFFFFF"}));
    EXPECT_EQ(fenster.tag, QString::number(ID(QStringLiteral("D"), 22, 5)));

    // the first number of the last range again, or none, nothing else changed: closed without
    // a duplicate, the last pigeon handed over
    const QList<QPair<QString, QString>> fälle{{"8", "8"}, {"9", ""}};
    for (const auto& [angelegt, beiOK] : fälle) {
        const auto weiter = Öffnen(QStringLiteral("Neu"));
        weiter->Nummer->setText(angelegt);
        weiter->cmdAnlegen->click();
        weiter->Nummer->setText(beiOK);
        weiter->cmdOK->click();
        EXPECT_FALSE(weiter->isVisible());
        EXPECT_EQ(fenster.tag, QString::number(ID(QStringLiteral("D"), 22, angelegt.toInt())));
    }
    // The two from above plus 8 and 9: pressing OK has not stored either of them twice.
    EXPECT_EQ(Tauben(hier).size(), 4);
    EXPECT_EQ(dialoge->meldungen.size(), 1);
}

TEST_F(Taubendialog, after_a_failure_ok_closes_only_when_pigeons_were_stored)
{
    // The other fancier's number 5 lies inside the range 1 to 9, so 1 to 4 are stored before the
    // question comes up; the answer No ends the range there.
    Taube(dort, "B", 21, 0, 5);
    Taube(hier, "B", 21, 0, 20);
    dialoge->Antworten({vbNo});
    const auto bereich = Öffnen(QStringLiteral("Neu"));
    Ausfüllen(*bereich, 1, {}, QStringLiteral("21"), QStringLiteral("1"), QStringLiteral("9"));
    bereich->cmdOK->click();
    EXPECT_EQ(dialoge->letzterText(), QStringLiteral("4 Tauben wurden angelegt."));
    EXPECT_EQ(bereich->result(), QDialog::Accepted);
    EXPECT_FALSE(bereich->isVisible());
    EXPECT_EQ(fenster.tag, QStringLiteral("Neu")); // the main window reloads
    EXPECT_EQ(LetzterJahrgang, QString());         // the presets keep their values

    dialoge->Antworten({vbNo}); // no count: nothing of this range was stored
    const auto weiter = Öffnen(QStringLiteral("Neu"));
    // This range begins with the colliding number 5, so No stops it before anything is stored. The
    // dialog stays open, but both number boxes are emptied all the same.
    Ausfüllen(*weiter, 1, {}, QStringLiteral("21"), QStringLiteral("5"), QStringLiteral("9"));
    weiter->cmdAnlegen->click();
    EXPECT_TRUE(weiter->isVisible());
    EXPECT_TRUE(weiter->Nummer->text().isEmpty());
    EXPECT_TRUE(weiter->Bis->text().isEmpty());

    dialoge->meldungen.clear();
    const auto einzeln = Öffnen(QStringLiteral("Neu"));
    // Number 20 already belongs to this fancier, which is refused with a message and no question.
    // The number stays for correction, while the end of the range, equal to it, is emptied.
    Ausfüllen(*einzeln, 1, {}, QStringLiteral("21"), QStringLiteral("20"), QStringLiteral("20"));
    einzeln->cmdOK->click();
    EXPECT_EQ(dialoge->texte(), QStringList{"Taube ist bereits bei diesem Züchter vorhanden!"});
    EXPECT_TRUE(einzeln->isVisible());
    EXPECT_EQ(einzeln->Nummer->text(), QStringLiteral("20"));
    EXPECT_TRUE(einzeln->Bis->text().isEmpty());
}

TEST_F(Taubendialog, edit_saves_the_changed_pigeon)
{
    const qint32 taube = Taube(hier, "D", 21, 6013, 12, {{"ERing", "1A2B3C4D5E"}});
    fenster.schlüssel = taube;
    const auto d = Öffnen(QString());
    d->Nummer->setText(QStringLiteral("13"));
    d->Weibchen->setChecked(true);
    d->cmdOK->click();

    EXPECT_FALSE(d->isVisible());
    // The same ID as before: the row is changed in place, and its ring survives.
    EXPECT_EQ(fenster.tag, QString::number(taube));
    EXPECT_EQ(Tauben(hier), QStringList{"D 6013 21 13 w 1A2B3C4D5E"});
}

TEST_F(Taubendialog, the_multi_edit_saves_the_marked_pigeons)
{
    const qint32 a = Taube(hier, "D", 21, 6013, 1, {{"Geschlecht", "w"}});
    const qint32 b = Taube(hier, "NL", 21, 0, 2, {{"Geschlecht", "w"}});
    // Setting the year of the first marked pigeon to 24 makes its ring equal to this one.
    Taube(dort, "D", 24, 6013, 1);
    fenster.markiert = {a, b};
    const auto d = Öffnen(QString());
    d->Jahrgang->setText(QStringLiteral("24"));

    dialoge->Antworten({vbNo}); // the first one collides with the other fancier's ring
    d->cmdOK->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(dialoge->meldungen.size(), 1);

    dialoge->Antworten({vbYes});
    d->cmdOK->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(fenster.tag, QString::number(b));
    EXPECT_EQ(Tauben(hier), QStringList({"D 6013 24 1 w null", "NL 0 24 2 w null"}));
    // Answering Yes took the colliding pigeon away from the other fancier, while both marked ones
    // kept their own country, federation and sex.
    EXPECT_TRUE(Tauben(dort).isEmpty());
}

} // namespace
