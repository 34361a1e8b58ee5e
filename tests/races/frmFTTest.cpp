/*
 * Tests the dialog that edits one pigeon's data in a race: clock number, day, time, nominations
 * and stakes. The fixture stores race 1 with one fancier and four pigeons and sets the globals for
 * race and fancier. Öffnen then puts the pigeon's key and line on the test main window, where the
 * dialog picks them up while it is constructed, so they must be set first. Tests change boxes,
 * save, and compare the messages, the dialog result, the stored row and the main window's tag. The
 * tag works in both directions: "Neu" goes in for a pigeon just added, and the pigeon's key comes
 * out after a successful save.
 */
#include "frmFT.h"
#include "Abwarten.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Datumzeitfeld.h"
#include "Globale.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "Zeitdienst.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// One line serves for all four pigeons, as the dialog finds the row by the key; the text is only
// for the caption and messages.
const QString zeile = QStringLiteral("  D   6013   25         1   w  ");

// Race 1 released 04.05.2025 07:30:00; fancier Müller has clock sets 1 and 3 in it; the
// neutral window runs from 22:00:00 to 05:00:00. His pigeons in the race:
// `ohne` not clocked; `früh` clocked on the release day at 11:45:07 with nominations and
// stakes; `morgen` the next morning at 06:10:00; `vorher` on a day before the release.
class Taubenflugdialog : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        // Sets the program's current time six weeks after the release, so that no result depends
        // on the day the tests are run.
        Zeitdienst::JetztSetzen(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        Testverband v(*Datenbank);
        v.Verein(3, QStringLiteral("Adler"));
        müller = v.Züchter(3, 12, QStringLiteral("Müller"));
        const qint32 ort = v.Ort(QStringLiteral("Reims"), 4021230, 49151230);
        v.Flug(1, ort, QDateTime(QDate(2025, 5, 4), QTime(7, 30)), {{"Tage", 2}});
        v.ZüchterImFlug(1, müller, 10);
        // The gap at 2 is needed by the tests that enter a clock number the fancier does not have.
        for (int uhr : {1, 3})
            v.Einfügen(QStringLiteral("Uhren"),
                       {{"Flugnummer", 1}, {"ZüchterID", müller}, {"Uhrnummer", uhr}});
        // The window runs over midnight, so its start is later than its end: 23:00:00 lies inside,
        // 06:10:00 outside.
        v.Einfügen(QStringLiteral("RV"), {{"NZeitvon", QTime(22, 0)}, {"NZeitbis", QTime(5, 0)}});
        ohne = v.Taube(müller, QStringLiteral("D"), 25, 6013, 1);
        früh = v.Taube(müller, QStringLiteral("D"), 25, 6013, 2);
        morgen = v.Taube(müller, QStringLiteral("D"), 25, 6013, 3);
        vorher = v.Taube(müller, QStringLiteral("D"), 25, 6013, 4);
        v.TaubeImFlug(1, müller, ohne);
        // The nominations are one bit each: 129 = 128 + 1 ticks Med and VB. The stakes stored as 0
        // show that a 0 is displayed as an empty box, and the two kinds of points, which have no
        // box, show that a save keeps them.
        v.TaubeImFlug(1, müller, früh,
                      {{"Ankunft", QDateTime(QDate(2025, 5, 4), QTime(11, 45, 7))},
                       {"Uhrnummer", 1},
                       {"Benennungen", 129},
                       {"AktionSK", 5},
                       {"Sonderserie", 0},
                       {"Klasse1", 7},
                       {"Poul1", 0},
                       {"SerieB5", 12},
                       {"Aspunkte", 12.5},
                       {"Punkte", 3.0}});
        v.TaubeImFlug(1, müller, morgen,
                      {{"Ankunft", QDateTime(QDate(2025, 5, 5), QTime(6, 10))}, {"Uhrnummer", 3}});
        v.TaubeImFlug(1, müller, vorher,
                      {{"Ankunft", QDateTime(QDate(2025, 5, 3), QTime(12, 0))}, {"Uhrnummer", 1}});
        // The dialog takes race and fancier from these globals, so they must be set before it is
        // constructed.
        AktFlugnummer = 1;
        AktZüchterID = müller;
    }

    // The dialog as the main window opens it on the pigeon's row; "Neu" just after adding it.
    std::unique_ptr<frmFT> Öffnen(qint32 taube, const QString& tag = {})
    {
        // The constructor reads these three, so setting them after make_unique would come too
        // late. The dialog is not shown; that is enough for tests that set texts and call the save
        // directly.
        hauptfenster.tag = tag;
        hauptfenster.schlüssel = taube;
        hauptfenster.zeile = zeile;
        return std::make_unique<frmFT>();
    }

    // The same, shown and active, for the keyboard.
    std::unique_ptr<frmFT> Zeigen(qint32 taube, const QString& tag = {})
    {
        // Key presses and hasFocus need an active window. EXPECT is used because ASSERT cannot
        // leave a function that returns a value.
        auto dialog = Öffnen(taube, tag);
        EXPECT_TRUE(AktivZeigen(dialog.get()));
        return dialog;
    }

    static void Betreten(QWidget* feld)
    {
        // Enters the box as the Tab key would. A failed ASSERT leaves only this helper, and the
        // test itself goes on.
        feld->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(feld->hasFocus());
    }

    QVariant Wert(qint32 taube, const QString& feld) const
    {
        // The field is pasted into the SQL, so it can also be an expression. "Ankunft || ''" makes
        // the database return the stored text instead of a date value.
        return Datenbank->Einzelwert(
            QStringLiteral("SELECT %1 FROM Taubenflugdaten WHERE Flugnummer=1 AND TaubenID=?")
                .arg(feld),
            {taube});
    }

    // Every field of the pigeon's row, to see that nothing was written.
    QVariantList Zeile(qint32 taube) const
    {
        Datensatzgruppe rs = Datenbank->Abfrage(
            QStringLiteral("SELECT * FROM Taubenflugdaten WHERE Flugnummer=1 AND TaubenID=?"),
            {taube});
        // Stays empty when the pigeon has no row in race 1. The values come in table order, so two
        // results can be compared directly.
        QVariantList werte;
        for (int i = 0; !rs.Ende() && i < rs.Feldnamen().size(); ++i)
            werte << rs.Wert(i);
        return werte;
    }

    // The nomination boxes ticked, by caption.
    static QStringList Benannt(const frmFT& d)
    {
        QStringList namen;
        // The order of this list is the order the expected names must have. It collects object
        // names, not the visible texts.
        for (const QCheckBox* kästchen : {d.VB, d.WP, d.PP, d.A, d.B, d.C, d.D, d.Med}) {
            if (kästchen->isChecked())
                namen << kästchen->objectName();
        }
        return namen;
    }

    // Each test has its own main window, so no tag or key is carried over from one test to the
    // next.
    Testhauptfenster hauptfenster;
    qint32 müller = 0, ohne = 0, früh = 0, morgen = 0, vorher = 0;
};

} // namespace

