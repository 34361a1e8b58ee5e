/*
 * Exercises the length rule for serial numbers, the functions that load, add and remove them per
 * fancier, and the dialog on top of them. The fixture stores two fanciers and makes the first one
 * the main window's current row, so the second one's rows show whether a change reaches too far.
 * Tests put rows straight into the table before they open the dialog, queue the answers to message
 * boxes before the click that asks, and afterwards compare the table, the list and the recorded
 * messages.
 */
#include "Seriennummern.h"
#include "Abwarten.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Listeninhalt.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "frmBGSNs.h"
#include "frmZuechter.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

TEST(Seriennummernpruefung, a_number_needs_eight_characters_counted_before_trimming)
{
    // " E765432" is one blank plus seven characters, so it counts as eight and passes although
    // only seven remain after trimming. Ten characters pass too.
    const QList<QPair<QString, bool>> fälle{{"", false},        {"E123456", false},
                                            {"E1234567", true}, {" E765432", true},
                                            {"E765432 ", true}, {"X123456789", true}};
    for (const auto& [eingabe, zulässig] : fälle) {
        SCOPED_TRACE(eingabe.toStdString());
        EXPECT_EQ(SeriennummerZulässig(eingabe), zulässig);
    }
}

class Seriennummern : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        // This override replaces the base set-up, and GoogleTest calls only the override, so the
        // base has to be called by hand before Datenbank is used.
        StammdatenTestumgebung::SetUp();
        Testverband verband(*Datenbank);
        verband.Verein(5, QStringLiteral("Fünf"));
        meier = verband.Züchter(5, 1, QStringLiteral("Meier"));
        weber = verband.Züchter(5, 2, QStringLiteral("Weber"));
        // Makes Meier the fancier whose numbers the dialog shows; Weber serves as the control.
        hauptfenster.schlüssel = meier;
    }

    // Inserts the row directly, without the length check and the trimming, so a test can also
    // store values that cannot be typed.
    static void Nummer(qint32 züchter, const QString& nummer)
    {
        Testverband(*Datenbank)
            .Einfügen(QStringLiteral("BGSN"), {{"ZID", züchter}, {"Nummer", nummer}});
    }

    // The numbers of a fancier as stored, in the order of the rows.
    static QStringList Gespeichert(qint32 züchter)
    {
        QStringList nummern;
        // Without the ORDER BY the database promises no order. SQLite normally gives a new row a
        // higher rowid, so this is the order of insertion.
        Datensatzgruppe rs = Datenbank->Abfrage(
            QStringLiteral("SELECT Nummer FROM BGSN WHERE ZID=? ORDER BY rowid"), {züchter});
        for (; !rs.Ende(); rs.ZumNächsten())
            nummern << rs.Wert("Nummer").toString();
        return nummern;
    }

    // The caller owns the dialog. It has to be the active window, because the focus and key tests
    // depend on that.
    std::unique_ptr<frmBGSNs> Öffnen()
    {
        auto dialog = std::make_unique<frmBGSNs>();
        EXPECT_TRUE(AktivZeigen(dialog.get()));
        return dialog;
    }

    Testhauptfenster hauptfenster;
    qint32 meier = 0, weber = 0;
};

TEST_F(Seriennummern, without_the_dialog_numbers_are_added_trimmed_and_removed_per_fancier)
{
    Nummer(weber, QStringLiteral("E1234567"));
    SeriennummerHinzufügen(*Datenbank, meier, QStringLiteral(" E1234567"));
    SeriennummerHinzufügen(*Datenbank, meier, QStringLiteral("M7654321"));
    // Differs from the first number only by its blank, so both end up as E1234567: a duplicate is
    // stored as a second row, not refused.
    SeriennummerHinzufügen(*Datenbank, meier, QStringLiteral("E1234567 "));
    EXPECT_EQ(SeriennummernLaden(*Datenbank, meier),
              QStringList({"E1234567", "M7654321", "E1234567"}));

    // Removal goes by value, so one call takes both copies, but none of Weber's.
    SeriennummerEntfernen(*Datenbank, meier, QStringLiteral("E1234567"));

    EXPECT_EQ(SeriennummernLaden(*Datenbank, meier), QStringList{"M7654321"});
    EXPECT_EQ(SeriennummernLaden(*Datenbank, weber), QStringList{"E1234567"});
}

