/*
 * Tests the race manager dialog in its three uses: adding with "new", editing by ID, and picking a
 * certification number, plus the helpers that check and format number and year. Some tests go
 * through FlugleiterBearbeiten or FlugleiterWählen and drive the open window with a registered
 * step; others build the dialog themselves and call cmdOK_Click without showing it. The outcome is
 * read from the table rows, the recorded messages and the main window's reload counter. The
 * fixture sets the clock, because the latest valid year depends on it.
 */
#include "frmfleiter.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Dialogfuehrer.h"
#include "Flugleiter.h"
#include "Testhauptfenster.h"
#include "Testverband.h"
#include "Zeitdienst.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The upper year comes from the date the tests set, 15 June 2025. Moving that date means changing
// this text as well.
const QString jahresmeldung =
    QStringLiteral("Bitte geben Sie das Zertifizierungsjahr (2003 - 2025) ein!");
const QString ausfüllen = QStringLiteral("Bitte füllen Sie die Felder aus!");
const QString doppelt = QStringLiteral("Zertifizierungsnummer bereits vorhanden!\n"
                                       "Wollen Sie die Information ersetzen?");

TEST(Flugleiternummer, number_box_year_and_certification_number)
{
    const QDate heute(2025, 6, 15);
    // Blank input and zeros of any length tested turn into 1. Other input stays text: 010 keeps
    // its leading zero and is not reduced to 10.
    const QList<std::pair<QString, QString>> nummern{
        {"", "1"}, {"  ", "1"}, {"0", "1"}, {"00", "1"}, {"000", "1"}, {"7", "7"}, {"010", "010"}};
    for (const auto& [eingabe, erwartet] : nummern)
        EXPECT_EQ(Flugleiter::NummerfeldText(eingabe), erwartet) << eingabe.toStdString();
    // Both ends of the range count as valid, 2003 and the year of the given date. One year outside
    // on either side, 2002 and 2026, fails.
    const QList<std::pair<QString, bool>> jahre{{"", false},     {"203", false}, {"2002", false},
                                                {"2003", true},  {"2024", true}, {"2025", true},
                                                {"2026", false}, {"9999", false}};
    for (const auto& [jahr, gültig] : jahre)
        EXPECT_EQ(Flugleiter::JahrGültig(jahr, heute), gültig) << jahr.toStdString();
    EXPECT_EQ(Flugleiter::Jahresmeldung(heute), jahresmeldung);
    // The number is padded with zeros to three digits and joined to the year by a hyphen.
    EXPECT_EQ(Flugleiter::Zertifizierungsnummer("7", "2024"), QStringLiteral("007-2024"));
    EXPECT_EQ(Flugleiter::Zertifizierungsnummer("123", "2003"), QStringLiteral("123-2003"));
}