TEST_F(Taubenflugdialog, the_load_shows_clock_day_time_nominations_and_stakes)
{
    struct Fall
    {
        const char* name;
        qint32 taube;
        QString uhr, tag, zeit;
        bool tagUndZeitAn;
        QStringList benannt;
        QString aktionSK, klasse1, poul1, serieB5;
    };
    // The release day counts as day 1, so an arrival on 04.05. shows 1 and one on 05.05. shows 2.
    // A pigeon that is not clocked shows clock 0, day 1 and no time, with the day and time boxes
    // off.
    const QList<Fall> fälle{
        {"not clocked", ohne, "0", "1", "", false, {}, "", "", "", ""},
        {"on the release day", früh, "1", "1", "11:45:07", true, {"VB", "Med"}, "5", "7", "", "12"},
        {"the next morning", morgen, "3", "2", "06:10:00", true, {}, "", "", "", ""},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        auto d = Öffnen(fall.taube);
        EXPECT_EQ(d->Uhrnummer->text(), fall.uhr);
        EXPECT_EQ(d->KonstTag->text(), fall.tag);
        EXPECT_EQ(d->Zeit->text(), fall.zeit);
        EXPECT_EQ(d->KonstTag->isEnabled(), fall.tagUndZeitAn);
        EXPECT_EQ(d->Zeit->isEnabled(), fall.tagUndZeitAn);
        EXPECT_EQ(Benannt(*d), fall.benannt);
        EXPECT_EQ(d->AktionSK->text(), fall.aktionSK);
        // Empty in all three cases, also for `früh`, whose row holds a 0 here.
        EXPECT_EQ(d->Sonderserie->text(), QString());
        EXPECT_EQ(d->Einsatz[0][0]->text(), fall.klasse1);
        EXPECT_EQ(d->Einsatz[0][1]->text(), fall.poul1);
        // The first index is the column's number less one and the second the kind of stake, 5
        // being SerieB. Column SerieB5 is therefore Einsatz[4][5], while the object name counts
        // from 0 and reads SerieB4.
        EXPECT_EQ(d->Einsatz[4][5]->text(), fall.serieB5);
        EXPECT_EQ(d->Einsatz[4][5]->objectName(), QStringLiteral("SerieB4"));
        EXPECT_EQ(hauptfenster.tag, QString());
    }
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
}