TEST_F(Seriennummern, lists_the_numbers_of_the_current_rows_fancier_as_stored)
{
    // M0000002 goes in before E0000001, so a list sorted by number would fail the test.
    Nummer(meier, QStringLiteral("M0000002"));
    Nummer(weber, QStringLiteral("E1111111"));
    Nummer(meier, QStringLiteral("E0000001"));
    auto dialog = Öffnen();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Seriennummern"));
    EXPECT_EQ(Zeilen(dialog->Liste), QStringList({"M0000002", "E0000001"}));
}

TEST_F(Seriennummern, adds_numbers_of_eight_to_ten_characters_and_ignores_shorter_ones)
{
    auto dialog = Öffnen();
    struct Fall
    {
        const char* eingabe;
        bool gespeichert;
    };
    const Fall fälle[] = {{"E123456", false},
                          {"E1234567", true},
                          {"e12345678", true},
                          {"X123456789", true},
                          {"m1234567", true},
                          // counted before trimming: a leading blank makes eight
                          {" E765432", true}};
    // Grows from case to case, because all cases share one dialog and one table.
    QStringList erwartet;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.eingabe);
        // setText also brings the leading blank into the box, which typed keys do not.
        dialog->txtSN->setText(QString::fromLatin1(fall.eingabe));
        dialog->cmdAdd->click();
        // A stored number empties the box for the next one; a refused one stays there and can be
        // completed.
        if (fall.gespeichert) {
            erwartet << QString::fromLatin1(fall.eingabe).trimmed();
            EXPECT_EQ(dialog->txtSN->text(), QString());
        } else {
            EXPECT_EQ(dialog->txtSN->text(), QString::fromLatin1(fall.eingabe));
        }
        EXPECT_EQ(Gespeichert(meier), erwartet);
        EXPECT_EQ(Zeilen(dialog->Liste), erwartet);
    }
    EXPECT_EQ(Gespeichert(weber), QStringList());
    // The refusal is silent: too short a number brings no message.
    EXPECT_EQ(dialoge->meldungen.size(), 0);
}

TEST_F(Seriennummern, the_number_box_takes_e_m_x_and_digits_as_typed)
{
    auto dialog = Öffnen();
    // The letter a, the hyphen, the blank and the full stop are dropped. The tenth accepted
    // character is the 7, so 8, 9 and 0 no longer fit. Upper and lower case stay as typed.
    QTest::keyClicks(dialog->txtSN, "e1a2-3M4 5x6.7890");
    EXPECT_EQ(dialog->txtSN->text(), QStringLiteral("e123M45x67"));
}

TEST_F(Seriennummern, removing_a_number_asks_and_takes_every_row_of_it)
{
    Nummer(meier, QStringLiteral("E1234567"));
    Nummer(meier, QStringLiteral("M7654321"));
    Nummer(meier, QStringLiteral("E1234567"));
    Nummer(weber, QStringLiteral("E1234567"));
    auto dialog = Öffnen();
    // Row 2 is the second copy of E1234567; the first copy in row 0 must go with it.
    dialog->Liste->setCurrentRow(2);

    dialoge->Antworten({vbNo});
    dialog->cmdEntf->click();
    EXPECT_EQ(Gespeichert(meier), QStringList({"E1234567", "M7654321", "E1234567"}));

    // The row is not selected again, so the selection has to survive the No.
    dialoge->Antworten({vbYes});
    dialog->cmdEntf->click();

    // Stops here if a question is missing, since the lines below read the second message.
    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_EQ(dialoge->meldungen[1].text,
              QStringLiteral("Wollen Sie den Eintrag SN E1234567 löschen?"));
    EXPECT_EQ(dialoge->meldungen[1].stil, vbYesNo);
    EXPECT_EQ(dialoge->meldungen[1].titel, QStringLiteral("Brevolux")); // none of its own
    EXPECT_EQ(Gespeichert(meier), QStringList{"M7654321"});
    EXPECT_EQ(Zeilen(dialog->Liste), QStringList{"M7654321"});
    // Another fancier's same number stays.
    EXPECT_EQ(Gespeichert(weber), QStringList{"E1234567"});
}

TEST_F(Seriennummern, the_delete_key_in_the_list_removes_too)
{
    Nummer(meier, QStringLiteral("E1234567"));
    auto dialog = Öffnen();
    dialog->Liste->setFocus();
    dialog->Liste->setCurrentRow(0);
    dialoge->Antworten({vbYes});

    // Only the release is sent, without a press, so the removal has to react to the release.
    QTest::keyRelease(dialog->Liste, Qt::Key_Delete);

    EXPECT_EQ(dialoge->texte(), QStringList{"Wollen Sie den Eintrag SN E1234567 löschen?"});
    EXPECT_EQ(Gespeichert(meier), QStringList());
}