// Today is 15 June 2025. Race managers Krause (007-2024) and Lehmann (012-2020), and one
// stored without a name (005-2019).
class frmfleiterTest : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        // Without a set clock the limit would move with the calendar, and the cases that expect
        // 2026 to be refused would stop holding.
        Zeitdienst::JetztSetzen(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        // A marker: tests compare it after the dialog has closed, to show that the main window's
        // tag was left untouched.
        hauptfenster.tag = QStringLiteral("vorher");
        krause = Flugleiter(QStringLiteral("007-2024"), QStringLiteral("Krause"));
        lehmann = Flugleiter(QStringLiteral("012-2020"), QStringLiteral("Lehmann"));
        // An empty QVariant stores NULL, not an empty string. Gespeichert shows it as Null.
        ohneName = Flugleiter(QStringLiteral("005-2019"), QVariant());
    }

    static qint32 Flugleiter(const QString& nummer, const QVariant& name)
    {
        // Hands back the new row's ID, which the tests need to open that row for editing and to
        // build the expected lines.
        return static_cast<qint32>(
            Testverband(*Datenbank)
                .Einfügen(QStringLiteral("Flugleiter"), {{"Nummer", nummer}, {"FLName", name}}));
    }

    static QStringList Gespeichert()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT ID,Nummer,FLName FROM Flugleiter "
                                                 "ORDER BY ID"));
    }

    // The rows exactly as SetUp stored them. Tests compare against this directly when nothing may
    // be saved, or change one line of it first.
    QStringList Unverändert() const
    {
        return {QStringLiteral("%1|007-2024|Krause").arg(krause),
                QStringLiteral("%1|012-2020|Lehmann").arg(lehmann),
                QStringLiteral("%1|005-2019|Null").arg(ohneName)};
    }

    static frmfleiter& Dialog(QWidget* w) { return *static_cast<frmfleiter*>(w); }

    // The ways to leave the dialog without OK: its button, Esc in the focused box, the close box.
    static QList<std::pair<const char*, Dialogfuehrer::Schritt>> Abbruchwege()
    {
        return {
            {"cancel",
             [](QWidget* w) { QTest::mouseClick(Dialog(w).cmdAbbrechen, Qt::LeftButton); }},
            {"Esc", [](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Escape); }},
            {"close box", [](QWidget* w) { w->close(); }},
        };
    }

    // Types into the focused box and moves on with Enter.
    static void Tippen(frmfleiter& d, const QString& text)
    {
        // Fetched once, so that Return reaches the box that was typed into. Where the focus goes
        // after that is for the caller to check.
        QWidget* feld = d.focusWidget();
        QTest::keyClicks(feld, text);
        QTest::keyClick(feld, Qt::Key_Return);
    }

    // Its listenLadungen counts how often the list was reloaded, which tells a completed edit from
    // a cancelled one.
    Testhauptfenster hauptfenster;
    // Row IDs from SetUp, not certification numbers.
    qint32 krause = 0, lehmann = 0, ohneName = 0;
};

} // namespace

TEST_F(frmfleiterTest, a_new_race_manager_is_typed_with_enter_and_saved_as_nnn_yyyy)
{
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmfleiter"), [](QWidget* w) {
        frmfleiter& d = Dialog(w);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Flugleiter"));
        EXPECT_FALSE(d.cmbfg->isVisible());
        EXPECT_FALSE(d.lblFLinfo->isVisible());
        ASSERT_EQ(d.focusWidget(), d.txtnummer);
        // The letter and the hyphen are refused, which leaves 8123, and the length limit cuts that
        // to 812.
        Tippen(d, QStringLiteral("8a-123")); // digits only, three at most
        EXPECT_EQ(d.txtnummer->text(), QStringLiteral("812"));
        // Returning with the Tab reason makes the line edit select its whole text, so the 8 typed
        // next replaces 812 and is not appended to it.
        d.txtnummer->setFocus(Qt::TabFocusReason);
        Tippen(d, QStringLiteral("8"));
        ASSERT_EQ(d.focusWidget(), d.txtLjahr);
        // Four digits fill the box; the x is no digit and the 1 no longer fits.
        Tippen(d, QStringLiteral("2024x1"));
        EXPECT_EQ(d.txtLjahr->text(), QStringLiteral("2024"));
        ASSERT_EQ(d.focusWidget(), d.txtname);
        Tippen(d, QStringLiteral(" Neumann "));
        ASSERT_EQ(d.focusWidget(), d.cmdOK); // Enter never presses it
        QTest::keyClick(d.cmdOK, Qt::Key_Space);
    });

    FlugleiterBearbeiten(QStringLiteral("new"));

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    // The new row takes the ID after the last one from SetUp. The 8 is stored as 008, and the
    // blanks around the name are kept.
    EXPECT_EQ(Gespeichert().last(), QStringLiteral("%1|008-2024| Neumann ").arg(ohneName + 1));
    EXPECT_EQ(hauptfenster.listenLadungen, 1);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("vorher"));
}