TEST_F(Taubenflugdialog, the_caption_names_the_first_30_characters_of_the_line)
{
    // Set by hand, as Öffnen would put the usual line back. Of these 36 characters the six letters
    // at the end must be cut off.
    hauptfenster.zeile = QStringLiteral("123456789012345678901234567890ABCDEF");
    hauptfenster.schlüssel = früh;
    frmFT d;
    EXPECT_EQ(d.windowTitle(),
              QStringLiteral("Flugdaten der Taube:  123456789012345678901234567890"));
}

TEST_F(Taubenflugdialog, a_pigeon_just_added_opens_with_the_presets_and_an_empty_tag)
{
    // Nominations and stakes are still read from the row of a pigeon just added: 2 ticks WP, and
    // Toto3 appears in Einsatz[2][3]. Only clock, day and time are replaced by presets.
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Benennungen=2, Toto3=4 "
                                        "WHERE TaubenID=?"),
                         {ohne});
    auto d = Öffnen(ohne, QStringLiteral("Neu"));
    // Loading uses up the "Neu". If it stayed, closing without a save would leave it for the main
    // window to find.
    EXPECT_EQ(hauptfenster.tag, QString());
    EXPECT_EQ(d->Uhrnummer->text(), QStringLiteral("1"));
    EXPECT_EQ(d->KonstTag->text(), QStringLiteral("9"));
    EXPECT_EQ(d->Zeit->text(), QStringLiteral("23:00:00"));
    EXPECT_TRUE(d->KonstTag->isEnabled());
    EXPECT_TRUE(d->Zeit->isEnabled());
    EXPECT_EQ(Benannt(*d), QStringList{QStringLiteral("WP")});
    EXPECT_EQ(d->Einsatz[2][3]->text(), QStringLiteral("4"));
}

TEST_F(Taubenflugdialog, a_clocked_pigeon_just_added_again_shows_the_presets_not_its_arrival)
{
    // The row holds clock 3 and 05.05. 06:10:00, but "Neu" takes precedence over a stored arrival.
    auto d = Öffnen(morgen, QStringLiteral("Neu"));
    EXPECT_EQ(d->Uhrnummer->text(), QStringLiteral("1"));
    EXPECT_EQ(d->KonstTag->text(), QStringLiteral("9"));
    EXPECT_EQ(d->Zeit->text(), QStringLiteral("23:00:00"));
}