TEST_F(Seriennummern, without_a_selected_number_removing_asks_nothing_and_keeps_everything)
{
    auto dialog = Öffnen();
    dialog->cmdEntf->click(); // empty list
    Nummer(meier, QStringLiteral("E1234567"));
    // Opened again so that the list holds the row just inserted. The assignment destroys the first
    // dialog.
    dialog = Öffnen();
    dialog->Liste->setFocus();
    // This removes the selection but leaves Qt's current row as it is, so a current row alone must
    // not be enough for a removal.
    dialog->Liste->clearSelection();
    dialog->cmdEntf->click();
    QTest::keyRelease(dialog->Liste, Qt::Key_Delete);

    // An unexpected question would fail the test.
    EXPECT_EQ(dialoge->meldungen.size(), 0);
    EXPECT_EQ(Gespeichert(meier), QStringList{"E1234567"});
}

TEST_F(Seriennummern, a_number_with_quotes_is_removed_as_a_value_not_as_sql)
{
    // Typed numbers cannot hold a quote, numbers from elsewhere can.
    const QString zitat = QStringLiteral("X' OR ''='");
    Nummer(meier, zitat);
    Nummer(meier, QStringLiteral("E1234567"));
    Nummer(weber, zitat);
    auto dialog = Öffnen();
    dialog->Liste->setCurrentRow(0);
    dialoge->Antworten({vbYes});

    dialog->cmdEntf->click();

    EXPECT_EQ(Gespeichert(meier), QStringList{"E1234567"});
    EXPECT_EQ(Gespeichert(weber), QStringList{zitat});
}

TEST_F(Seriennummern, without_a_current_row_there_is_nothing_to_add_to)
{
    hauptfenster.schlüssel.reset();
    auto dialog = Öffnen();
    EXPECT_FALSE(dialog->txtSN->isEnabled());
    EXPECT_FALSE(dialog->cmdAdd->isEnabled());
    dialog->txtSN->setText(QStringLiteral("E1234567"));
    // The slot is called directly because a click on a disabled button does nothing; it has to
    // refuse by itself when there is no current row.
    dialog->cmdAdd_Click();
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("BGSN")), 0);
}

TEST_F(Seriennummern, esc_does_not_close_it_and_it_leaves_the_main_windows_tag_alone)
{
    hauptfenster.tag = QStringLiteral("Neu");
    auto dialog = Öffnen();
    // Escape closes a QDialog by default, so the dialog has to suppress it.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    dialog->cmdClose->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("Neu"));
}

TEST_F(Seriennummern, plus_in_the_fancier_dialog_opens_them_and_a_cancel_there_keeps_them)
{
    hauptfenster.tag = QString();
    Dialogfuehrer führer;
    // The steps are queued first because the dialogs run inside ZüchterBearbeiten. The order
    // matters: the click on cmdWeitereSN opens the second dialog, and once that is closed the
    // fancier dialog gets its cancel.
    führer.Erwarten(QStringLiteral("frmZüchter"), [](QWidget* fenster) {
        Steuerelement<QPushButton>(fenster, QStringLiteral("cmdWeitereSN"))->click();
    });
    führer.Erwarten(QStringLiteral("frmBGSNs"), [](QWidget* fenster) {
        Steuerelement<QLineEdit>(fenster, QStringLiteral("txtSN"))->setText("E1234567");
        Steuerelement<QPushButton>(fenster, QStringLiteral("cmdAdd"))->click();
        Steuerelement<QPushButton>(fenster, QStringLiteral("cmdClose"))->click();
    });
    führer.Erwarten(QStringLiteral("frmZüchter"), [](QWidget* fenster) {
        Steuerelement<QPushButton>(fenster, QStringLiteral("cmdAbbrechen"))->click();
    });

    ZüchterBearbeiten();

    // Zero open steps proves that every expected dialog really appeared.
    EXPECT_EQ(führer.offeneSchritte(), 0);
    // The number was written when cmdAdd was clicked, so the later cancel does not take it back.
    EXPECT_EQ(Gespeichert(meier), QStringList{"E1234567"});
    EXPECT_EQ(hauptfenster.tag, QString());
}

} // namespace