TEST_F(frmfleiterTest, an_empty_or_zero_number_becomes_1_when_the_box_is_left)
{
    for (const QString& nummer : {QString(), QStringLiteral("0"), QStringLiteral("000")}) {
        SCOPED_TRACE(nummer.toStdString());
        // Each round saves 001-2025. Were the row from the round before still there, OK would ask
        // whether to replace it.
        Datenbank->Ausführen(QStringLiteral("DELETE FROM Flugleiter"));
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmfleiter"), [nummer](QWidget* w) {
            frmfleiter& d = Dialog(w);
            Tippen(d, nummer);
            // The 1 appears as soon as Enter leaves the box, well before OK. The padding to 001
            // comes with saving.
            EXPECT_EQ(d.txtnummer->text(), QStringLiteral("1"));
            Tippen(d, QStringLiteral("2025"));
            Tippen(d, QStringLiteral("Krause"));
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        FlugleiterBearbeiten(QStringLiteral("new"));
        EXPECT_EQ(führer.offeneSchritte(), 0);
        EXPECT_EQ(Zeilen(*Datenbank, QStringLiteral("SELECT Nummer FROM Flugleiter")),
                  QStringList{"001-2025"});
    }
}

TEST_F(frmfleiterTest, ok_checks_the_year_first_then_blank_fields)
{
    // One press of OK with the given box contents. stil holds the expected buttons and icon of the
    // message, jahrFokus whether the cursor must be put into the year box.
    struct Fall
    {
        const char* name;
        QString nummer, jahr, name_;
        QString meldung;
        int stil;
        bool jahrFokus;
    };
    const int info = vbOKOnly | vbInformation;
    // The case with year and name both blank fixes the order of the checks: the year message
    // comes, and it comes alone. A name made of blanks counts as blank, although blanks around a
    // real name are stored.
    const QList<Fall> fälle{
        {"year 2002", "7", "2002", "Krause", jahresmeldung, info, true},
        {"year of three digits", "7", "203", "Krause", jahresmeldung, info, true},
        {"next year", "7", "2026", "Krause", jahresmeldung, info, true},
        {"blank year and blank name", "7", "", "", jahresmeldung, info, true},
        {"blank name", "7", "2025", "", ausfüllen, vbOKOnly, false},
        {"name of blanks", "7", "2003", "   ", ausfüllen, vbOKOnly, false},
        {"blank number", "", "2025", "Krause", ausfüllen, vbOKOnly, false},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        frmfleiter d(QStringLiteral("new"));
        // setText goes around the step of leaving the box, so a blank number is not turned into 1
        // here and reaches the check behind OK.
        d.txtnummer->setText(fall.nummer);
        d.txtLjahr->setText(fall.jahr);
        d.txtname->setText(fall.name_);
        d.cmdOK_Click();
        ASSERT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(dialoge->meldungen[0].text, fall.meldung);
        EXPECT_EQ(dialoge->meldungen[0].stil, fall.stil);
        // focusWidget also works on a dialog that was never shown: it names the child that last
        // asked for the focus.
        EXPECT_EQ(d.focusWidget() == d.txtLjahr, fall.jahrFokus);
        // Rejected is also the result a new dialog starts with, so this shows that OK did not
        // accept.
        EXPECT_EQ(d.result(), QDialog::Rejected); // still open
    }
    EXPECT_EQ(Gespeichert(), Unverändert());
    EXPECT_EQ(hauptfenster.listenLadungen, 0);
}

TEST_F(frmfleiterTest, a_stored_number_is_replaced_only_after_yes)
{
    // The answers are used in order: No for the first press of OK, Yes for the second.
    dialoge->Antworten({vbNo, vbYes});
    frmfleiter d(QStringLiteral("new"));
    d.txtnummer->setText(QStringLiteral("7"));
    d.txtLjahr->setText(QStringLiteral("2024"));
    d.txtname->setText(QStringLiteral("Neumann"));

    d.cmdOK_Click();
    // After No the table is unchanged and the dialog has not been accepted, so the same input can
    // be submitted again.
    EXPECT_EQ(Gespeichert(), Unverändert());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    d.cmdOK_Click();

    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_EQ(dialoge->meldungen[0].text, doppelt);
    EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbCritical);
    QStringList erwartet = Unverändert();
    // Yes overwrites the name in the row that already holds 007-2024. Its ID stays, and no fourth
    // row appears.
    erwartet[0] = QStringLiteral("%1|007-2024|Neumann").arg(krause);
    EXPECT_EQ(Gespeichert(), erwartet);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(hauptfenster.listenLadungen, 1);
}