TEST_F(Taubenflugdialog, a_pigeon_not_in_the_race_is_reported_and_leaves_the_boxes_empty)
{
    // The pigeon exists and belongs to Müller but has no row in race 1.
    const qint32 fremd = Testverband(*Datenbank).Taube(müller, QStringLiteral("D"), 25, 6013, 9);
    hauptfenster.zeile = QStringLiteral("D   6013   25         9  und weiter bis hinten");
    hauptfenster.schlüssel = fremd;
    frmFT d;
    // The message cuts the line after 30 characters, here in the middle of "weiter".
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Taube D   6013   25         9  und w nicht gefunden !\n"
                                         "Aktualisieren Sie evtl. Ansicht der Liste.")});
    EXPECT_EQ(dialoge->meldungen.value(0).stil, vbOKOnly | vbExclamation);
    for (const QLineEdit* feld : {d.Uhrnummer, d.KonstTag, static_cast<QLineEdit*>(d.Zeit)})
        EXPECT_EQ(feld->text(), QString());
    // The boxes are on although the clock number is empty. Once the number is changed by hand, an
    // empty one turns them off.
    EXPECT_TRUE(d.KonstTag->isEnabled());
    EXPECT_TRUE(d.Zeit->isEnabled());

    // A save from there writes nothing.
    d.Uhrnummer->setText(QStringLiteral("1"));
    d.KonstTag->setText(QStringLiteral("2"));
    // Day 2 at 06:00:00 on clock 1 would pass the checks, so the save gets as far as the missing
    // row and fails there.
    d.Zeit->setText(QStringLiteral("06:00:00"));
    dialoge->meldungen.clear();
    d.cmdOK_Click();
    EXPECT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(dialoge->letzterText().startsWith(QStringLiteral("Fehler ")))
        << dialoge->letzterText().toStdString();
    EXPECT_NE(d.result(), QDialog::Accepted);
    // Still the four rows from SetUp; the save did not add one for this pigeon.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Taubenflugdaten")), 4);
}

TEST_F(Taubenflugdialog, an_arrival_before_the_release_day_is_reported_and_leaves_the_day_empty)
{
    auto d = Öffnen(vorher);
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Ankunftzeit liegt vor Auflaßzeit!\nPrüfen Sie evtl. das "
                                         "Auflaßdatum im Reiseplan nach.")});
    // 03.05. lies before day 1, so there is no day to show, while the time is still filled in.
    EXPECT_EQ(d->KonstTag->text(), QString());
    EXPECT_EQ(d->Zeit->text(), QStringLiteral("12:00:00"));

    dialoge->meldungen.clear();
    d->cmdOK_Click(); // the save then asks for the day
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Eingabe des Konstatiertages ist erforderlich!")});
    // The failed check itself puts the 0 into the empty day box.
    EXPECT_EQ(d->KonstTag->text(), QStringLiteral("0"));
}

TEST_F(Taubenflugdialog, the_clock_number_switches_the_day_and_time_boxes)
{
    auto d = Öffnen(früh);
    // Clock 2 turns the boxes on although the fancier has no such set; that is checked only when
    // saving.
    for (const auto& [uhr, an] :
         QList<QPair<QString, bool>>{{"0", false}, {"2", true}, {"", false}, {"1", true}}) {
        d->Uhrnummer->setText(uhr);
        EXPECT_EQ(d->KonstTag->isEnabled(), an) << uhr.toStdString();
        EXPECT_EQ(d->Zeit->isEnabled(), an) << uhr.toStdString();
    }
    EXPECT_EQ(d->KonstTag->text(), QStringLiteral("1")); // the texts stay
    EXPECT_EQ(d->Zeit->text(), QStringLiteral("11:45:07"));
}

TEST_F(Taubenflugdialog, a_save_writes_the_boxes_and_hands_over_the_pigeon)
{
    auto d = Öffnen(ohne);
    d->Uhrnummer->setText(QStringLiteral("3"));
    d->KonstTag->setText(QStringLiteral("2"));
    d->Zeit->setText(QStringLiteral("06:10:00"));
    d->VB->setChecked(true);
    d->PP->setChecked(true);
    d->Med->setChecked(true);
    d->AktionSK->setText(QStringLiteral("07"));
    d->Einsatz[1][4]->setText(QStringLiteral("15")); // SerieA2

    // Pressing the button also covers its connection to the save, which a direct call of
    // cmdOK_Click would not.
    d->cmdOK->click();

    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(hauptfenster.tag, QString::number(ohne));
    // Day 2 counted from the release on 04.05. gives 05.05.
    EXPECT_EQ(Wert(ohne, "Ankunft || ''").toString(), QStringLiteral("2025-05-05 06:10:00"));
    EXPECT_EQ(Wert(ohne, "Uhrnummer").toInt(), 3);
    // VB, PP and Med are the bits 1, 4 and 128.
    EXPECT_EQ(Wert(ohne, "Benennungen").toInt(), 133);
    EXPECT_EQ(Wert(ohne, "AktionSK").toInt(), 7);
    EXPECT_EQ(Wert(ohne, "SerieA2").toInt(), 15);
    // A stake box left empty is stored as 0.
    EXPECT_EQ(Wert(ohne, "Klasse1").toInt(), 0);
}

TEST_F(Taubenflugdialog, an_unchanged_save_stores_the_same_row_again)
{
    // Hides the fixture's pigeon of the same name; here it is the row before the save.
    const QVariantList vorher = Zeile(früh);
    auto d = Öffnen(früh);
    d->cmdOK_Click();
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    EXPECT_EQ(Zeile(früh), vorher); // arrival, nominations, stakes and the points alike
    // The points have no box in the dialog, so a save that rewrote the row from the boxes alone
    // would lose them.
    EXPECT_EQ(Wert(früh, "Aspunkte").toDouble(), 12.5);
}

TEST_F(Taubenflugdialog, a_pigeon_no_longer_clocked_loses_its_arrival)
{
    auto d = Öffnen(morgen);
    // Clock 0 with an empty time is what clears the arrival. The day box still holds the loaded 2,
    // which then has no effect.
    d->Uhrnummer->setText(QStringLiteral("0"));
    d->Zeit->setText(QString());
    d->cmdOK_Click();
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    EXPECT_TRUE(Wert(morgen, "Ankunft").isNull());
    EXPECT_EQ(Wert(morgen, "Uhrnummer").toInt(), 0);
}

TEST_F(Taubenflugdialog, a_failed_check_writes_nothing_and_keeps_the_dialog_open)
{
    struct Fall
    {
        const char* name;
        QString uhr, tag, zeit;
        QString meldung;
        QString tagDanach;
    };
    // In each case one check fails. The presets are refused because 23:00:00 lies in the neutral
    // window, and 07:29:59 on day 1 is one second before the release. Only the missing day changes
    // a box: it becomes 0.
    const QList<Fall> fälle{
        {"clock without a day", "1", "", "12:00:00",
         "Eingabe des Konstatiertages ist erforderlich!", "0"},
        {"a clock set the fancier lacks", "2", "1", "12:00:00", "Uhrnummer 2 ist nicht vorhanden!",
         "1"},
        {"the defaults in the night", "1", "9", "23:00:00",
         "Zeitangabe darf nicht im Neutralzeit-Bereich liegen!", "9"},
        {"before the release", "1", "1", "07:29:59",
         "Ankunftzeit kann nicht vor Auflaßzeit liegen!", "1"},
    };
    // Read once before all the cases, since none of them may change the row. It hides the
    // fixture's pigeon of the same name.
    const QVariantList vorher = Zeile(früh);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        // A new dialog for each case, so that no text from the last one remains.
        auto d = Öffnen(früh);
        d->Uhrnummer->setText(fall.uhr);
        d->KonstTag->setText(fall.tag);
        d->Zeit->setText(fall.zeit);
        d->cmdOK_Click();
        EXPECT_EQ(dialoge->texte(), QStringList{fall.meldung});
        EXPECT_EQ(dialoge->meldungen.value(0).stil, vbOKOnly | vbExclamation);
        EXPECT_EQ(d->KonstTag->text(), fall.tagDanach);
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_EQ(hauptfenster.tag, QString());
        EXPECT_EQ(Zeile(früh), vorher);
    }
}