TEST_F(frmfleiterTest, edit_shows_the_row_and_may_take_another_managers_number)
{
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmfleiter"), [](QWidget* w) {
        frmfleiter& d = Dialog(w);
        EXPECT_EQ(d.txtnummer->text(), QStringLiteral("012"));
        EXPECT_EQ(d.txtLjahr->text(), QStringLiteral("2020"));
        EXPECT_EQ(d.txtname->text(), QStringLiteral("Lehmann"));
        // The 7 has to replace the 012 shown in the box; the saved 007 proves that the old digits
        // are gone.
        Tippen(d, QStringLiteral("7"));
        Tippen(d, QStringLiteral("2024"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    FlugleiterBearbeiten(QString::number(lehmann));

    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
    QStringList erwartet = Unverändert();
    // Editing does not ask about a number in use. Afterwards Krause and Lehmann both hold
    // 007-2024, each in a row of their own.
    erwartet[1] = QStringLiteral("%1|007-2024|Lehmann").arg(lehmann);
    EXPECT_EQ(Gespeichert(), erwartet);
    EXPECT_EQ(hauptfenster.listenLadungen, 1);

    // A NULL name opens as an empty box, not as the word Null.
    frmfleiter ohne(QString::number(ohneName));
    EXPECT_EQ(ohne.txtname->text(), QString());
}

TEST_F(frmfleiterTest, a_vanished_race_manager_closes_the_dialog_and_reloads_the_list)
{
    // Gone before opening: no dialog at all (the guide fails on any window).
    Dialogfuehrer führer;
    // No row has the ID 99, and the second text is not an ID at all. Both are treated as a
    // vanished manager, and each call reloads the list once.
    FlugleiterBearbeiten(QStringLiteral("99"));
    FlugleiterBearbeiten(QStringLiteral("1 OR 1=1"));
    EXPECT_EQ(hauptfenster.listenLadungen, 2);

    // Gone while open: nothing saved, the dialog closes.
    frmfleiter d(QString::number(lehmann));
    // The dialog has already read the row, so its boxes are still filled when OK is pressed.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Flugleiter WHERE ID=?"), {lehmann});
    d.cmdOK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Two rows remain: OK must not insert the deleted manager again. The dialog still ends as
    // accepted and the list is reloaded, so that the stale entry goes.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Flugleiter")), 2);
    EXPECT_EQ(hauptfenster.listenLadungen, 3);
    EXPECT_TRUE(dialoge->meldungen.isEmpty()) << dialoge->letzterText().toStdString();
}

TEST_F(frmfleiterTest, cancel_esc_and_the_close_box_save_nothing)
{
    for (const auto& [name, weg] : Abbruchwege()) {
        SCOPED_TRACE(name);
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmfleiter"), [weg](QWidget* w) {
            // Changes the name first, so that an unwanted save would show up in the table.
            Dialog(w).txtname->setText(QStringLiteral("Neumann"));
            weg(w);
        });
        FlugleiterBearbeiten(QString::number(krause));
        EXPECT_EQ(führer.offeneSchritte(), 0);
    }
    EXPECT_EQ(Gespeichert(), Unverändert());
    EXPECT_EQ(hauptfenster.listenLadungen, 0);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("vorher"));
}