TEST_F(Taubenflugdialog, a_failed_check_puts_the_focus_into_its_box_when_that_is_enabled)
{
    auto d = Zeigen(früh);
    d->Uhrnummer->setText(QStringLiteral("2"));
    // Moves the focus away first; otherwise the clock box might have had it all along.
    Betreten(d->AktionSK);
    d->cmdOK_Click();
    EXPECT_TRUE(d->Uhrnummer->hasFocus());

    // Not clocked: the time box is off, the focus stays where it was.
    d->Uhrnummer->setText(QStringLiteral("0"));
    Betreten(d->Sonderserie);
    dialoge->meldungen.clear();
    // The time is checked against the neutral window even with clock 0. setText also works on a
    // box that is off, but such a box cannot take the focus.
    d->Zeit->setText(QStringLiteral("23:30:00"));
    d->cmdOK_Click();
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Zeitangabe darf nicht im Neutralzeit-Bereich liegen!")});
    EXPECT_TRUE(d->Sonderserie->hasFocus());
}

TEST_F(Taubenflugdialog, a_row_gone_since_the_load_ends_in_the_error_message)
{
    auto d = Öffnen(früh);
    // Removes the row behind the open dialog, as another user of the same database might. The save
    // must notice this and not report success.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Taubenflugdaten WHERE TaubenID=?"), {früh});
    d->cmdOK_Click();
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Fehler 3021 ist in der Prozedur 'cmdOK_click' "
                                         "aufgetreten!\nKein aktueller Datensatz.")});
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(hauptfenster.tag, QString());
}

TEST_F(Taubenflugdialog, the_keypad_plus_and_alt_o_complete_the_typed_time_and_save)
{
    for (const auto& [taste, umschalt] :
         {std::pair(Qt::Key_Plus, Qt::KeypadModifier), std::pair(Qt::Key_O, Qt::AltModifier)}) {
        SCOPED_TRACE(umschalt);
        auto d = Zeigen(ohne);
        d->Uhrnummer->setText(QStringLiteral("1"));
        d->KonstTag->setText(QStringLiteral("2"));
        Betreten(d->Zeit);
        // Only four digits and no seconds, and the focus never leaves the box. The save must
        // therefore complete the text to 12:34:00 before it reads it.
        QTest::keyClicks(d->Zeit, QStringLiteral("1234"));

        QTest::keyClick(d->Zeit, taste, umschalt);

        // Alt+O presses the button after its short animation.
        EXPECT_TRUE(AbwartenBis([&] { return d->result() == QDialog::Accepted; }, true));
        EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
        EXPECT_EQ(d->Zeit->text(), QStringLiteral("12:34:00"));
        EXPECT_EQ(Wert(ohne, "Ankunft || ''").toString(), QStringLiteral("2025-05-05 12:34:00"));
    }
}

TEST_F(Taubenflugdialog, the_keypad_plus_saves_from_a_nomination_box_and_the_main_plus_does_not)
{
    auto d = Zeigen(früh);
    Betreten(d->WP);
    // The plus of the main keyboard is the same key without the keypad modifier, so this pair
    // shows that the modifier decides.
    QTest::keyClick(d->WP, Qt::Key_Plus);
    EXPECT_NE(d->result(), QDialog::Accepted);
    QTest::keyClick(d->WP, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(hauptfenster.tag, QString::number(früh));
}

TEST_F(Taubenflugdialog, numpad_digits_tick_a_nomination_box_and_numpad_0_clears_it)
{
    auto d = Zeigen(ohne);
    for (QCheckBox* kästchen : {d->VB, d->WP, d->PP, d->A, d->B, d->C, d->D, d->Med}) {
        SCOPED_TRACE(kästchen->objectName().toStdString());
        Betreten(kästchen);
        for (int ziffer = Qt::Key_1; ziffer <= Qt::Key_9; ++ziffer) {
            QTest::keyClick(kästchen, static_cast<Qt::Key>(ziffer), Qt::KeypadModifier);
            EXPECT_TRUE(kästchen->isChecked()) << ziffer - Qt::Key_0;
            // Clears the tick after every digit, so that each one has to set it again by itself.
            QTest::keyClick(kästchen, Qt::Key_0, Qt::KeypadModifier);
            EXPECT_FALSE(kästchen->isChecked());
        }
        // The digits of the main keyboard do nothing.
        QTest::keyClick(kästchen, Qt::Key_5);
        EXPECT_FALSE(kästchen->isChecked());
        // Ticked first, as a 0 that wrongly cleared the box would otherwise go unseen.
        kästchen->setChecked(true);
        QTest::keyClick(kästchen, Qt::Key_0);
        EXPECT_TRUE(kästchen->isChecked());
    }
}

TEST_F(Taubenflugdialog, a_typed_day_is_one_digit_and_a_loaded_longer_day_stays)
{
    // 15.05. is day 12 when 04.05. is day 1, so the loaded day has two digits although only one
    // can be typed.
    Datenbank->Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Ankunft=? WHERE TaubenID=?"),
                         {QDateTime(QDate(2025, 5, 15), QTime(9, 0)), morgen});
    auto d = Zeigen(morgen);
    EXPECT_EQ(d->KonstTag->text(), QStringLiteral("12"));
    Betreten(d->KonstTag);
    // Entering the box alone must not shorten the loaded day; a save would then store a different
    // date.
    EXPECT_EQ(d->KonstTag->text(), QStringLiteral("12"));
    QTest::keyClick(d->KonstTag, Qt::Key_End);
    QTest::keyClicks(d->KonstTag, QStringLiteral("3")); // no third digit
    EXPECT_EQ(d->KonstTag->text(), QStringLiteral("12"));
    d->KonstTag->selectAll();
    QTest::keyClicks(d->KonstTag, QStringLiteral("45x"));
    // The 4 replaces the selection, the 5 is one digit too many and the x is no digit.
    EXPECT_EQ(d->KonstTag->text(), QStringLiteral("4"));
    Betreten(d->AktionSK);
    Betreten(d->KonstTag);
    d->KonstTag->setText(QStringLiteral("12")); // as loaded
    // Leaving the box must keep the two digits as well, not only entering it.
    Betreten(d->Uhrnummer);
    EXPECT_EQ(d->KonstTag->text(), QStringLiteral("12"));
}

TEST_F(Taubenflugdialog, enter_moves_to_the_next_box_and_digits_only_pass)
{
    auto d = Zeigen(früh);
    Betreten(d->Uhrnummer);
    QTest::keyClick(d->Uhrnummer, Qt::Key_Return);
    EXPECT_TRUE(d->KonstTag->hasFocus());
    Betreten(d->Sonderserie);
    QTest::keyClick(d->Sonderserie, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(d->Einsatz[0][0]->hasFocus());
    QTest::keyClicks(d->Einsatz[0][0], QStringLiteral("a-9"));
    EXPECT_EQ(d->Einsatz[0][0]->text(), QStringLiteral("9"));
    // Enter moves the focus and must not set off the OK button, as it otherwise could in a dialog.
    EXPECT_NE(d->result(), QDialog::Accepted);
}