TEST_F(frmfleiterTest, pick_lists_the_managers_by_id_and_hands_back_the_stored_number)
{
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmfleiter"), [](QWidget* w) {
        frmfleiter& d = Dialog(w);
        EXPECT_TRUE(d.lblFLinfo->isVisible());
        EXPECT_EQ(d.lblFLinfo->text(), QStringLiteral("Bitte wählen Sie den Flugleiter aus:"));
        // The element type is spelled out because labels and line edits are different classes,
        // from which a common pointer type cannot be deduced.
        for (QWidget* feld : std::initializer_list<QWidget*>{d.lblNummer, d.txtnummer, d.lblstrich,
                                                             d.txtLjahr, d.lblname, d.txtname})
            EXPECT_FALSE(feld->isVisible()) << feld->objectName().toStdString();
        QStringList einträge;
        for (int i = 0; i < d.cmbfg->count(); ++i)
            einträge << d.cmbfg->itemText(i);
        // Sorted by ID and not by number, so 005-2019 comes last. A manager without a name gets
        // empty brackets.
        EXPECT_EQ(einträge,
                  QStringList({"007-2024 (Krause)", "012-2020 (Lehmann)", "005-2019 ()"}));
        EXPECT_EQ(d.cmbfg->currentIndex(), 0);
        EXPECT_FALSE(d.cmbfg->isEditable());
        ASSERT_EQ(d.focusWidget(), d.cmbfg);
        // Down moves from entry 0 to entry 1, Lehmann. Return only passes the focus on to OK,
        // which the space bar then presses.
        QTest::keyClick(d.cmbfg, Qt::Key_Down);
        QTest::keyClick(d.cmbfg, Qt::Key_Return);
        ASSERT_EQ(d.focusWidget(), d.cmdOK);
        QTest::keyClick(d.cmdOK, Qt::Key_Space);
    });

    // Just the stored number comes back, without the name shown in brackets.
    EXPECT_EQ(FlugleiterWählen(), QStringLiteral("012-2020"));
    EXPECT_EQ(führer.offeneSchritte(), 0);
    EXPECT_EQ(hauptfenster.listenLadungen, 0);
    EXPECT_EQ(hauptfenster.tag, QStringLiteral("vorher"));
}

TEST_F(frmfleiterTest, pick_cancelled_in_any_way_hands_back_nothing)
{
    for (const auto& [name, weg] : Abbruchwege()) {
        SCOPED_TRACE(name);
        Dialogfuehrer führer;
        führer.Erwarten(QStringLiteral("frmfleiter"), weg);
        EXPECT_EQ(FlugleiterWählen(), std::nullopt);
        EXPECT_EQ(führer.offeneSchritte(), 0);
    }
    // The argument auswahl opens the dialog for picking. A rejected pick leaves this marker in
    // Tag, which keeps it apart from a chosen number.
    frmfleiter d(QStringLiteral("auswahl"));
    d.reject();
    EXPECT_EQ(d.Tag, QStringLiteral("!Abbrechen!"));
}

TEST_F(frmfleiterTest, pick_on_an_empty_table_takes_a_typed_number_and_year)
{
    // With no manager to choose from, the pick falls back to the number and year boxes. The name
    // is not asked for, since nothing will be stored.
    Datenbank->Ausführen(QStringLiteral("DELETE FROM Flugleiter"));
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmfleiter"), [this](QWidget* w) {
        frmfleiter& d = Dialog(w);
        EXPECT_FALSE(d.cmbfg->isVisible());
        EXPECT_FALSE(d.lblFLinfo->isVisible());
        EXPECT_FALSE(d.txtname->isVisible());
        EXPECT_FALSE(d.lblname->isVisible());
        for (QWidget* feld :
             std::initializer_list<QWidget*>{d.lblNummer, d.txtnummer, d.lblstrich, d.txtLjahr})
            EXPECT_TRUE(feld->isVisible()) << feld->objectName().toStdString();
        ASSERT_EQ(d.focusWidget(), d.txtnummer);
        Tippen(d, QStringLiteral("7"));
        // 2026 lies after the set date, so OK must show the year message, keep the dialog open and
        // put the cursor back into the year box.
        Tippen(d, QStringLiteral("2026"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_EQ(dialoge->letzterText(), jahresmeldung);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), d.txtLjahr);
        d.txtLjahr->setText(QStringLiteral("2025"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });

    EXPECT_EQ(FlugleiterWählen(), QStringLiteral("007-2025"));
    EXPECT_EQ(führer.offeneSchritte(), 0);
    // The typed number is only handed back to the caller; picking adds no manager to the table.
    EXPECT_EQ(Anzahl(*Datenbank, QStringLiteral("Flugleiter")), 0);
}
